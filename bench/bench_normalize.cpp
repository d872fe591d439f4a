// What reading numbers aloud costs the front end: text to label lines (the
// scanner, the tree, the analysis, the label printer, no synthesis) on an
// Estonian corpus, with the normalization stage and without it, side by
// side.  The prose has no digits, symbols or abbreviations, so there the
// stage only looks at the text; the second corpus is the same prose full of
// numbers, dates, units and abbreviations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "TextNormalizer.h"
#include "frontend_support.h"
#include "label_fixtures.h"
#include "nivo_tts.h"

namespace {

// Latin-9 as octal escapes: \344 ä, \365 õ, \366 ö, \374 ü, \244 €, \260 °.
const char* const PROSE =
    "Kevad tuli sel aastal vara ja lumi sulas kiiresti. Linnud laulsid juba hommikul, kui p\344ike t\365usis metsa "
    "kohal. Vanaema istus verandal ja vaatas, kuidas lapsed aias m\344ngisid. Tema k\365rval lebas vana koer, kes "
    "aeg-ajalt silmad avas ja siis j\344lle uinus. K\365ik oli vaikne ja rahulik. Kas sa tead, kus on raamatukogu? "
    "Mine otse edasi, siis vasakule ja p\344rast teist ristmikku paremale. Raamatukogu on suur hall maja, mille ees "
    "kasvavad kolm kaske. Seal saab lugeda ajalehti, laenutada raamatuid ja kuulata loenguid. Eesti keeles on "
    "palju pikki liits\365nu, mida k\365nes\374ntees peab oskama osadeks jagada. T\344na on ilus ilm, aga homme "
    "tuleb vihma ja tuult. Kalurid l\344ksid varahommikul merele ning tulid tagasi alles \365htul. Nende paadid "
    "olid t\344is kala ja nende n\344od olid p\344ikesest punased. Laadal m\374\374di mett, leiba, villaseid "
    "sokke ja puust m\344nguasju. Muusikud m\344ngisid lustlikke lugusid ning rahvas tantsis platsi keskel. "
    "\326\366sel olid t\344hed selged ja kuu paistis \374le j\365e. Hommikul kattis maad valge h\344rmatis. ";

const char* const NUMBERS =
    "Kell on 10:30 ja aku on 85%. Piim maksab 1,29 \244, leib 2,50 \244 ja kokku 3 800 \244 aastas. "
    "Dr. Tamm tuli 12. mail 2014. aastal ja l\344ks 12.05.2014 tagasi. Sooja on 20 \260C, tuul 5 m/s. "
    "Vt lk 5, nr 12 jne. Sinna on 150 km ehk u 2 h s\365itu kiirusel 80 km/h. Kirjuta mari@neti.ee. "
    "Ta sai 3. koha ja 1 000 000 punkti. Temperatuur langes -5 kraadini, 10-12 cm lund. ";

std::string corpus(const char* text) {
    std::string s;
    for (int i = 0; i < 8; ++i) s += text;
    return s;
}

void frontEnd(benchmark::State& state, const char* text, bool normalize) {
    static bool loaded = false;
    if (!loaded) Nivo_tts::getAna().load(ETTS_DEMO_DATA), loaded = true;
    const std::string latin9 = corpus(text);
    // The scanner traces every token on standard output.
    label_fixtures::QuietStdout quiet;
    label_fixtures::DroppingLab lab;
    for (auto _ : state) frontend_support::scanText(latin9, lab, normalize);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * latin9.size()));
}

void BM_FrontEnd_Prose_Off(benchmark::State& s) {
    frontEnd(s, PROSE, false);
}
void BM_FrontEnd_Prose_On(benchmark::State& s) {
    frontEnd(s, PROSE, true);
}
void BM_FrontEnd_Numbers_Off(benchmark::State& s) {
    frontEnd(s, NUMBERS, false);
}
void BM_FrontEnd_Numbers_On(benchmark::State& s) {
    frontEnd(s, NUMBERS, true);
}
BENCHMARK(BM_FrontEnd_Prose_Off)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontEnd_Prose_On)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontEnd_Numbers_Off)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontEnd_Numbers_On)->Unit(benchmark::kMillisecond);

// The stage alone, for scale.
void BM_NormalizerAlone_Prose(benchmark::State& state) {
    const std::string latin9 = corpus(PROSE);
    std::string out;
    for (auto _ : state) {
        TextNormalizer n;
        out.clear();
        n.normalize(latin9.data(), latin9.data() + latin9.size(), true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * latin9.size()));
}
BENCHMARK(BM_NormalizerAlone_Prose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
