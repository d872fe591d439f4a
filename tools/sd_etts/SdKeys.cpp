#include "SdKeys.h"

#include <cstring>

namespace {

// The three names that stand for characters a key name cannot hold.
const struct {
    const char* name;
    const char* character;
} CHARACTERS[] = {{"space", " "}, {"underscore", "_"}, {"double-quote", "\""}};

// Auxiliary and control keys, by the names Estonian keyboards and screen
// readers use.
const struct {
    const char* name;
    const char* words;
} WORDS[] = {
    {"alt", "alt"},
    {"control", "kontroll"},
    {"hyper", "hüper"},
    {"meta", "meta"},
    {"shift", "tõstuklahv"},
    {"super", "super"},
    {"backspace", "tagasilüke"},
    {"break", "katkestus"},
    {"delete", "kustutusklahv"},
    {"down", "nool alla"},
    {"end", "lõpp"},
    {"enter", "sisestusklahv"},
    {"return", "sisestusklahv"},
    {"escape", "paoklahv"},
    {"home", "kodu"},
    {"insert", "lisamisklahv"},
    {"left", "nool vasakule"},
    {"right", "nool paremale"},
    {"up", "nool üles"},
    {"menu", "menüü"},
    {"next", "lehekülg alla"},
    {"prior", "lehekülg üles"},
    {"num-lock", "numbrilukk"},
    {"caps-lock", "suurtähelukk"},
    {"scroll-lock", "kerimislukk"},
    {"pause", "paus"},
    {"print", "prindiklahv"},
    {"tab", "tabulaator"},
    {"window", "aknaklahv"},
};

const char* const KEYPAD = "kp-";

void name(const std::string& key, std::vector<SdKeys::Piece>& out) {
    for (const auto& c : CHARACTERS)
        if (key == c.name) return out.push_back({c.character, true});
    for (const auto& w : WORDS)
        if (key == w.name) return out.push_back({w.words, false});
    // f1 .. f24: the number is read by the normalizer.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f' &&
        key.find_first_not_of("0123456789", 1) == std::string::npos)
        return out.push_back({"funktsiooniklahv " + key.substr(1), false});
    if (key.compare(0, std::strlen(KEYPAD), KEYPAD) == 0 && key.size() > std::strlen(KEYPAD)) {
        out.push_back({"numbriklahvistik", false});
        return name(key.substr(std::strlen(KEYPAD)), out);
    }
    // One character (of one to four UTF-8 bytes) is read by its name; what
    // is left is read as it is written.
    const unsigned char lead = static_cast<unsigned char>(key[0]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    out.push_back({key, key.size() == length});
}

}  // namespace

std::vector<SdKeys::Piece> SdKeys::pieces(const std::string& key) {
    std::vector<Piece> out;
    if (key.empty()) return out;
    // The auxiliary keys come first, each ended by "_"; a key name holds no
    // "_" of its own ("underscore" stands for it), but "_" alone is the key.
    size_t from = 0;
    for (size_t at; (at = key.find('_', from)) != std::string::npos && at + 1 < key.size(); from = at + 1)
        if (at > from) name(key.substr(from, at - from), out);
    name(key.substr(from), out);
    return out;
}
