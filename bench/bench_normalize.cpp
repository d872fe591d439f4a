// What reading numbers aloud costs the front end: text to label lines (the
// scanner, the tree, the analysis, the label printer, no synthesis) on an
// Estonian corpus, with the normalization stage and without it, side by
// side.  The prose has no digits, symbols or abbreviations, so there the
// stage only looks at the text; the second corpus is the same prose full of
// numbers, dates, units and abbreviations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Lexicon.h"
#include "TextNormalizer.h"
#include "UnicodeNames.h"
#include "Utf8Decoder.h"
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

// What a screen reader sends beside prose: acronyms, Roman numerals and
// numbers that decline with their endings or the next word.
const char* const READING =
    "ETV n\344itas TV-saadet USA-s ja SMS-i teel. Peeter I valitses XVIII sajandil, II maailmas\365da l\365ppes. "
    "Ta tuli 7-le ja 4-st, 1980ndatel oli 7-aastane ja s\365itis 7 km kaugusel 3 tunniga. "
    "Sai 3. koha 2030. aasta alguses, 2/3 ja 2031-03-09, helista 112, P\344rna tn 7-3, versioon 3.1. ";

void BM_FrontEnd_Reading_Off(benchmark::State& s) {
    frontEnd(s, READING, false);
}
void BM_FrontEnd_Reading_On(benchmark::State& s) {
    frontEnd(s, READING, true);
}
BENCHMARK(BM_FrontEnd_Reading_Off)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontEnd_Reading_On)->Unit(benchmark::kMillisecond);

// The stage alone, for scale.
void BM_NormalizerAlone_Prose(benchmark::State& state) {
    const std::string latin9 = corpus(PROSE);
    std::string out;
    for (auto _ : state) {
        TextNormalizer n;
        n.setAnalyser(&Nivo_tts::getAna());
        out.clear();
        n.normalize(latin9.data(), latin9.data() + latin9.size(), true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * latin9.size()));
}
BENCHMARK(BM_NormalizerAlone_Prose)->Unit(benchmark::kMicrosecond);

// Text outside Latin-9 read by name, before the normalizer sees it: UTF-8
// decoded to code points and converted, on emoji-dense text and on the prose,
// beside the conversion used with normalization off (every character outside
// Latin-9 skipped); and the name table's lookup alone.
const char* const EMOJI_UTF8 =
    "Aitäh 👋🏽! Pere 👨‍👩‍👧‍👦 sõitis 🚗 ja 🇪🇪 ❤️ 😀😀 👍🏻 🎉 – „jah“… −5 ja 2½ 🙂🙂🙂. ";

std::string latin9ToUtf8(const std::string& latin9) {
    // The prose's letters beyond ASCII (ä õ ö ü Ö) are where Latin-1 has them.
    std::string out;
    for (unsigned char b : latin9) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

void readByName(benchmark::State& state, const std::string& utf8, bool named) {
    std::string out;
    for (auto _ : state) {
        out.clear();
        Utf8Decoder::toLatin9(utf8.data(), utf8.size(), named, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}

void BM_ReadByName_Emoji(benchmark::State& s) {
    readByName(s, corpus(EMOJI_UTF8), true);
}
void BM_ReadByName_Emoji_Off(benchmark::State& s) {
    readByName(s, corpus(EMOJI_UTF8), false);
}
void BM_ReadByName_Prose(benchmark::State& s) {
    readByName(s, latin9ToUtf8(corpus(PROSE)), true);
}
void BM_ReadByName_Prose_Off(benchmark::State& s) {
    readByName(s, latin9ToUtf8(corpus(PROSE)), false);
}
BENCHMARK(BM_ReadByName_Emoji)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByName_Emoji_Off)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByName_Prose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByName_Prose_Off)->Unit(benchmark::kMicrosecond);

// The table alone: the longest named sequence at every code point of the emoji text.
void BM_NameLookup_Emoji(benchmark::State& state) {
    std::u32string cps;
    const std::string utf8 = corpus(EMOJI_UTF8);
    Utf8Decoder decoder;
    decoder.decode(utf8.data(), utf8.size(), cps);
    for (auto _ : state) {
        size_t named = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            size_t used = 0;
            named += UnicodeNames::longest(cps.data() + i, cps.size() - i, &used) != nullptr;
        }
        benchmark::DoNotOptimize(named);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cps.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_NameLookup_Emoji)->Unit(benchmark::kMicrosecond);

// A voice's lexicon.txt of 10,000 entries, of every kind, loaded into the
// lexicon as InitHTS loads it, and the built-in lexicon built alone for scale.
std::string lexiconFile() {
    const std::string path = (std::filesystem::temp_directory_path() / "etts-bench-lexicon.txt").string();
    std::ofstream f(path, std::ios::binary);
    f << "# 10,000 entries\n";
    const char* const kinds[] = {"\tabbrev", "\tunit\tmany=ühikut\tgen=ühiku", "\tname\tgen=nimi", "\tword",
                                 "\tnoun\tordinal"};
    for (int i = 0; i < 10000; ++i) {
        const std::string w = "sõna" + std::to_string(i);
        f << (i % 5 == 3 ? "SÕNA" + std::to_string(i) : w) << "\t" << w << " loetuna" << kinds[i % 5] << "\n";
    }
    return path;
}

void BM_LexiconLoad_10000(benchmark::State& state) {
    const std::string path = lexiconFile();
    Lexicon lexicon;
    for (auto _ : state) {
        lexicon.reset();
        lexicon.load(path);
        benchmark::DoNotOptimize(lexicon.size());
    }
    state.counters["entries"] = static_cast<double>(lexicon.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_LexiconLoad_10000)->Unit(benchmark::kMillisecond);

void BM_LexiconBuiltIn(benchmark::State& state) {
    for (auto _ : state) {
        Lexicon lexicon;
        benchmark::DoNotOptimize(lexicon.size());
    }
}
BENCHMARK(BM_LexiconBuiltIn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
