#ifndef SDKEYS_H
#define SDKEYS_H

#include <string>
#include <vector>

// What a key name of speech-dispatcher's KEY command is read as.  A key name
// is a key optionally preceded by auxiliary keys, each followed by "_"
// ("shift_a", "control_alt_delete", "shift_kp-enter"); the key is one
// character or a symbolic name ("enter", "kp-enter", "space").
class SdKeys {
public:
    // One request of the reading: a word to read as text, or one character
    // to read by its name.
    struct Piece {
        std::string text;
        bool character;
        /* operator==: the same text read the same way */
        bool operator==(const Piece& o) const { return text == o.text && character == o.character; }
    };

    /* pieces: the requests that read key, in order; an unknown name is read as the text it is */
    static std::vector<Piece> pieces(const std::string& key);
};

#endif
