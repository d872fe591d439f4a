#ifndef PHONEME_H
#define PHONEME_H

#include <string>

#include "TreeElm.h"

// One sound of a syllable: a Latin-9 letter, four flags and the phone name
// (out string) the labels carry.  The out string is rebuilt whenever the
// letter or a flag changes.
class Phoneme : public TreeElm {
public:
    static constexpr int toUtterance = 5;
    static constexpr int toPhrase = 4;
    static constexpr int toToken = 3;
    static constexpr int toWord = 2;
    static constexpr int toSyllable = 1;
    static constexpr int toPhoneme = 0;

    /* Phoneme: flags false, no letter, empty out string; used for the pause */
    Phoneme();
    /* Phoneme: the letter in, flags false, out string made */
    explicit Phoneme(const char& in);
    ~Phoneme() override = default;

    /* toString: the out string */
    std::string toString() override;

    /* getIsPau: whether the node is a pause */
    bool getIsPau();
    /* getIsPpalatalized: whether the sound is palatalized */
    bool getIsPpalatalized();
    /* getIsQ3: whether the sound is in third quantity */
    bool getIsQ3();
    /* getIsStressed: whether the sound is stressed */
    bool getIsStressed();
    /* setIsPau: sets the pause flag and rebuilds the out string */
    void setIsPau(bool in);
    /* setIsPpalatalized: sets palatalization and rebuilds the out string */
    void setIsPpalatalized(bool in);
    /* setIsQ3: sets third quantity and rebuilds the out string */
    void setIsQ3(bool in);
    /* setIsStressed: sets stress and rebuilds the out string (stress does not show in it) */
    void setIsStressed(bool in);
    /* makeOutString: phone name from the lower-cased letter, then "y" if palatalized, ":" if q3; "pau" for a pause */
    void makeOutString();

    /* getOutString: the out string, which is "pau" for a pause: igetCurrentPhoneme without the copy */
    const std::string& getOutString() const { return outString; }
    /* igetCurrentPhoneme: "pau" for a pause, else the out string */
    std::string igetCurrentPhoneme();
    /* igetPreviousPhoneme: the previous phoneme of the utterance, "x" if none */
    std::string igetPreviousPhoneme();
    /* igetNextPhoneme: the next phoneme of the utterance, "x" if none */
    std::string igetNextPhoneme();
    /* igetPreviousPreviousPhoneme: two phonemes back, "x" if none */
    std::string igetPreviousPreviousPhoneme();
    /* igetNextNextPhoneme: two phonemes on, "x" if none */
    std::string igetNextNextPhoneme();
    /* igetNumberOfPhonemesInSyllableBefore: phonemes before this one in its syllable */
    int igetNumberOfPhonemesInSyllableBefore();
    /* igetNumberOfPhonemesInSyllableAffter: phonemes after this one in its syllable */
    int igetNumberOfPhonemesInSyllableAffter();
    /* getIsFirst: whether this is the first phoneme of the utterance */
    bool getIsFirst();
    /* getIsLast: whether this is the last phoneme of the utterance */
    bool getIsLast();

protected:
    bool palatalized;
    bool q3;
    bool stressed;
    bool pau;
    char phoneme;
    std::string outString;
};

#endif
