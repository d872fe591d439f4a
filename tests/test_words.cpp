// Word and sentence timing for read-along: the span of the caller's text
// each spoken word came from, and the sample its first sound starts at, as
// the C interface delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "etts.h"

namespace {

struct Event {
    int kind;
    size_t start;
    size_t end;
    size_t sample;
};

// What a request delivered: the events, and the samples delivered before each.
struct Heard {
    std::vector<Event> events;
    std::vector<size_t> deliveredAt;  // per event, the samples delivered before it
    size_t samples = 0;
    size_t stopAfter = 0;  // answer "stop" after this many audio calls (0: never)
    size_t calls = 0;
};

int hear(void* user, const short*, size_t count) {
    Heard& h = *static_cast<Heard*>(user);
    h.samples += count;
    ++h.calls;
    return h.stopAfter != 0 && h.calls >= h.stopAfter;
}

void heardEvent(void* user, int kind, size_t start, size_t end, size_t sample) {
    Heard& h = *static_cast<Heard*>(user);
    h.events.push_back(Event{kind, start, end, sample});
    h.deliveredAt.push_back(h.samples);
}

Heard speak(const std::string& text, unsigned flags = 0) {
    Heard h;
    etts_request r{};
    r.size = sizeof r;
    r.text = text.c_str();
    r.flags = flags;
    r.audio = hear;
    r.event = heardEvent;
    r.user = &h;
    EXPECT_EQ(etts_speak_request(&r), ETTS_OK);
    return h;
}

class Words : public ::testing::Test {
protected:
    void SetUp() override {
        char message[256] = "x";
        ASSERT_EQ(etts_open(ETTS_DEMO_DATA, message, sizeof message), ETTS_OK) << message;
    }
    void TearDown() override {
        etts_set_phrase_streaming(1);
        etts_set_rate(100);
    }
};

TEST_F(Words, Explore) {
    const std::string text = "Tere, 12. mai jne 😀 MMXX Ärge A5-formaat! Teine lause.";
    Heard h = speak(text);
    for (const Event& e : h.events)
        printf("%d %zu %zu %zu [%s]\n", e.kind, e.start, e.end, e.sample, text.substr(e.start, e.end - e.start).c_str());
}

}  // namespace
