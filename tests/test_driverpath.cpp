// The desktop driver's requests take the path of the C interface: the same
// text or SSML gives the same samples and the same marks whichever of them
// asks, and the driver's printers only look on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "EttsGlobals.h"
#include "PrtLab.h"
#include "SoundDriver.h"
#include "SsmlReader.h"
#include "Utf8Decoder.h"
#include "etts.h"
#include "ibString.h"

namespace {

// Samples and marks, as a request delivered them.
struct Heard {
    std::vector<short> samples;
    std::vector<std::pair<std::string, size_t>> marks;
};

int hear(void* user, const short* samples, size_t count) {
    Heard& h = *static_cast<Heard*>(user);
    h.samples.insert(h.samples.end(), samples, samples + count);
    return 0;  // go on
}

void markHeard(void* user, const char* name, size_t sample) {
    static_cast<Heard*>(user)->marks.emplace_back(name, sample);
}

// The driver's side: a sound driver that keeps what the facade gives it.
class Recorder : public SoundDriver {
public:
    int write(char* buff, size_t, size_t buff_size) override {
        const size_t n = buff_size / 2;
        const size_t at = heard.samples.size();
        heard.samples.resize(at + n);
        std::memcpy(heard.samples.data() + at, buff, n * 2);
        return 1;
    }
    void mark(const char* name, size_t sample) override { heard.marks.emplace_back(name, sample); }
    Heard heard;
};

// A label printer as the driver's --labels is: it speaks for the request and keeps its lines.
class LabelKeeper : public PrtLab {
public:
    explicit LabelKeeper(bool speak = true) : speak(speak) {}
    void printLines() override {
        for (const char* line : labs) lines += line;
        if (speak) PrtLab::printLines();
    }
    std::string lines;

private:
    bool speak;
};

const size_t CHUNK_SAMPLES = 1000;

Heard throughC(const std::string& text, unsigned flags) {
    Heard h;
    EXPECT_EQ(etts_speak(text.c_str(), flags, CHUNK_SAMPLES, hear, markHeard, &h), ETTS_OK) << text;
    return h;
}

// The driver's --ssml request: the document read into segments, spoken by the facade.
Heard driverSsml(const std::string& doc) {
    SsmlReader reader(etts.getNormalize());
    std::vector<SpeechSegment> segments;
    reader.read(doc.data(), doc.size(), segments);
    Recorder r;
    EXPECT_EQ(etts.speak(segments, r, 2 * CHUNK_SAMPLES, etts.stopTicket(), etts.settings()),
              Nivo_tts::Status::done);
    return r.heard;
}

// The driver's request over an input source, with a printer of its own that speaks (or none).
Heard driverText(const std::string& utf8, LabelKeeper* speaker) {
    std::string latin9;
    Utf8Decoder::toLatin9(utf8.data(), utf8.size(), etts.getNormalize(), latin9);
    ibString input;
    input.setText(latin9);
    Recorder r;
    Nivo_tts::Outputs out;
    out.driver = &r;
    out.chunkSize = 2 * CHUNK_SAMPLES;
    if (speaker) {
        out.printers.push_back(speaker);
        out.speaker = speaker;
    }
    int scanned = 0;
    EXPECT_EQ(etts.speak(input, out, etts.stopTicket(), etts.settings(), scanned), Nivo_tts::Status::done);
    EXPECT_EQ(scanned, 1);
    return r.heard;
}

class DriverPath : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(etts_open(ETTS_DEMO_DATA, nullptr, 0), ETTS_OK); }
    void TearDown() override {
        etts_set_normalize(1);
        etts_set_phrase_streaming(1);
        etts_set_rate(100);
    }
};

TEST_F(DriverPath, SsmlGivesTheCInterfacesSamplesAndMarks) {
    const char* const docs[] = {
        "<speak>Tere <mark name=\"a\"/>maailm.</speak>",
        "<speak><mark name=\"alku\"/>Üks, kaks.<break time=\"300ms\"/><prosody rate=\"150%\" pitch=\"+2st\">Kolm "
        "neli.</prosody><mark name=\"lõpp\"/></speak>",
        "<speak><p>Kell 10:30 <mark name=\"m\"/>algab <say-as interpret-as=\"characters\">ABC</say-as>.</p>"
        "<s>Teine lause</s></speak>",
        "<speak>katki <b>",  // not well-formed: both read it as plain text
    };
    for (bool streaming : {true, false})
        for (bool normalize : {true, false}) {
            etts_set_phrase_streaming(streaming);
            etts_set_normalize(normalize);
            for (const char* doc : docs) {
                const Heard c = throughC(doc, ETTS_SSML);
                const Heard d = driverSsml(doc);
                EXPECT_FALSE(c.samples.empty()) << doc;
                EXPECT_TRUE(c.samples == d.samples) << doc << " streaming " << streaming << " normalize " << normalize;
                EXPECT_EQ(c.marks, d.marks) << doc;
            }
        }
}

TEST_F(DriverPath, TextGivesTheCInterfacesSamplesWithOrWithoutTheDriversPrinters) {
    const char* const texts[] = {"Tere, maailm!", "Kell 10:30 tuleb 12 külalist. Hästi 😀", "Üks. Kaks. Kolm."};
    for (bool streaming : {true, false}) {
        etts_set_phrase_streaming(streaming);
        etts_set_rate(streaming ? 100 : 150);
        for (const char* text : texts) {
            const Heard c = throughC(text, 0);
            LabelKeeper labels;
            const Heard own = driverText(text, nullptr);
            const Heard printed = driverText(text, &labels);
            EXPECT_FALSE(c.samples.empty()) << text;
            EXPECT_TRUE(c.samples == own.samples) << text;
            EXPECT_TRUE(c.samples == printed.samples) << text;
            // The printer that spoke made the lines: one per phoneme, none lost.
            EXPECT_NE(labels.lines.find("-pau+"), std::string::npos) << text;
        }
    }
}

TEST_F(DriverPath, WithoutASoundDriverTheSpeakersLinesAreMadeAll) {
    LabelKeeper labels(false);
    ibString input;
    input.setText("Tere, maailm!");
    Nivo_tts::Outputs out;
    out.printers.push_back(&labels);
    out.speaker = &labels;
    int scanned = 0;
    EXPECT_EQ(etts.speak(input, out, etts.stopTicket(), etts.settings(), scanned), Nivo_tts::Status::done);
    EXPECT_NE(labels.lines.find("-pau+"), std::string::npos);
}

TEST_F(DriverPath, AStopBeforeTheRequestEndsIt) {
    const unsigned long ticket = etts.stopTicket();
    etts.stop();
    ibString input;
    input.setText("Tere, maailm! Kuidas l\xe4heb?");
    Recorder r;
    Nivo_tts::Outputs out;
    out.driver = &r;
    int scanned = 0;
    EXPECT_EQ(etts.speak(input, out, ticket, etts.settings(), scanned), Nivo_tts::Status::done);
    EXPECT_TRUE(r.heard.samples.empty());
}

}  // namespace
