#include "SdWarmUp.h"

#include <algorithm>

#include "SdKeys.h"

namespace {

// As speech-dispatcher names them in CHAR and KEY: the Estonian alphabet
// (with the letters of foreign names), the digits, the marks typed most,
// then the keys a user moves and edits with, and the other marks of a
// keyboard last: where the warm-up's share of the cache ends them (at slow
// rates), the letters are in.  Only what the cache keeps: not the
// brackets, whose names are longer than a cached text may be.
const char* const KEYS[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "š", "z", "ž",
    "t", "u", "v", "w", "õ", "ä", "ö", "ü", "x", "y", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "space",
    ".", ",", "-", "?", "!", ":", ";", "'", "double-quote", "(", ")", "/", "@", "underscore",
    "enter", "backspace", "tab", "shift", "control", "alt", "escape", "delete", "insert", "home", "end", "up",
    "down", "left", "right", "prior", "next", "caps-lock", "menu", "window", "kp-enter",
    "#", "%", "+", "=", "*", "&", "$", "€", "<", ">", "\\", "|", "~", "^", "`",
};

std::vector<std::string> build() {
    std::vector<std::string> out;
    for (const char* key : KEYS)
        for (const SdKeys::Piece& p : SdKeys::pieces(key))
            if (std::find(out.begin(), out.end(), p.text) == out.end()) out.push_back(p.text);
    return out;
}

}  // namespace

const std::vector<std::string>& SdWarmUp::texts() {
    static const std::vector<std::string> list = build();
    return list;
}
