// How soon the first audio comes: for texts of one, two, five, ten, forty and
// a hundred and twenty words, the time from the request to its first chunk and to its
// end, phrase by phrase and in whole sentences, beside eSpeak NG's first
// callback on the same text and the floor: the engine alone on the label
// lines of the first piece (without their context), from the call to its
// first chunk.  Medians of several runs, in milliseconds.
//
//   bench_first_audio [runs]
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "HTSEng.h"
#include "PhraseCutter.h"
#include "SoundDriver.h"
#include "nivo_tts.h"
#include "sentence_labels.h"

namespace {

using Clock = std::chrono::steady_clock;

const size_t kChunk = 4096;

struct Text {
    const char* name;
    const char* utf8;
};

const Text kTexts[] = {
    {"1 word", "Tere."},
    {"2 words", "Tere, maailm!"},
    {"5 words", "Täna on ilus päikeseline ilm."},
    {"10 words", "Tere hommikust, täna on ilus ja päikeseline ilm kogu päeva."},
    {"40 words",
     "Kui me eile õhtul linnast koju sõitsime, hakkas sadama tugevat vihma, tuul murdis teeservas "
     "mitu vana puud ja elekter kadus kogu külas, nii et pidime küünlavalgel õhtust "
     "sööma, raadiost uudiseid kuulama ja ootama, millal remondimehed jälle voolu "
     "tagasi annavad."},
    {"120 words",
     "Eesti keel on läänemeresoome keel, mida räägib emakeelena umbes miljon inimest. "
     "Kirjakeel põhineb põhjaeesti murretel, aga lõunaeesti murded on omapärased ja "
     "vanad. Kas sa tuled homme, kui ilm on ilus, meiega mereäärde jalutama? Hommikul paistis "
     "päike, päeval tuli pilvi juurde, õhtul sadas vihma ja tuul oli tugev. Raamatukogu on "
     "avatud esmaspäevast reedeni kella kümnest kuueni, laupäeval lühemalt. Mina olen "
     "arvuti ja loen teksti ette, sõna sõna haaval, lause lause haaval. Linna serval seisab vana "
     "maja, mille aias kasvavad õunapuud, ploomipuud ja sõstrapõõsad. Kui me eile "
     "õhtul linnast koju sõitsime, hakkas sadama tugevat vihma, tuul murdis teeservas mitu vana "
     "puud ja elekter kadus kogu külas. Head päeva ja nägemist!"},
};

// The Latin-9 bytes of UTF-8 text whose letters all sit below U+0100.
std::string latin9(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        if ((*p & 0xE0) == 0xC0 && p[1]) {
            out += static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F));
            ++p;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Notes when the first chunk came.
class FirstChunkDriver : public SoundDriver {
public:
    int write(char*, size_t, size_t) override {
        if (!got) first = Clock::now();
        got = true;
        return 1;
    }
    bool got = false;
    Clock::time_point first;
};

struct Times {
    std::vector<double> first, whole;
};

Times request(const std::string& text, bool phrases, int runs) {
    etts.setPhraseStreaming(phrases);
    Times t;
    for (int i = 0; i < runs; ++i) {
        FirstChunkDriver d;
        const auto t0 = Clock::now();
        etts.jnisynt(text.c_str(), d, kChunk);
        const auto t1 = Clock::now();
        if (d.got) t.first.push_back(ms(d.first - t0));
        t.whole.push_back(ms(t1 - t0));
    }
    etts.setPhraseStreaming(true);
    return t;
}

// The engine alone on the first piece's own lines, as one call.
double floorMs(HTSEng& eng, const std::string& text, int runs) {
    const std::vector<sentence_labels::Sentence> sentences = sentence_labels::of(text);
    if (sentences.empty()) return 0;
    sentence_labels::Lines all(sentences[0]);
    std::vector<PhraseCutter::Piece> pieces;
    eng.getCutter().cut(all.ptrs.data(), all.ptrs.size(), pieces);
    const PhraseCutter::Piece& p = pieces.front();
    sentence_labels::Lines own(sentence_labels::Sentence(
        all.lines.begin(), all.lines.begin() + static_cast<long>(std::min(all.lines.size(), p.end.label + 1))));
    std::vector<double> v;
    for (int i = 0; i < runs; ++i) {
        FirstChunkDriver d;
        eng.setCalback(&d, kChunk);
        const auto t0 = Clock::now();
        eng.synt(own.ptrs.data(), own.ptrs.size());
        if (d.got) v.push_back(ms(d.first - t0));
        eng.setCalback(nullptr, 0);
    }
    return median(v);
}

Clock::time_point espeakStart, espeakFirst;
bool espeakGot = false;

int espeakCallback(short*, int numsamples, espeak_EVENT*) {
    if (numsamples > 0 && !espeakGot) {
        espeakFirst = Clock::now();
        espeakGot = true;
    }
    return 0;
}

Times espeak(const char* utf8, int runs) {
    Times t;
    for (int i = 0; i < runs; ++i) {
        espeakGot = false;
        espeakStart = Clock::now();
        espeak_Synth(utf8, std::string(utf8).size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        const auto end = Clock::now();
        if (espeakGot) t.first.push_back(ms(espeakFirst - espeakStart));
        t.whole.push_back(ms(end - espeakStart));
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    // The scanner of a request traces every token on standard output; the
    // table goes to standard error instead, and the trace nowhere.
    std::fflush(stdout);
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    etts.setTrace(nullptr);
    etts.jniinit(ETTS_DEMO_DATA);
    if (etts.getSampleRate() == 0) {
        std::fprintf(stderr, "no voice\n");
        return 1;
    }
    HTSEng floorEngine;
    floorEngine.init(ETTS_DEMO_DATA);
    floorEngine.setPhraseStreaming(false);
    const bool espeakOk = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0) > 0 &&
                          espeak_SetVoiceByName("et") == EE_OK;
    if (espeakOk) espeak_SetSynthCallback(espeakCallback);
    std::fprintf(stderr, "medians of %d runs, ms; chunks of %zu bytes\n", runs, kChunk);
    std::fprintf(stderr, "%-10s | %-17s | %-17s | %-17s | %-7s | %s\n", "text", "phrase-wise", "whole sentences",
                "eSpeak NG", "floor", "phrase-wise first / floor");
    std::fprintf(stderr, "%-10s | %8s %8s | %8s %8s | %8s %8s | %7s |\n", "", "first", "all", "first", "all", "first", "all",
                "first");
    for (const Text& t : kTexts) {
        const std::string text = latin9(t.utf8);
        const Times phrase = request(text, true, runs);
        const Times whole = request(text, false, runs);
        const Times es = espeakOk ? espeak(t.utf8, runs) : Times{};
        const double floor = floorMs(floorEngine, text, runs);
        std::fprintf(stderr, "%-10s | %8.2f %8.2f | %8.2f %8.2f | %8.2f %8.2f | %7.2f | %.2f\n", t.name, median(phrase.first),
                    median(phrase.whole), median(whole.first), median(whole.whole), median(es.first),
                    median(es.whole), floor, floor > 0 ? median(phrase.first) / floor : 0);
    }
    if (espeakOk) espeak_Terminate();
    return 0;
}
