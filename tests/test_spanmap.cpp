// Where a stage's written bytes came from: the runs a stage feeds, and the
// maps made of other maps (a reading of SSML text, a segment after another).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpanMap.h"

namespace {

// The span of each written byte, as "begin-end" words.
std::string spans(const SpanMap& m) {
    std::string out;
    for (size_t i = 0; i < m.written(); ++i) {
        const Span s = m.span(i, i + 1);
        out += (i ? " " : "") + std::to_string(s.begin) + "-" + std::to_string(s.end);
    }
    return out;
}

TEST(SpanMap, EachWrittenByteMapsToItsRun) {
    struct Step {
        char kind;  // n: next, j: join, a: add
        size_t out, from, to;
        bool linear;
    };
    struct {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"copied bytes one by one", {{'n', 3, 0, 3, true}}, "0-1 1-2 2-3"},
        {"a reading from all of its item", {{'n', 2, 0, 1, true}, {'n', 3, 0, 2, false}}, "0-1 0-1 1-3 1-3 1-3"},
        {"bytes read as nothing leave a gap", {{'a', 1, 0, 1, true}, {'a', 1, 3, 4, true}}, "0-1 3-4"},
        {"a join makes one item of the last and the next",
         {{'n', 2, 0, 2, true}, {'n', 1, 0, 1, true}, {'j', 2, 0, 3, false}}, "0-1 1-2 2-6 2-6 2-6"},
        {"two readings of one character share it", {{'a', 2, 0, 4, false}, {'a', 1, 2, 4, true}}, "0-4 0-4 0-4"},
    };
    for (const auto& c : cases) {
        SpanMap m;
        for (const Step& s : c.steps) {
            if (s.kind == 'n') m.next(s.out, s.to - s.from, s.linear);
            if (s.kind == 'j') m.join(s.out, s.to - s.from);
            if (s.kind == 'a') m.add(s.out, s.from, s.to, s.linear);
        }
        EXPECT_EQ(spans(m), c.expected) << c.what;
    }
}

TEST(SpanMap, ARangeSpansFromItsFirstByteToItsLast) {
    SpanMap m;
    m.next(4, 4, true);   // "Tere"
    m.next(1, 1, true);   // " "
    m.next(4, 2, false);  // "kaks" from "2."
    EXPECT_EQ(m.span(0, 4).begin, 0u);
    EXPECT_EQ(m.span(0, 4).end, 4u);
    EXPECT_EQ(m.span(5, 9).begin, 5u);
    EXPECT_EQ(m.span(5, 9).end, 7u);
    EXPECT_EQ(m.span(2, 7).begin, 2u);
    EXPECT_EQ(m.span(2, 7).end, 7u);
    // Past the written end: the empty span at the read end.
    EXPECT_EQ(m.span(20, 21).begin, 7u);
    EXPECT_EQ(m.span(20, 21).end, 7u);
    // Nothing fed: the identity.
    EXPECT_EQ(SpanMap().span(3, 5).begin, 3u);
    EXPECT_EQ(SpanMap().span(3, 5).end, 5u);
}

TEST(SpanMap, ComposedAndAppendedMapsReachTheFirstText) {
    // UTF-8 "äb" (3 bytes) read as Latin-9 "äb", which came from bytes 10..13 of a document.
    SpanMap latin9;
    latin9.add(1, 0, 2, false);
    latin9.add(1, 2, 3, true);
    SpanMap document;
    document.add(3, 10, 13, true);
    SpanMap both;
    both.compose(latin9, document);
    EXPECT_EQ(spans(both), "10-12 12-13");
    SpanMap segment;
    segment.next(2, 2, true);
    segment.append(both);
    EXPECT_EQ(spans(segment), "0-1 1-2 10-12 12-13");
}

}  // namespace
