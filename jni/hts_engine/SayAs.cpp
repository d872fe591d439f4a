#include "SayAs.h"

#include <vector>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The runs of digits of text, in order.
std::vector<std::string> digitGroups(const std::string& text) {
    std::vector<std::string> groups;
    for (size_t i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && isDigit(text[j])) ++j;
        groups.push_back(text.substr(i, j - i));
        i = j;
    }
    return groups;
}

// Each byte of s that keep accepts as a token of its own.
template <class Keep>
std::string spaced(const std::string& s, Keep keep) {
    std::string out;
    for (char c : s) {
        if (!keep(c)) continue;
        if (!out.empty()) out += ' ';
        out += c;
    }
    return out;
}

std::string dateOf(const std::string& text, const char* format) {
    const std::vector<std::string> groups = digitGroups(text);
    if (groups.empty()) return text;
    std::string order = format ? format : "";
    if (order.empty() || order.find_first_not_of("dmy") != std::string::npos || order.size() != groups.size())
        order = groups.size() == 3 && groups[0].size() == 4 ? "ymd" : std::string("dmy").substr(0, groups.size());
    std::string d, m, y;
    for (size_t i = 0; i < order.size() && i < groups.size(); ++i)
        (order[i] == 'd' ? d : order[i] == 'm' ? m : y) = groups[i];
    // The day first, points between, as Estonian writes a date; a date
    // without its year ends in a point, as "24.12." does.
    std::string out;
    for (const std::string* part : {&d, &m, &y}) {
        if (part->empty()) continue;
        if (!out.empty()) out += '.';
        out += *part;
    }
    if (y.empty()) out += '.';
    return out;
}

}  // namespace

std::string SayAs::read(const std::string& text, const std::string& interpretAs, const char* format) {
    if (interpretAs == "characters" || interpretAs == "spell-out")
        return spaced(text, [](char c) { return !isSpace(c); });
    if (interpretAs == "digits") return spaced(text, isDigit);
    if (interpretAs == "telephone") {
        // Digit by digit, a short pause between the groups.
        std::string out;
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && text[first] == '+') out = "+";
        for (const std::string& group : digitGroups(text)) {
            if (!out.empty()) out += out == "+" ? " " : ", ";
            out += spaced(group, isDigit);
        }
        return out;
    }
    if (interpretAs == "date") return dateOf(text, format);
    if (interpretAs == "cardinal") {
        // "1 000 000": one number, as the grouping spaces mean.
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            const bool grouping =
                isSpace(text[i]) && i > 0 && isDigit(text[i - 1]) && i + 1 < text.size() && isDigit(text[i + 1]);
            if (!grouping) out += text[i];
        }
        return out;
    }
    if (interpretAs == "ordinal") {
        // Estonian writes an ordinal as its number and a point.
        std::string out = text;
        while (!out.empty() && isSpace(out.back())) out.pop_back();
        if (!out.empty() && out.back() != '.') out += '.';
        return out;
    }
    return text;
}
