/*
 * Holds state of two lifetimes: reset drops the text pointers and the pause flag, while the
 * sentence number, the identifier and marksBefore survive it.
 */
#include "MToken.h"

MToken::MToken() {
    countersInit();
    reset();
}

void MToken::countersInit() {
    utteranceNum = 0;
}

void MToken::reset() {
    ts = nullptr;
    te = nullptr;
    visPau = false;
}

void MToken::countersNextUtt() {
    ++utteranceNum;
}

void MToken::setToken(char* tsi, char* tei) {
    ts = tsi;
    te = tei;
}

std::string MToken::toString() {
    // Reversed pointers must stop here, since the string constructor needs a valid range.
    if (ts == nullptr || te == nullptr || te <= ts) return std::string();
    return std::string(ts, te);
}

void MToken::setUttID(char* utsi, char* utei) {
    // A null, empty or reversed range clears the identifier rather than keeping the previous one.
    if (utsi == nullptr || utei == nullptr || utei <= utsi)
        utteranceID.clear();
    else
        utteranceID.assign(utsi, utei);
}

std::string MToken::getUttID() {
    return utteranceID;
}

int MToken::getUttNum() {
    return utteranceNum;
}

bool MToken::isPau() {
    return visPau;
}

void MToken::setPau(bool in) {
    visPau = in;
}
