// Word and sentence timing for read-along: the span of the caller's text
// each spoken word came from, and the sample its first sound starts at, as
// the C interface delivers them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "HTS_engine.h"
#include "HTSaudio.h"
#include "PhraseCutter.h"
#include "EttsGlobals.h"
#include "etts.h"
#include "frontend_support.h"
#include "sentence_labels.h"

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

// The texts of the word events, each the caller's own bytes at its span.
std::vector<std::string> wordTexts(const std::string& text, const Heard& h) {
    std::vector<std::string> out;
    for (const Event& e : h.events) {
        EXPECT_LE(e.start, e.end);
        EXPECT_LE(e.end, text.size());
        if (e.kind == ETTS_EVENT_WORD && e.end <= text.size()) out.push_back(text.substr(e.start, e.end - e.start));
    }
    return out;
}

// A byte of a letter, a digit or a character outside ASCII (an emoji, ½).
bool mustBeSpoken(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

TEST_F(Words, EachWordHasTheSpanOfTheTextItWasReadFrom) {
    struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"Tere hommikust, kallis sõber.", {"Tere", "hommikust", "kallis", "sõber"}},
        {"Šokolaad, Dvořák, Ørsted ja café.", {"Šokolaad", "Dvořák", "Ørsted", "ja", "café"}},
        {"Kell 12.30 tuli 5 last, 3. koht ja 1,5 kg.",
         {"Kell", "12.30", "tuli", "5", "last", "3.", "koht", "ja", "1,5 kg"}},
        {"12. mai jne, nt lk 5.", {"12.", "mai", "jne", "nt", "lk", "5"}},
        {"A5-formaat", {"A5-formaat"}},
        {"Karl XII ja II maailmasõda", {"Karl", "XII", "ja", "II", "maailmasõda"}},
        {"Tere 😀 ja ½ tundi", {"Tere", "😀", "ja", "½", "tundi"}},
        {"Aitäh 👋🏽 sõber", {"Aitäh", "👋🏽", "sõber"}},
        // "?" and "!" are read as a pause: no word.
        {"Tere hommikust. Kuidas läheb? Hästi!", {"Tere", "hommikust", "Kuidas", "läheb", "Hästi"}},
    };
    for (const auto& c : cases) {
        const Heard h = speak(c.text);
        EXPECT_EQ(wordTexts(c.text, h), c.words) << c.text;
        // Every letter, digit and character read by name lies in a word.
        const std::string text = c.text;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!mustBeSpoken(static_cast<unsigned char>(text[i]))) continue;
            bool inWord = false;
            for (const Event& e : h.events) inWord |= e.kind == ETTS_EVENT_WORD && e.start <= i && i < e.end;
            EXPECT_TRUE(inWord) << "byte " << i << " of " << c.text;
        }
    }
}

TEST_F(Words, SpansHoldWithMarksReadByNameAndWithoutNormalizing) {
    struct {
        int punctuation;
        int normalize;
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        // A mark's name is read before the mark and comes from it.
        {ETTS_PUNCT_SOME, 1, "Tere # ja 50% maailm", {"Tere", "#", "ja", "50%", "maailm"}},
        {ETTS_PUNCT_ALL, 1, "Ära, mine!", {"Ära", ",", "mine", "!"}},
        // Unread, digits make no word.
        {ETTS_PUNCT_NONE, 0, "Tere 12 ära", {"Tere", "ära"}},
    };
    for (const auto& c : cases) {
        etts_set_punctuation(c.punctuation);
        etts_set_normalize(c.normalize);
        const Heard h = speak(c.text);
        EXPECT_EQ(wordTexts(c.text, h), c.words) << c.text;
    }
    etts_set_punctuation(ETTS_PUNCT_NONE);
    etts_set_normalize(1);
}

TEST_F(Words, AnSsmlWordHasTheSpanOfItsTextInTheDocument) {
    struct {
        const char* doc;
        std::vector<std::string> words;
    } cases[] = {
        {"<speak>Tere <say-as interpret-as=\"characters\">ABC</say-as> ja mine.</speak>",
         {"Tere", "ABC", "ja", "mine"}},
        {"<speak>Vaata <sub alias=\"Maailma Terviseorganisatsioon\">WHO</sub> lehte.</speak>",
         {"Vaata", "WHO", "lehte"}},
        {"<speak>Kell <say-as interpret-as=\"ordinal\">3</say-as> &amp; <prosody rate=\"150%\">kiiresti "
         "&#x1F600;</prosody><break time=\"200ms\"/> lõpp.</speak>",
         {"Kell", "3", "&amp;", "kiiresti", "&#x1F600;", "lõpp"}},
        {"<speak><p>Esimene lõik.</p><p>Teine <mark name=\"m\"/>lõik.</p></speak>",
         {"Esimene", "lõik", "Teine", "lõik"}},
    };
    for (const auto& c : cases) {
        const Heard h = speak(c.doc, ETTS_SSML);
        EXPECT_EQ(wordTexts(c.doc, h), c.words) << c.doc;
    }
}

TEST_F(Words, EachSentenceSpansItsWordsAndComesFirstAtTheFirstWordsSample) {
    const std::string text = "Tere hommikust. Kuidas läheb?";
    const Heard h = speak(text);
    std::vector<std::string> sentences;
    for (size_t i = 0; i < h.events.size(); ++i) {
        const Event& e = h.events[i];
        if (e.kind != ETTS_EVENT_SENTENCE) continue;
        sentences.push_back(text.substr(e.start, e.end - e.start));
        ASSERT_LT(i + 1, h.events.size());
        EXPECT_EQ(h.events[i + 1].kind, ETTS_EVENT_WORD);
        EXPECT_EQ(h.events[i + 1].start, e.start);
        EXPECT_EQ(h.events[i + 1].sample, e.sample);
    }
    EXPECT_EQ(sentences, (std::vector<std::string>{"Tere hommikust", "Kuidas läheb?"}));
}

// Where each word's first phone begins in the audio of the whole text read
// sentence by sentence in one engine call each, from the state durations of
// an engine of its own: the first line of each word that is no pause.
std::vector<size_t> firstPhones(const std::string& utf8, double speed) {
    HTS_Engine e;
    std::memset(&e, 0, sizeof e);
    HTS_Engine_initialize(&e);
    std::string voice = std::string(ETTS_DEMO_DATA) + "/vork.htsvoice";
    char* voices[] = {&voice[0]};
    std::vector<size_t> starts;
    if (HTS_Engine_load(&e, voices, 1)) {
        HTS_Engine_set_speed(&e, speed);
        const size_t nstate = HTS_Engine_get_nstate(&e);
        const size_t fperiod = HTS_Engine_get_fperiod(&e);
        size_t frames = 0;
        for (const auto& sentence : sentence_labels::of(frontend_support::L9(utf8))) {
            sentence_labels::Lines lines(sentence);
            if (!HTS_Engine_generate_state_sequence_from_strings(&e, lines.ptrs.data(), lines.ptrs.size())) break;
            for (size_t i = 0; i < lines.ptrs.size(); ++i) {
                if (PhraseCutter::startsWord(lines.ptrs[i]) && !PhraseCutter::isPause(lines.ptrs[i]))
                    starts.push_back(frames * fperiod);
                for (size_t k = 0; k < nstate; ++k) frames += HTS_Engine_get_state_duration(&e, i * nstate + k);
            }
            HTS_Engine_refresh(&e);
        }
    }
    HTS_Engine_clear(&e);
    EttsAudio_release_interface(&e.audio);
    return starts;
}

std::vector<size_t> wordSamples(const Heard& h) {
    std::vector<size_t> out;
    for (const Event& e : h.events)
        if (e.kind == ETTS_EVENT_WORD) out.push_back(e.sample);
    return out;
}

TEST_F(Words, EachWordStartsAtItsFirstPhoneInBothModesAtAnyRate) {
    // Words of one part each, so that every word start is a word's; the
    // second text is long enough to be cut into pieces.
    const std::string texts[] = {
        "Tere hommikust. Kuidas läheb?",
        "Kui sa homme tuled, siis too palun leiba, piima, võid ja juustu, sest meil on kõik otsas ning pood on "
        "kaugel, aga lapsed tahavad süüa ja mina ka.",
    };
    for (int rate : {100, 160}) {
        etts_set_rate(rate);
        for (const std::string& text : texts) {
            etts_set_phrase_streaming(0);
            const Heard whole = speak(text);
            EXPECT_EQ(wordSamples(whole), firstPhones(text, rate / 100.0)) << text << " at " << rate;
            // Piece by piece at another rate the engine rounds the durations
            // of each call of its own, and so the audio differs a little.
            if (rate != 100) continue;
            etts_set_phrase_streaming(1);
            const Heard phrases = speak(text);
            EXPECT_EQ(wordSamples(phrases), wordSamples(whole)) << text;
        }
    }
}

TEST_F(Words, EventsComeInOrderBeforeTheAudioThatHoldsThem) {
    const std::string text = "Esimene lause on siin. Teine lause, pikem kui esimene, tuleb pärast seda.";
    for (int phrases : {0, 1}) {
        etts_set_phrase_streaming(phrases);
        for (size_t chunk : {size_t(1), size_t(100), size_t(4096), size_t(1) << 20}) {
            Heard h;
            etts_request r{};
            r.size = sizeof r;
            r.text = text.c_str();
            r.chunk_samples = chunk;
            r.audio = hear;
            r.event = heardEvent;
            r.user = &h;
            ASSERT_EQ(etts_speak_request(&r), ETTS_OK);
            ASSERT_FALSE(h.events.empty());
            for (size_t i = 0; i < h.events.size(); ++i) {
                EXPECT_LE(h.deliveredAt[i], h.events[i].sample) << "event " << i << ", chunk " << chunk;
                EXPECT_LT(h.events[i].sample, h.samples);
                if (i > 0) {
                    EXPECT_LE(h.events[i - 1].sample, h.events[i].sample);
                }
            }
        }
    }
}

TEST_F(Words, NoEventAfterAStop) {
    // Refused by the audio function, or stopped by etts_stop from inside it.
    for (bool refuse : {true, false}) {
        Heard h;
        h.stopAfter = refuse ? 1 : 0;
        etts_request r{};
        r.size = sizeof r;
        r.text = "Esimene lause on siin. Teine lause tuleb pärast seda.";
        r.chunk_samples = 4096;  // the first chunk holds the first word or two
        r.audio = refuse ? hear : [](void* user, const short* s, size_t n) {
            etts_stop();
            return hear(user, s, n);
        };
        r.event = heardEvent;
        r.user = &h;
        ASSERT_EQ(etts_speak_request(&r), ETTS_OK);
        ASSERT_EQ(h.calls, 1u) << refuse;
        ASSERT_FALSE(h.events.empty());
        EXPECT_LT(h.events.size(), speak(r.text).events.size());
        for (size_t at : h.deliveredAt) EXPECT_EQ(at, 0u) << refuse;
    }
}

TEST_F(Words, AnEventFunctionChangesNoSample) {
    std::vector<short> plain;
    auto keep = [](void* user, const short* s, size_t n) {
        auto* v = static_cast<std::vector<short>*>(user);
        v->insert(v->end(), s, s + n);
        return 0;
    };
    const char* text = "Tere, 12. mai jne 😀!";
    ASSERT_EQ(etts_speak(text, 0, 0, keep, nullptr, &plain), ETTS_OK);
    std::vector<short> withEvents;
    etts_request r{};
    r.size = sizeof r;
    r.text = text;
    r.audio = keep;
    r.event = [](void*, int, size_t, size_t, size_t) {};
    r.user = &withEvents;
    ASSERT_EQ(etts_speak_request(&r), ETTS_OK);
    EXPECT_EQ(withEvents, plain);
}

TEST_F(Words, ARequestRecordTooShortOrIncompleteIsRefused) {
    Heard h;
    etts_request r{};
    r.size = sizeof r;
    r.text = "Tere.";
    r.audio = hear;
    r.user = &h;
    EXPECT_EQ(etts_speak_request(nullptr), ETTS_ERR_ARG);
    // Every field this library reads must lie within the size.
    r.size = offsetof(etts_request, user);
    EXPECT_EQ(etts_speak_request(&r), ETTS_ERR_ARG);
    r.size = sizeof r;
    r.audio = nullptr;
    EXPECT_EQ(etts_speak_request(&r), ETTS_ERR_ARG);
    r.audio = hear;
    EXPECT_EQ(etts_speak_request(&r), ETTS_OK);  // no event function: audio alone
    EXPECT_GT(h.samples, 0u);
    EXPECT_TRUE(h.events.empty());
}

TEST_F(Words, ACachedUtteranceReplaysItsEventsWithItsOwnSpans) {
    // "5" is read as "viis": the same audio, other spans.
    for (const char* text : {"viis", "5"}) {
        const Heard first = speak(text);
        const size_t hits = etts.getCache().hits();
        const Heard again = speak(text);
        EXPECT_EQ(etts.getCache().hits(), hits + 1) << text << " played from the cache";
        for (const Heard* h : {&first, &again}) {
            ASSERT_EQ(h->events.size(), 2u) << text;
            EXPECT_EQ(h->events[1].start, 0u);
            EXPECT_EQ(h->events[1].end, std::strlen(text)) << text;
            EXPECT_EQ(h->events[1].sample, first.events[1].sample);
            EXPECT_LE(h->deliveredAt[1], h->events[1].sample);
        }
    }
}

}  // namespace
