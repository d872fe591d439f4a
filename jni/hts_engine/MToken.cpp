#include "MToken.h"

MToken::MToken() {
    countersInit();
    reset();
}

MToken::~MToken() {}

void MToken::countersInit() {
    utteranceNum = 0;
    tokenNumber = 0;
    tokenInUtterance = 0;
}

void MToken::reset() {
    ts = nullptr;
    te = nullptr;
    visLast = false;
    visPau = false;
}

void MToken::countersFoundToken() {
    ++tokenNumber;
    ++tokenInUtterance;
}

void MToken::countersNextUtt() {
    tokenInUtterance = 0;
    ++utteranceNum;
}

void MToken::setToken(char* tsi, char* tei) {
    ts = tsi;
    te = tei;
}

std::string MToken::toString() {
    if (ts == nullptr || te == nullptr || te <= ts) return std::string();
    return std::string(ts, te);
}

void MToken::setUttID(char* utsi, char* utei) {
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

bool MToken::isLast() {
    return visLast;
}

void MToken::setLast(bool in) {
    visLast = in;
}
