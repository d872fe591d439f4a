// Reading numbers, symbols and abbreviations aloud: the words the scanner
// receives through the library's debug request, the same texts with the
// stage off, texts that cross input blocks, and input that must not break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "EttsGlobals.h"
#include "NumberSpeller.h"
#include "Printer.h"
#include "PrtLab.h"
#include "TextNormalizer.h"
#include "Token.h"
#include "frontend_support.h"
#include "ibNormalize.h"
#include "ibStdin.h"
#include "ibString.h"
#include "test_support.h"
#include "xq_vork_rundo_Talvox_TalvoxService.h"
#include "nivo_tts.h"

namespace {

// The cases are written in UTF-8 for the reader and given to the library in
// Latin-9, as the driver's decoder converts them.
using frontend_support::L9;

// The scanned tokens of every sentence, pauses left out, separated by spaces.
class TokenRecorder : public Printer {
public:
    // Skips tokens that are not printable, so pauses leave no trace, and puts the space before a
    // token once there is text, so the result has no space at either end. Punctuation arrives as a
    // token of its own, which is why the expected strings in the tables read "kolmkümmend , aku"
    // with a space on both sides of the comma.
    void doToken(Token* t) override {
        if (!t->getPrintable()) return;
        if (!text.empty()) text += ' ';
        text += t->toString();
    }
    // Grows over all the sentences of a request and is not cleared by the class, so a new recorder
    // is needed for each request whose tokens are compared.
    std::string text;
};

// Keeps every label line instead of synthesizing it.
class LabelRecorder : public PrtLab {
public:
    // The engine stays the facade's own; the recorder just gets its address, and the global facade
    // outlives the recorders, which are local to a function.
    LabelRecorder() { setHTSeng(&etts.getEngine()); }
    // Copies each line into a string of its own, so what the tests compare does not depend on how
    // long the buffers behind labs live. Lines of later sentences are added after those of earlier
    // ones.
    void printLines() override {
        for (char* l : labs) lines.emplace_back(l);
    }
    std::vector<std::string> lines;
};

// Swallows both output streams for as long as the object lives. GoogleTest allows one capture per
// stream at a time, so two of these must not overlap, nor may one be alive while a test calls
// CaptureStdout or CaptureStderr itself.
class Quiet {
public:
    Quiet() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    // Fetching the captured text is what ends the redirection; the text itself is dropped. As a
    // destructor it also runs when the scope is left early, so the streams come back in that case
    // too.
    ~Quiet() {
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
};

// One request through the facade's debug request, with the stage on or off.
std::string tokensOf(const std::string& latin9, bool normalize, std::vector<std::string>* labels = nullptr) {
    // The setting lives in the global facade and outlasts this call, so it is set before the
    // request and put back on after it. Tests that call synteesi themselves rely on finding the
    // stage on.
    etts.setNormalize(normalize);
    TokenRecorder tokens;
    LabelRecorder lab;
    ibString input;
    input.setTextAND(latin9.c_str());
    {
        // The inner block ends the capture as soon as the request is done, before the caller's
        // expectations print anything.
        Quiet quiet;
        // Both recorders hang on one request, so the tokens and the labels come from the same pass
        // over the text.
        etts.synteesi(input, {&tokens, &lab});
    }
    etts.setNormalize(true);
    // Replaces what the caller's vector held, so it can be handed in again without being cleared.
    if (labels) *labels = lab.lines;
    return tokens.text;
}

// The same text through the scanner alone, as before the stage existed.
std::vector<std::string> labelsWithoutStage(const std::string& latin9) {
    // The recorder is declared before the capture, so the capture ends first. The returned vector
    // is a copy made while both still exist.
    LabelRecorder lab;
    Quiet quiet;
    frontend_support::scanText(latin9, lab, false);
    return lab.lines;
}

// The reading of a text given in one piece, with a new normalizer each time so that nothing
// carries over from the text before. The block tests take this result as the reference for
// normalizedInBlocks.
std::string normalized(const std::string& latin9) {
    TextNormalizer n;
    n.setAnalyser(&Nivo_tts::getAna());
    std::string out;
    n.normalize(latin9.data(), latin9.data() + latin9.size(), true, out);
    return out;
}

// Hands out a text in blocks of a fixed size.
class BlockSource : public InBuffer {
public:
    // buf is sized from the member block, not from a parameter, so block must stay declared before
    // buf: members are initialized in the order of their declaration. The size must be above zero,
    // since a block of 0 bytes would look like the end of the input on the first read.
    BlockSource(const std::string& t, int size) : text(t), block(static_cast<size_t>(size)), buf(block) {}
    // Gives the smallest of the block size, the room offered and what is left of the text. With 10
    // bytes, blocks of 4 and room enough, the reads return 4, 4, 2 and then 0, which is the end of
    // the input. pos can't pass the end of the text, so the copy always starts within it.
    int readBuffer(char*& buff, int ruum) override {
        const size_t n = std::min({block, static_cast<size_t>(ruum), text.size() - pos});
        text.copy(buff, n, pos);
        pos += n;
        return static_cast<int>(n);
    }
    // The lent buffer holds exactly one block, so a reader that uses it with getBufferSize gets no
    // more than a block at a time. readBuffer does not touch buf by itself; it writes where its
    // caller points.
    char* getBuffer() override { return buf.data(); }
    int getBufferSize() override { return static_cast<int>(buf.size()); }

private:
    std::string text;
    size_t block;
    // The first byte not yet handed out. It moves forward and is not reset, so one source serves
    // one pass over its text.
    size_t pos = 0;
    std::vector<char> buf;
};

// The normalized bytes as the scanner reads them from a source of blocks of
// blockSize bytes.
std::string normalizedInBlocks(const std::string& latin9, int blockSize) {
    // The source is declared before the stage that reads from it, so it is destroyed after it.
    BlockSource source(latin9, blockSize);
    ibNormalize norm(source);
    norm.setAnalyser(&Nivo_tts::getAna());
    std::string out;
    std::vector<char> buf(static_cast<size_t>(norm.getBufferSize()));
    for (;;) {
        // readBuffer takes the pointer by reference and may move it, so it is set anew before each
        // read, and the bytes are then taken from p and not from the start of buf.
        char* p = buf.data();
        const int n = norm.readBuffer(p, static_cast<int>(buf.size()));
        // A count of 0 ends the loop. The stage must therefore not return 0 while it is still
        // waiting for the rest of an item, or the output would stop short and differ from
        // normalized().
        if (n == 0) break;
        // Appended by length and not as a C string, so zero bytes in the text are kept.
        out.append(p, static_cast<size_t>(n));
    }
    return out;
}

class Normalize : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so also once for NormalizeWithDictionary,
    // which inherits it. The directory is made before the facade is pointed at it, because the
    // debug request that tokensOf sends writes its files there.
    static void SetUpTestSuite() {
        Nivo_tts::getAna().load(ETTS_DEMO_DATA);
        const std::string dir = std::string(ETTS_TEST_TMP) + "/normalize/";
        std::filesystem::create_directories(dir);
        etts.setDebugDir(dir);
    }
};

// One row of a table. The category is used just in the failure message; text and tokens are UTF-8
// and pass through L9 before use. tokens is what TokenRecorder gives: words and punctuation with
// one space between them.
struct Case {
    const char* category;
    const char* text;
    const char* tokens;
};

// Two tests use these rows: one compares the tokens with the stage on, the other compares the
// labels with the stage off against the scanner alone. A new row must therefore also give at least
// one label when nothing is normalized. Neighbouring items in a row often show a rule and its
// exception: "9:05" keeps the zero of its minutes, "18:00" drops them, and "0,50 €" is read
// without any euros.
const Case CASES[] = {
    {"sentence", "Kell on 10:30, aku 85%.", "Kell on kümme kolmkümmend , aku kaheksakümmend viis protsenti ."},
    {"cardinal", "7, 12, 21, 105, 111", "seitse , kaksteist , kakskümmend üks , sada viis , sada üksteist"},
    {"cardinal", "1999 2014", "tuhat üheksasada üheksakümmend üheksa kaks tuhat neliteist"},
    {"cardinal", "999999999999",
     "üheksasada üheksakümmend üheksa miljardit üheksasada üheksakümmend üheksa miljonit üheksasada "
     "üheksakümmend üheksa tuhat üheksasada üheksakümmend üheksa"},
    {"groups", "1 000 000 ja 3 000 000", "miljon ja kolm miljonit"},
    {"groups", "2\u00A0500 ja 123 456", "kaks tuhat viissada ja sada kakskümmend kolm tuhat nelisada viiskümmend kuus"},
    {"groups", "5123 4567", "viis üks kaks kolm neli viis kuus seitse"},
    {"digits", "0123 ja 1234567890123",
     "null üks kaks kolm ja üks kaks kolm neli viis kuus seitse kaheksa üheksa null üks kaks kolm"},
    {"sign", "-5 ja (-12)", "miinus viis ja ( miinus kaksteist )"},
    {"sign", "+5 ja +372", "pluss viis ja pluss kolm seitse kaks"},
    {"phone", "tel 5123 4567, telefon: 112",
     "telefon viis üks kaks kolm neli viis kuus seitse , telefon : üks üks kaks"},
    {"phone", "+372 5123-4567", "pluss kolm seitse kaks viis üks kaks kolm neli viis kuus seitse"},
    {"sign", "5 - 3 ja a-5", "viis miinus kolm ja a - viis"},
    {"decimal", "3,5 0,25 2,05", "kolm koma viis null koma kakskümmend viis kaks koma null viis"},
    {"decimal", "3.5 kg", "kolm koma viis kilogrammi"},
    {"percent", "10% 10 % 1% 2,5%", "kümme protsenti kümme protsenti üks protsent kaks koma viis protsenti"},
    {"currency", "5 € 5 EUR 1 € 15 €", "viis eurot viis eurot üks euro viisteist eurot"},
    {"currency", "2,50 € 0,50 € 1,01 €", "kaks eurot viiskümmend senti viiskümmend senti üks euro üks sent"},
    {"units", "5 kg 1 km 5kg 2 g", "viis kilogrammi üks kilomeeter viis kilogrammi kaks grammi"},
    {"units", "3 m 7 cm 4 mm 2 l 5 h 10 min 30 s",
     "kolm meetrit seitse sentimeetrit neli millimeetrit kaks liitrit viis tundi kümme minutit kolmkümmend sekundit"},
    {"units", "20 °C 1 °C 50 km/h 3x", "kakskümmend kraadi üks kraad viiskümmend kilomeetrit tunnis kolm korda"},
    {"time", "10:30 9:05 18:00", "kümme kolmkümmend üheksa null viis kaheksateist"},
    {"time", "kell 7.15", "kell seitse viisteist"},
    {"time", "10:30-12:00 ja 9:00–17:30", "kümme kolmkümmend kuni kaksteist ja üheksa kuni seitseteist kolmkümmend"},
    {"range", "10–12 ja 10-12 ja 5-10 kraadi",
     "kümme kuni kaksteist ja kümme kuni kaksteist ja viis kuni kümme kraadi"},
    {"ordinal", "3. koht", "kolmas koht"},
    {"ordinal", "12. mail 1. jaanuaril", "kaheteistkümnendal mail esimesel jaanuaril"},
    {"ordinal", "2014. aastal 3. klassis", "kahe tuhande neljateistkümnendal aastal kolmandas klassis"},
    {"ordinal", "24. veebruar 12. maini", "kahekümne neljas veebruar kaheteistkümnenda maini"},
    {"ordinal", "1990. aastatel", "tuhande üheksasaja üheksakümnendatel aastatel"},
    {"ordinal", "100 000 000 000. mail", "saja miljardendal mail"},
    {"ordinal", "3. kool 2. mees 5. korrusele", "kolmas kool teine mees viiendale korrusele"},
    {"ordinal", "Tulin 2014. Siis", "Tulin kaks tuhat neliteist . Siis"},
    {"ordinal", "1.-3. mail ja 24.-26.06.2014",
     "esimesel kuni kolmandal mail ja kahekümne neljas kuni kahekümne kuues juuni kaks tuhat neliteist"},
    {"date", "12.05.2014 oli", "kaheteistkümnes mai kaks tuhat neliteist oli"},
    {"date", "Sündis 12.05.", "Sündis kaheteistkümnes mai ."},
    {"date", "1.1.2000 ja 12.05. kell", "esimene jaanuar kaks tuhat ja kaheteistkümnes mai kell"},
    {"abbrev", "jne jm jt nt vt", "ja nii edasi ja muud ja teised näiteks vaata"},
    {"abbrev", "s.t s.o nr lk tk tel", "see tähendab see on number lehekülg tükk telefon"},
    {"abbrev", "dr prof hr pr u 5 tk", "doktor professor härra proua umbes viis tükki"},
    {"abbrev", "Dr. Tamm tuli.", "doktor Tamm tuli ."},
    {"abbrev", "Õunad, pirnid jne. Siis", "Õunad , pirnid ja nii edasi . Siis"},
    {"abbrev", "Õunad, pirnid jne.", "Õunad , pirnid ja nii edasi ."},
    {"abbrev", "nr. 5 ja lk. 7", "number viis ja lehekülg seitse"},
    {"symbol", "Tamm & Poeg", "Tamm ja Poeg"},
    {"symbol", "2 + 2 = 4", "kaks pluss kaks võrdub neli"},
    {"symbol", "§ 5 ja 3 × 4 ja a@b", "paragrahv viis ja kolm korda neli ja a ät b"},
    {"symbol", "ja/või", "ja kaldkriips või"},
    {"letters", "taxi Cooper New York", "taksi Kooper Nev Iork"},
    {"letters", "Café Cecilia Müller", "Kafe Tsetsilia Müller"},
    {"letters", "Señor Straße øl", "Senjor Strasse öl"},
    {"letters", "Šveits Žanna zoo föön", "Šveits Žanna zoo föön"},
    {"address", "www.neti.ee", "vee vee vee punkt neti punkt ee"},
    {"address", "mari@neti.ee", "mari ät neti punkt ee"},
    // Parts of an address are no abbreviations, and the domain is known in any case.
    {"address", "info@tel.ee", "info ät tel punkt ee"},
    {"address", "NETI.EE/uudised", "NETI punkt EE kaldkriips uudised"},
    {"address", "https://www.neti.ee/",
     "haa tee tee pee ess koolon kaldkriips kaldkriips vee vee vee punkt neti punkt ee kaldkriips"},
    {"address", "Vaata neti.ee/uudised. Siis", "Vaata neti punkt ee kaldkriips uudised . Siis"},
    {"marks", "#M#a 1.5# 5 kassi.", "viis kassi ."},
    {"acronym", "ETV, SMS, OÜ, BMW ja TTÜ", "ee tee vee , ess emm ess , oo üü , bee emm kaksisvee ja tee tee üü"},
    {"acronym", "NASA ja TARTU ja UNESCO", "NASA ja TARTU ja UNESKO"},
    {"acronym", "ÄRA PUUTU!", "ÄRA PUUTU !"},
    {"acronym", "HTML5 ja CD", "haa tee emm ell viis ja tsee dee"},
    {"acronym", "TV-saade, 5G, mp4", "tee vee saade , viis gee , emm pee neli"},
    {"acronym", "USA-s ja SMS-i, ERR-il", "uu ess aas ja ess emm essi , ee err erril"},
    {"letter", "C-vitamiin ja B-osa", "tsee vitamiin ja bee osa"},
    {"letter", "vitamiin C ja plaan B", "vitamiin tsee ja plaan bee"},
    {"ending", "7-le 4-st 6-ga 9-ni 30-l", "seitsmele neljast kuuega üheksani kolmekümnel"},
    {"ending", "25-le 120-st 25-ga", "kahekümnele viiele sajast kahekümnest kahekümne viiega"},
    {"ending", "8%-ni ja 5 €-le", "kaheksa protsendini ja viiele eurole"},
    {"decade", "1980ndad ja 80ndatel", "tuhande üheksasaja kaheksakümnendad ja kaheksakümnendatel"},
    {"ordinal", "3-ndal ja 2-sel, 21-sel, 5-dal, 80ndaid",
     "kolmandal ja teisel , kahekümne esimesel , viiendal , kaheksakümnendaid"},
    {"adjective", "7-aastane 4-toaline 25-aastane", "seitsmeaastane neljatoaline kahekümne viieaastane"},
    {"agreement", "7 päeva jooksul 3 tunniga", "seitsme päeva jooksul kolme tunniga"},
    {"agreement", "10 inimesele 4 linnast 3 linnas", "kümnele inimesele neljast linnast kolmes linnas"},
    {"agreement", "7 km kaugusel 5 € eest", "seitsme kilomeetri kaugusel viie euro eest"},
    {"agreement", "3 inimest 5 kassi 1 nädal 21 küsimus", "kolm inimest viis kassi üks nädal kakskümmend üks küsimus"},
    {"agreement", "kell 7 hommikul", "kell seitse hommikul"},
    {"agreement", "1980 aastal 1990 aastatel 1980 aastat",
     "tuhande üheksasaja kaheksakümnendal aastal tuhande üheksasaja üheksakümnendatel aastatel tuhat üheksasada "
     "kaheksakümmend aastat"},
    {"ordinal", "3. koha 7. klassi õpilane", "kolmanda koha seitsmenda klassi õpilane"},
    {"ordinal", "2030. aasta alguses 2. aasta", "kahe tuhande kolmekümnenda aasta alguses teine aasta"},
    {"ordinal", "1990. aastatega 2. osa", "tuhande üheksasaja üheksakümnendate aastatega teine osa"},
    {"roman", "Peeter I ja Louis XIV", "Peeter esimene ja Louis neljateistkümnes"},
    {"roman", "XXI Olümpiamängud ja III OSA", "kahekümne esimene Olümpiamängud ja III OSA"},
    {"roman", "III osa XIX sajandil IV kvartalis", "kolmas osa üheksateistkümnendal sajandil neljandas kvartalis"},
    {"roman", "II maailmasõda ja II maailmasõja ajal", "teine maailmasõda ja teise maailmasõja ajal"},
    {"roman", "I ja V ning CV ja IIII", "ii ja vee ning tsee vee ja ii ii ii ii"},
    {"fraction", "1/3 2/3 3/8 1/100", "üks kolmandik kaks kolmandikku kolm kaheksandikku üks sajandik"},
    {"fraction", "24/7 ja 1/2/3", "kakskümmend neli kaldkriips seitse ja üks kaldkriips kaks kaldkriips kolm"},
    {"date", "2031-03-09 ja 2031-13-09",
     "üheksas märts kaks tuhat kolmkümmend üks ja kaks tuhat kolmkümmend üks kuni kolmteist kuni null üheksa"},
    {"phone", "helista 112 ja helistage 1247", "helista üks üks kaks ja helistage üks kaks neli seitse"},
    {"house", "Pärna tn 7-3 ja Kase tänav 4a", "Pärna tänav seitse kolm ja Kase tänav neli aa"},
    {"house", "tee 5-10 korda", "tee viis kuni kümme korda"},
    {"version", "versioon 3.1 ja versiooni 2.10.1", "versioon kolm punkt üks ja versiooni kaks punkt kümme punkt üks"},
    {"abbrev", "kl 10.30 Lp klient", "kell kümme kolmkümmend lugupeetud klient"},
    {"abbrev", "Pärnu mnt ja Kadrioru pst", "Pärnu maantee ja Kadrioru puiestee"},
    {"abbrev", "100 eKr ja 5 pKr", "sada enne Kristust ja viis pärast Kristust"},
    {"abbrev", "5 milj 2 mld 3 tuh", "viis miljonit kaks miljardit kolm tuhat"},
    {"currency", "$5 5 $ £20 1 £ $2,50",
     "viis dollarit viis dollarit kakskümmend naela üks nael kaks dollarit viiskümmend senti"},
    {"units", "5 GB 1 MB 2 kB 3 TB 10 MB/s",
     "viis gigabaiti üks megabait kaks kilobaiti kolm terabaiti kümme megabaiti sekundis"},
    {"units", "20 m² 3 m³ 5 km² 1 m²", "kakskümmend ruutmeetrit kolm kuupmeetrit viis ruutkilomeetrit üks ruutmeeter"},
};

// Readings that real text got wrong: one group per kind of misreading.
const Case MISREADINGS[] = {
    // A nominative that merely ends in -l or -s keeps the number in the nominative; a listed noun's case is taken.
    {"agreement", "6. hotell 7. kongress 3. kirjeldus", "kuues hotell seitsmes kongress kolmas kirjeldus"},
    {"agreement", "2. küsimus ja 4. tunnel", "teine küsimus ja neljas tunnel"},
    {"agreement", "5. korrusel 3 klassis 2 kongressil", "viiendal korrusel kolmes klassis kahel kongressil"},
    {"agreement", "2. liiga ja 3. liigas", "teine liiga ja kolmandas liigas"},
    {"agreement", "kasuta 2 asemel 8", "kasuta kahe asemel kaheksa"},
    {"agreement", "sõne2 sees ja fail1 failis", "sõne kaks sees ja fail üks failis"},
    {"agreement", "IPv6 ruutingutabel, dup2 ebaõnnestus", "IPv kuus ruutingutabel , dup kaks ebaõnnestus"},
    // A single letter before a hyphen and a word is its letter name.
    {"letter word", "e-arve, e-pood ja e-kiri", "ee arve , ee pood ja ee kiri"},
    {"letter word", "x-telg ja a-5", "iks telg ja a - viis"},
    // Before an ending the letter takes it, as an acronym does.
    {"letter word", "X-i ja N-is, I-kirje", "iksi ja ennis , ii kirje"},
    // Abbreviations of amounts and units after numbers.
    {"unit", "2 tuh eurot, 5 milj. eurot", "kaks tuhat eurot , viis miljonit eurot"},
    {"unit", "3 mln ja 4 mlrd", "kolm miljonit ja neli miljardit"},
    {"unit", "250 kcal 5 mg 1 kr 10 kr", "kakssada viiskümmend kilokalorit viis milligrammi üks kroon kümme krooni"},
    {"unit", "3 W 2 kW 2 ha 7 t", "kolm vatti kaks kilovatti kaks hektarit seitse tonni"},
    {"unit", "3 tuh kohta ja 10 kr eest", "kolme tuhande kohta ja kümne krooni eest"},
    {"unit", "50 km/h-ni ja 5 MB/s-ga", "viiekümne kilomeetrini tunnis ja viie megabaidiga sekundis"},
    // A lone I, V or X before a noun counted so is an ordinal; other capitals are no numerals where none fits.
    {"roman", "X kongress, I liiga, V akt", "kümnes kongress , esimene liiga , viies akt"},
    {"roman", "X klassis ja V peatükk, I maailmasõda", "kümnendas klassis ja viies peatükk , esimene maailmasõda"},
    {"roman", "CIV osa ja MMXXIV aastal", "saja neljas osa ja kahe tuhande kahekümne neljandal aastal"},
    {"roman", "MDI kaabel, CLI ja CDX.", "emm dee ii kaabel , tsee ell ii ja tsee dee iks ."},
    {"roman", "Peeter MDI ja I ning V", "Peeter emm dee ii ja ii ning vee"},
    // A code of letters and digits before a hyphen word is read as a code, then the word.
    {"code", "A5-formaat ja B2-tase", "aa viis formaat ja bee kaks tase"},
    {"code", "mp3-mängija, A4-le, 5-aastane", "emm pee kolm mängija , aa neljale , viieaastane"},
    // Digit groups that are no thousands are read as a telephone number.
    {"groups", "6612 3456 ja 644 1234", "kuus kuus üks kaks kolm neli viis kuus ja kuus neli neli üks kaks kolm neli"},
    {"groups", "53 44 22 11", "viiskümmend kolm nelikümmend neli kakskümmend kaks üksteist"},
    {"groups", "05 44 22 11", "null viis nelikümmend neli kakskümmend kaks üksteist"},
    {"groups", "12 345 ja 1999 2014", "kaksteist tuhat kolmsada nelikümmend viis ja tuhat üheksasada üheksakümmend üheksa kaks "
                                      "tuhat neliteist"},
    // Words in capitals said as words when they can be Estonian words.
    {"capitals", "SALVESTA, KUSTUTA, TÄHELEPANU", "SALVESTA , KUSTUTA , TÄHELEPANU"},
    {"capitals", "KONTROLL, ANDMED, VÄRSKENDA", "KONTROLL , ANDMED , VÄRSKENDA"},
    {"capitals", "HTML, ISBN, BMW", "haa tee emm ell , ii ess bee enn , bee emm kaksisvee"},
    // Three consonants in a row only in a word of Estonian letters.
    {"capitals", "EBCDIC ja KONTEKST", "ee bee tsee dee ii tsee ja KONTEKST"},
    // Sentence ends after abbreviations, marks and addresses.
    {"sentence", "Neid oli u. Siis algas pidu.", "Neid oli umbes . Siis algas pidu ."},
    {"sentence", "Õunad jne. #M#x# Siis", "Õunad ja nii edasi . Siis"},
    {"sentence", "Lk. Tamm ja dr. Kask, nr. 5", "lehekülg Tamm ja doktor Kask , number viis"},
    // Without "http" or "www" a "?" is the end of a question.
    {"sentence", "Kas a.ee/x? Jah.", "Kas a punkt ee kaldkriips iks ? Jah ."},
    {"sentence", "Vaata http://a.ee/x?id=7 nüüd.",
     "Vaata haa tee tee pee koolon kaldkriips kaldkriips a punkt ee kaldkriips iks küsimärk id võrdub seitse nüüd ."},
    {"sentence", "Kas www.neti.ee? Jah.", "Kas vee vee vee punkt neti punkt ee ? Jah ."},
    {"lines", "Tere.\n \nKas.", "Tere . Kas ."},
    {"lines", "Tere.\r\n \r\nKas.\n \n", "Tere . Kas ."},
};

// Where the dictionaries know a word, their reading decides its case, not
// its last letters: a stem in its base form is a nominative however it ends,
// and a stem with a formative is in that case though the table lists no such
// noun.
class NormalizeWithDictionary : public Normalize {
protected:
    // A dictionary of three stems and three formatives, one of them empty, so each expected
    // reading can be traced by hand: "teemal" is "teema" with "l", "teemas" is "teema" with "s",
    // and "rist" and "maks" are whole stems with the empty formative. "maks" can't be split into
    // "mak" and "s", since no such stem is listed.
    void SetUp() override {
        const std::string stems = "rist\tS\ta\t\t\t\nmaks\tS\ta\t\t\t\nteema\tS\ta\t\t\t\n";
        const std::string forms = "\t0\ta\t\nl\t0\ta\t\ns\t0\ta\t\n";
        // The loader takes both tables as gzip data, hence the packing. If it refuses them, the
        // fatal failure in SetUp keeps the test body from running on some other dictionary.
        ASSERT_TRUE(Nivo_tts::getAna().loadBytes(test_support::gzipBytes(stems), test_support::gzipBytes(forms)));
    }
    // The analyser is shared by the whole program, so the demo data must go back in. Otherwise the
    // tests that follow would run with three known stems.
    void TearDown() override { Nivo_tts::getAna().load(ETTS_DEMO_DATA); }
};

// "maks" ends in -s as an inessive does, yet as a known base form it gives "kolmas" and not
// "kolmandas". "teemal" is known as a stem with a formative and gives "kolmandal". The last row
// has words the small dictionary lacks, and they still come out as nominatives.
TEST_F(NormalizeWithDictionary, TheAnalyserDecidesTheCaseOfAKnownWord) {
    const Case cases[] = {
        {"base form", "2. rist ja 3. maks", "teine rist ja kolmas maks"},
        {"formative", "3. teemal ja 4. teemas", "kolmandal teemal ja neljandas teemas"},
        {"unknown", "3. pudel ja 4. vaatlus", "kolmas pudel ja neljas vaatlus"},
    };
    // The dictionary is loaded into the analyser that the facade's requests use, so the rows can
    // go through the full request like those of the other tables.
    for (const Case& c : cases) EXPECT_EQ(tokensOf(L9(c.text), true), L9(c.tokens)) << c.category << ": " << c.text;
}

// The counterpart of the test above, on two of the same words: without a dictionary entry the -st
// of "rist" passes for an elative and gives "teisest", while "teemal" leaves the number in the
// nominative, "kolmas". A change that makes either word known to the demo data changes this
// result.
TEST_F(Normalize, WithoutTheDictionaryTheLettersDecide) {
    // The demo dictionaries know none of these: the endings alone tell.
    EXPECT_EQ(tokensOf(L9("2. rist ja 3. teemal"), true), L9("teisest rist ja kolmas teemal"));
}

// A request that is one character: its name.
const Case ALONE[] = {
    {"letter", "b", "bee"},           {"letter", "W", "kaksisvee"},  {"letter", "õ", "õõ"},
    {"letter", "Š", "šaa"},           {"digit", "7", "seitse"},      {"punctuation", ",", "koma"},
    {"punctuation", "?", "küsimärk"}, {"punctuation", ".", "punkt"}, {"symbol", "*", "tärn"},
    {"symbol", "€", "euro"},          {"space", " ", "tühik"},
};

TEST_F(Normalize, EveryCategoryThroughTheRequest) {
    for (const Case& c : CASES) {
        // An EXPECT and not an ASSERT, so one run reports all rows that differ, each with its
        // category and text.
        EXPECT_EQ(tokensOf(L9(c.text), true), L9(c.tokens)) << c.category << ": " << c.text;
    }
}

TEST_F(Normalize, WhatRealTextGotWrongIsReadRight) {
    for (const Case& c : MISREADINGS) {
        EXPECT_EQ(tokensOf(L9(c.text), true), L9(c.tokens)) << c.category << ": " << c.text;
        // And the same cut into blocks of every size.
        const std::string text = L9(c.text);
        // Here the normalized bytes are compared and not the tokens, so a difference in spacing
        // that the scanner would hide still shows.
        const std::string whole = normalized(text);
        // Size 1 makes the stage decide with the fewest bytes at hand. The largest size offers the
        // text in a single block but still takes the path through ibNormalize.
        for (int size = 1; size <= static_cast<int>(text.size()); ++size)
            EXPECT_EQ(normalizedInBlocks(text, size), whole) << c.text << " in blocks of " << size;
    }
}

// Covers a request that consists of a single character, where even a comma or a space has to be
// heard. The checks after the table mark the limits of that rule.
TEST_F(Normalize, ACharacterAloneIsNamed) {
    for (const Case& c : ALONE) EXPECT_EQ(tokensOf(L9(c.text), true), L9(c.tokens)) << c.category << ": " << c.text;
    // Not alone, punctuation keeps its job; with the stage off nothing is named.
    EXPECT_EQ(tokensOf(L9("a, b."), true), "a , b .");
    // With the stage off the comma reaches the scanner as it is and stays a punctuation token, and
    // the lone space gives no token at all, where the table above expects "tühik".
    EXPECT_EQ(tokensOf(",", false), ",");
    EXPECT_EQ(tokensOf(" ", false), "");
}

// With the setting off the stage must leave no trace: the labels, not just the words, have to
// equal those of the scanner fed directly.
TEST_F(Normalize, OffGivesTheLabelsOfTheScannerAlone) {
    for (const Case& c : CASES) {
        std::vector<std::string> off;
        // The returned tokens are ignored on purpose; this call is made for the labels it stores
        // in off.
        tokensOf(L9(c.text), false, &off);
        // Checked first because two empty lists would compare equal and the next line would then
        // prove nothing.
        EXPECT_FALSE(off.empty()) << c.text;
        EXPECT_EQ(off, labelsWithoutStage(L9(c.text))) << c.category << ": " << c.text;
    }
}

// These texts hold nothing to be read differently, though they do hold a mark, foreign letters and
// runs of punctuation. Switching the stage on must not change a single label for them.
TEST_F(Normalize, PlainTextHasTheSameLabelsEitherWay) {
    for (const char* t : {"Tere, maailm! Kuidas läheb?", "Läheb õue. #M#s2# Šveitsi žürii!", "Kas?! Tere..."}) {
        std::vector<std::string> on, off;
        tokensOf(L9(t), true, &on);
        tokensOf(L9(t), false, &off);
        // Guards the comparison below against passing on two empty lists.
        EXPECT_FALSE(on.empty()) << t;
        EXPECT_EQ(on, off) << t;
    }
}

// The entry point is called without a Java machine, so it has to work without using its
// environment or object argument. Off is tested first and on last, which leaves the facade with
// the setting the other tests expect.
TEST_F(Normalize, TheJavaSettingReachesTheFacade) {
    Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS(nullptr, nullptr, JNI_FALSE);
    EXPECT_FALSE(etts.getNormalize());
    Java_xq_vork_rundo_Talvox_TalvoxService_SetNormalizeHTS(nullptr, nullptr, JNI_TRUE);
    EXPECT_TRUE(etts.getNormalize());
}

TEST_F(Normalize, OnChangesTheLabelsOfTextWithNumbers) {
    std::vector<std::string> on;
    tokensOf(L9("Aku 85%."), true, &on);
    // "85%" becomes the three words "kaheksakümmend viis protsenti", so there must be strictly
    // more labels than the scanner makes of the raw text. This shows that the setting has an
    // effect, which the tests for equal labels can't show.
    EXPECT_GT(on.size(), labelsWithoutStage(L9("Aku 85%.")).size());
}

// Where there is nothing to read out, the stage must copy its input exactly, including double
// spaces, line ends, unfinished marks such as "#M" and the empty text. The row with a zero byte is
// built with its length, 4, because a plain C string would end at the zero.
TEST(NormalizeText, PlainTextPassesByteForByte) {
    const std::string texts[] = {
        "Tere, maailm!",
        "Tere",
        "Tere. Seaded",
        "#M#a1# Tere. #M#a2# Kuidas? #M#../up# Jah!",
        "#M#a b.c# see.",
        "#M## see.",
        "#m#abd#",
        "Tere...",
        "Kas?!",
        std::string("a\0b.", 4),
        "\242\242\242.",
        "L\344heb \365ue, \246veits ja \270\374rii!",
        "a\253b\273 (sulud) [nurgad] {looksulud} \"jutt\" 'jutt' ; : ! ? ... --",
        "Mina olen arvuti ja r\344\344gin eesti keeles.\nHead p\344eva!",
        "  T\374hikud\t ja\r\nread  ",
        "Peeter Tamm ja Mari Maasikas.\nTere!\n\nHead aega\r\n",
        "#M#x#\n#M#y# Jah.\n#M#z#",
        "#M",
        "#Mari",
        "",
    };
    for (const std::string& t : texts) {
        EXPECT_EQ(normalized(t), t);
        // Blocks of 3 cut marks and runs of punctuation in the middle: "Tere..." arrives as "Ter",
        // "e.." and ".". The stage may hold bytes back to see how an item ends, but must then give
        // them out unchanged and in order.
        EXPECT_EQ(normalizedInBlocks(t, 3), t);
    }
}

// The text strings together items whose reading depends on what follows, such as "2 500 €",
// "12.05.2014" and "12. mail". Whatever the size, some of them are cut by a block's end, and the
// stage has to wait for the rest before it chooses a reading.
TEST(NormalizeText, NumbersAcrossBlocksReadAsWhole) {
    const std::string text =
        L9("Kell 10:30 maksis 2 500 € ehk 12,50 € ja 1 000 000 inimest. Dr. Tamm tuli 12. mail jne. Siis "
           "www.neti.ee ja mari@neti.ee, 12.05.2014 ning 5 km/h ja 20 °C. #M#id 12# Café 10–12 nr 5 s.t u 5 tk.");
    const std::string whole = normalized(text);
    for (int size = 1; size <= 48; ++size) EXPECT_EQ(normalizedInBlocks(text, size), whole) << "blocks of " << size;
}

TEST_F(Normalize, StandardInputInSmallBlocks) {
    const std::string text = L9("Hind 2 500 € ja 12,50 €, kell 10:30. Dr. Tamm tuli 12. mail jne. Siis läks.");
    // The reference is the same text as one string request. The call also leaves the stage
    // switched on, which the requests below need since they don't set it.
    const std::string expected = tokensOf(text, true);
    // Makes sure the reference itself contains read numbers. Without these two checks the loop
    // could pass by comparing two texts that were both left unread.
    ASSERT_NE(expected.find(L9("kaks tuhat viissada eurot")), std::string::npos);
    ASSERT_NE(expected.find(L9("kaheteistkümnendal mail")), std::string::npos);
    for (int size : {1, 2, 3, 5, 7, 8, 13, 64}) {
        // The stream, the input and the recorder are all new for each size: a stream that was read
        // to its end gives nothing more, and the recorder would add to the tokens of the size
        // before.
        std::istringstream in(text);
        ibStdin input(in, size);
        TokenRecorder tokens;
        {
            Quiet quiet;
            etts.synteesi(input, {&tokens});
        }
        EXPECT_EQ(tokens.text, expected) << "blocks of " << size;
    }
}

// Each line of standard input that is one character is named; the lines
// around it are read as usual.
TEST_F(Normalize, LinesOfOneCharacterOnStandardInput) {
    // Taken line by line: "b" gives "bee", "," gives "koma", the line with one space gives
    // nothing, and "w" is still alone although a carriage return stands before its line end.
    // "7-le" and "ETV" are longer and are read by the ordinary rules, which shows that the naming
    // ends with its line.
    const std::string text = L9("b\n,\n \nw\r\n7-le\n  \nETV\n");
    // A line of white space among them is silent.
    const std::string expected = L9("bee koma kaksisvee seitsmele ee tee vee");
    for (int size : {1, 2, 3, 64}) {
        std::istringstream in(text);
        ibStdin input(in, size);
        TokenRecorder tokens;
        {
            Quiet quiet;
            etts.synteesi(input, {&tokens});
        }
        EXPECT_EQ(tokens.text, expected) << "blocks of " << size;
    }
}

// Every new reading is the same whole and cut into blocks of every size.
TEST(NormalizeText, ReadingsAcrossBlocksOfEverySize) {
    // The text begins with a line of one character and ends with another, so the naming of such
    // lines is tried at the very start and the very end of the input as well as next to ordinary
    // text.
    const std::string text =
        L9("b\nETV ja TV-saade, USA-s. 7-le, 8%-ni, 1980ndad, 7-aastane, 7 päeva jooksul, 7 km kaugusel, 3. koha, "
           "Peeter I, XIX sajandil, 2/3, 2031-03-09, helista 112, Pärna tn 7-3, versioon 3.1, kl 10.30, $5, 5 GB, "
           "20 m², 5 MB/s, 100 eKr. ÄRA PUUTU 5G mp4\n,\n");
    const std::string whole = normalized(text);
    // Goes up to the size of the whole text and stops at the first size that differs, because each
    // failure would print two long strings.
    for (int size = 1; size <= static_cast<int>(text.size()); ++size)
        ASSERT_EQ(normalizedInBlocks(text, size), whole) << "blocks of " << size;
}

// Many Roman numerals and hyphen endings: read in one pass, every one of them.
TEST(NormalizeText, ManyRomanNumeralsAndEndingsAreAllRead) {
    // Counts occurrences that don't overlap by stepping over each one found. The word must not be
    // empty: the step would then be 0 and the loop would not end.
    auto count = [](const std::string& s, const std::string& w) {
        size_t n = 0;
        for (size_t p = 0; (p = s.find(w, p)) != std::string::npos; p += w.size()) ++n;
        return n;
    };
    std::string roman;
    // Even rounds add "MMMCMXCIX aastal. " and odd ones "XIV osa, ", so there are 5000 of each.
    // The first numeral is 3000 + 900 + 90 + 9 = 3999, which before "aastal" becomes an ordinal in
    // the adessive; the second is 14 and stays a nominative before "osa".
    for (int i = 0; i < 10000; ++i) roman += i % 2 ? "XIV osa, " : "MMMCMXCIX aastal. ";
    const std::string romanOut = normalized(roman);
    EXPECT_EQ(count(romanOut, L9("neljateistkümnes osa")), 5000u);
    EXPECT_EQ(count(romanOut, L9("kolme tuhande üheksasaja üheksakümne üheksandal aastal")), 5000u);
    // Keeps the growth of the output linear: about 135000 bytes go in, and at most 16 times as
    // many may come out.
    EXPECT_LE(romanOut.size(), 16 * roman.size());
    // The two phrases together are 27 bytes, which does not divide 4096. The ends of full blocks
    // therefore fall at shifting places, inside numerals, inside words and between them.
    EXPECT_EQ(normalizedInBlocks(roman, 4096), romanOut);
    std::string endings;
    // Each item is 5 bytes, so this is half a megabyte of endings. Counting exactly 100000
    // readings shows that none is dropped or left as a digit however long the text gets.
    for (int i = 0; i < 100000; ++i) endings += "7-le ";
    const std::string endingsOut = normalized(endings);
    EXPECT_EQ(count(endingsOut, "seitsmele"), 100000u);
    EXPECT_EQ(normalizedInBlocks(endings, 8000), endingsOut);
    // Without spaces the endings run into one word, which is still read on.
    std::string glued;
    for (int i = 0; i < 20000; ++i) glued += "7-le";
    // No particular reading is fixed for such a run. What counts is that no digit is left in it
    // and, below, that blocks give the same result. The items are 4 bytes long, so a block of 8000
    // can end right after an "-le" whose word goes on in the next one.
    const std::string gluedOut = normalized(glued);
    EXPECT_EQ(std::count_if(gluedOut.begin(), gluedOut.end(), [](char c) { return c >= '0' && c <= '9'; }), 0);
    EXPECT_EQ(normalizedInBlocks(glued, 8000), gluedOut);
}

TEST(NormalizeText, BadInputIsBoundedAndKeepsEveryDigit) {
    // Texts that start like a number, date, sum or mark and then break its form or run very long.
    // The mark of thirty ones differs from the short "#M#a1#" that passes unchanged above: none of
    // its digits may appear in the output. In the last row "\2405" is a byte followed by the digit
    // 5, since an octal escape takes at most three digits.
    const std::string bad[] = {
        std::string(10000, '7'),
        "1,2,3,4",
        "--5",
        "5%%%",
        "\244\244\244",
        "jne",
        "Dr.",
        "12.",
        "1.2.3.4.5.",
        "#M#" + std::string(30, '1') + "# x",
        std::string(5000, '-') + "5",
        std::string(3000, ',') + std::string(3000, '1'),
        "1 000 000 000 000 000",
        "99:99 31.13.2014 0.0.0 00:00",
        "\377\376\351\240\2405\240\240",
    };
    for (const std::string& t : bad) {
        const std::string out = normalized(t);
        // The 64 leaves room for very short texts, where a few bytes may become several words:
        // "12." is allowed 3 * 16 + 64 = 112 bytes. Long texts are held by the factor; 10000
        // sevens read one by one need about 70000 bytes of the 160064 allowed. The message shows
        // just the first 40 bytes, as some texts have thousands.
        EXPECT_LE(out.size(), 16 * t.size() + 64) << t.substr(0, 40);
        EXPECT_EQ(normalizedInBlocks(t, 7), out) << t.substr(0, 40);
        // Every digit is read: none is left over for the scanner.
        EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return c >= '0' && c <= '9'; }), 0)
            << t.substr(0, 40);
    }
    // Items too long to wait for are read on as they began.
    // (Blocks of 1000 bytes cut the item after 5000: "123" and "nt" are left.)
    for (const std::string& t : {std::string(5000, '7') + "123", std::string(5000, 'a') + "nt"})
        for (int size : {7, 64, 1000}) EXPECT_EQ(normalizedInBlocks(t, size), normalized(t)) << size;
    // A run this long is no number with a value, so each digit is read by itself. The search steps
    // on by 6, the length of "seitse", and has to find one word for each of the 10000 digits.
    const std::string digits = normalized(std::string(10000, '7'));
    size_t words = 0;
    for (size_t p = 0; (p = digits.find("seitse", p)) != std::string::npos; p += 6) ++words;
    EXPECT_EQ(words, 10000u);
}

// Sends such texts through the whole request and asks for no more than that it comes back with at
// least one token. The exact readings are left to the tests of the normalizer itself. The last
// text has no sentence end, so the end of the input has to close it.
TEST_F(Normalize, BadInputThroughTheScanner) {
    const std::string bad[] = {std::string(1500, '9') + ".", "1,2,3,4.", "--5.", "5%%%.", "\244\244\244.", "nr"};
    for (const std::string& t : bad) {
        EXPECT_FALSE(tokensOf(t, true).empty()) << t.substr(0, 40);
    }
}

// Every byte sequence is valid input, and what it reads does not depend on
// where the blocks end.
TEST(NormalizeText, RandomBytesReadTheSameInAnyBlocks) {
    // A fixed start makes each run produce the same texts, so a failing round can be repeated. The
    // sequence runs on from round to round, so reaching a given round means running the ones
    // before it.
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        // The product wraps at 32 bits, which is well defined for an unsigned type. The upper 16
        // bits are used because the lower bits of such a generator repeat after short periods; the
        // result lies between 0 and 65535.
        return seed >> 16;
    };
    // Characters the readings look for, so that random strings often form the start of an item.
    // About one byte in eight is drawn from all 256 values instead. The pick uses the array's size
    // less one, so the closing zero of the literal does not count as a member.
    const char alphabet[] = "0123456789 ,.:-+%#M\244\240\242\260\327/@&=kgmjnetuDrsC\351xy\n";
    for (int round = 0; round < 200; ++round) {
        std::string t;
        // From 1 to 300 bytes, so the text is not empty.
        const size_t n = 1 + next() % 300;
        for (size_t i = 0; i < n; ++i)
            t += (next() % 8 == 0) ? static_cast<char>(next() % 256) : alphabet[next() % (sizeof alphabet - 1)];
        const std::string whole = normalized(t);
        EXPECT_LE(whole.size(), 16 * t.size() + 64);
        // Block sizes run from 1 to 17. The size is drawn after the text, so it too is part of the
        // repeatable sequence.
        EXPECT_EQ(normalizedInBlocks(t, 1 + static_cast<int>(next() % 17)), whole) << "round " << round;
    }
}

// The same for text made of what the readings of capitals, endings and
// lines of one character look at.
TEST(NormalizeText, RandomReadingsReadTheSameInAnyBlocks) {
    uint32_t seed = 777;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // The pieces are joined without separators, so "7", "-" and "le" in a row make an ending,
    // while "XIV" next to "osa" makes one word unless a " " comes between. Adding or removing a
    // piece changes what each draw picks, and with it the texts of all rounds.
    const char* const pieces[] = {
        "7", "-", "le",  "nda",      "tel",     " ",      "\n",     "I",     "XIV", "ETV", "TV",
        "a", "B", "osa", "aasta",    "jooksul", "km",     "%",      "$",     "/",   "3",   "2031-03-09",
        ".", ",", "tn",  "versioon", "helista", "Peeter", "\344RA", "m\262", "#M#", "#",   "s",
        "e", "Google", "'", "is", "kWh", "53", "4567", "?", "http://a.ee/", "=", "u", "A5", "kongress", "X", "\n \n"};
    for (int round = 0; round < 300; ++round) {
        std::string t;
        // From 1 to 40 pieces: short enough to print the whole text on failure, long enough for
        // several readings to meet. The blocks of at most 9 bytes used below cut most texts in
        // many places.
        const size_t n = 1 + next() % 40;
        for (size_t i = 0; i < n; ++i) t += pieces[next() % (sizeof pieces / sizeof *pieces)];
        const std::string whole = normalized(t);
        EXPECT_LE(whole.size(), 16 * t.size() + 64);
        EXPECT_EQ(normalizedInBlocks(t, 1 + static_cast<int>(next() % 9)), whole) << "round " << round << ": " << t;
    }
}

// A number with its cardinal and ordinal in the nominative and its ordinal in the adessive
// singular, the form used in dates such as "12. mail". The words are in UTF-8.
struct Spelled {
    uint64_t n;
    const char* cardinal;
    const char* ordinal;
    const char* adessive;
};

// The rows follow the places where the spelling changes form: zero, the units with irregular
// ordinals, the teens, the round tens and hundreds, and the large powers. In a compound ordinal
// just the last word is an ordinal and those before it are genitives: 2014 is "kaks tuhat
// neliteist" but "kahe tuhande neljateistkümnes".
TEST(NumberSpeller, CardinalsAndOrdinals) {
    const Spelled cases[] = {
        {0, "null", "nullis", "nullindal"},
        {1, "üks", "esimene", "esimesel"},
        {2, "kaks", "teine", "teisel"},
        {3, "kolm", "kolmas", "kolmandal"},
        {10, "kümme", "kümnes", "kümnendal"},
        {11, "üksteist", "üheteistkümnes", "üheteistkümnendal"},
        {19, "üheksateist", "üheksateistkümnes", "üheksateistkümnendal"},
        {20, "kakskümmend", "kahekümnes", "kahekümnendal"},
        {21, "kakskümmend üks", "kahekümne esimene", "kahekümne esimesel"},
        {100, "sada", "sajas", "sajandal"},
        {105, "sada viis", "saja viies", "saja viiendal"},
        {200, "kakssada", "kahesajas", "kahesajandal"},
        {1000, "tuhat", "tuhandes", "tuhandendal"},
        {2014, "kaks tuhat neliteist", "kahe tuhande neljateistkümnes", "kahe tuhande neljateistkümnendal"},
        {1000000, "miljon", "miljones", "miljonendal"},
        {2500000, "kaks miljonit viissada tuhat", "kahe miljoni viiesaja tuhandes",
         "kahe miljoni viiesaja tuhandendal"},
        {3000000000ULL, "kolm miljardit", "kolme miljardes", "kolme miljardendal"},
    };
    for (const Spelled& c : cases) {
        // New strings for each row, so no reading can be mixed with one from the row before.
        std::string card, ord, ade;
        NumberSpeller::cardinal(c.n, card);
        NumberSpeller::ordinal(c.n, ord);
        // The form with a case and a plural flag; the call above it, without them, gives the
        // nominative singular.
        NumberSpeller::ordinal(c.n, NumberSpeller::Ade, false, ade);
        EXPECT_EQ(card, L9(c.cardinal)) << c.n;
        EXPECT_EQ(ord, L9(c.ordinal)) << c.n;
        EXPECT_EQ(ade, L9(c.adessive)) << c.n;
    }
}

// One number in one case, singular or plural, with both its cardinal and its ordinal. Case values
// are printed as numbers in a failure message, in the order of NumberSpeller's enumeration.
struct Declined {
    uint64_t n;
    NumberSpeller::Case c;
    bool plural;
    const char* cardinal;
    const char* ordinal;
};

TEST(NumberSpeller, EveryCaseSingularAndPlural) {
    using N = NumberSpeller;
    // Compound cardinals follow two patterns. In most cases each part takes the ending, as in 120
    // in the elative, "sajast kahekümnest"; in the terminative and comitative the parts before the
    // last stay genitive, as in "saja kahekümneni" and "kahekümne viiega". Ordinals decline the
    // last word alone: 2000 in the allative is "kahele tuhandele" as a cardinal but "kahe
    // tuhandendale" as an ordinal.
    const Declined cases[] = {
        {7, N::Gen, false, "seitsme", "seitsmenda"},
        {7, N::Par, false, "seitset", "seitsmendat"},
        {7, N::Ill, false, "seitsmesse", "seitsmendasse"},
        {4, N::Ine, false, "neljas", "neljandas"},
        {4, N::Ela, false, "neljast", "neljandast"},
        {10, N::All, false, "kümnele", "kümnendale"},
        {30, N::Ade, false, "kolmekümnel", "kolmekümnendal"},
        {5, N::Abl, false, "viielt", "viiendalt"},
        {2, N::Tra, false, "kaheks", "teiseks"},
        {9, N::Ter, false, "üheksani", "üheksandani"},
        {1, N::Ess, false, "ühena", "esimesena"},
        {100, N::Abe, false, "sajata", "sajandata"},
        {6, N::Com, false, "kuuega", "kuuendaga"},
        {25, N::All, false, "kahekümnele viiele", "kahekümne viiendale"},
        {25, N::Com, false, "kahekümne viiega", "kahekümne viiendaga"},
        {120, N::Ela, false, "sajast kahekümnest", "saja kahekümnendast"},
        {120, N::Ter, false, "saja kahekümneni", "saja kahekümnendani"},
        {11, N::Par, false, "ühtteist", "üheteistkümnendat"},
        {21, N::Par, false, "kahtkümmend üht", "kahekümne esimest"},
        {2000, N::All, false, "kahele tuhandele", "kahe tuhandendale"},
        {2000, N::Com, false, "kahe tuhandega", "kahe tuhandendaga"},
        {3000000, N::Gen, false, "kolme miljoni", "kolme miljonenda"},
        {3, N::Nom, true, "kolmed", "kolmandad"},
        {3, N::Gen, true, "kolmede", "kolmandate"},
        {3, N::Par, true, "kolmesid", "kolmandaid"},
        {2, N::Ade, true, "kahtedel", "teistel"},
        {1980, N::Nom, true, "tuhanded üheksasajad kaheksakümned", "tuhande üheksasaja kaheksakümnendad"},
    };
    for (const Declined& c : cases) {
        std::string card, ord;
        NumberSpeller::cardinal(c.n, c.c, c.plural, card);
        NumberSpeller::ordinal(c.n, c.c, c.plural, ord);
        EXPECT_EQ(card, L9(c.cardinal)) << c.n << " case " << c.c << (c.plural ? " plural" : "");
        EXPECT_EQ(ord, L9(c.ordinal)) << c.n << " case " << c.c << (c.plural ? " plural" : "");
    }
    // The flag chooses the form used after a numerator above one, which adds "ku": "üks kolmandik"
    // but "kaks kolmandikku". The expected words are plain ASCII, so they need no conversion to
    // Latin-9.
    const std::pair<uint64_t, const char*> fractions[] = {{3, "kolmandik"}, {8, "kaheksandik"}, {100, "sajandik"}};
    for (const auto& f : fractions) {
        std::string one, many;
        EXPECT_TRUE(NumberSpeller::fraction(f.first, false, one));
        EXPECT_TRUE(NumberSpeller::fraction(f.first, true, many));
        EXPECT_EQ(one, f.second);
        EXPECT_EQ(many, std::string(f.second) + "ku");
    }
    // Both calls share one string, so its being empty at the end shows that a refused denominator
    // writes nothing. A caller has to look at the returned value before using the text.
    std::string none;
    EXPECT_FALSE(NumberSpeller::fraction(21, false, none));
    EXPECT_FALSE(NumberSpeller::fraction(1, false, none));
    EXPECT_TRUE(none.empty());
}

// Every value has a reading of single-spaced words, and no reading is read
// for two values: the parts are the place values.
TEST(NumberSpeller, ReadingsAreWellFormedAndDistinct) {
    std::vector<std::string> seen;
    // Values up to 2199 take in all units, teens, tens and hundreds, and two steps into the
    // thousands, which covers the joints between the parts of a number.
    for (uint64_t n = 0; n < 2200; ++n) {
        std::string w;
        NumberSpeller::cardinal(n, w);
        // An ASSERT, because front() and back() below are undefined on an empty string.
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w.find("  "), std::string::npos) << n;
        EXPECT_NE(w.front(), ' ');
        EXPECT_NE(w.back(), ' ');
        seen.push_back(w);
    }
    // Sorting brings equal readings next to each other, so one pass over neighbours finds any
    // duplicate among the 2200 without comparing all pairs.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    std::string big;
    // The first value above the limit gives no words at all, rather than a wrong or shortened
    // reading, so a caller can tell from the empty string that the number has to be read in some
    // other way.
    NumberSpeller::cardinal(NumberSpeller::MAX + 1, big);
    EXPECT_TRUE(big.empty());
}

}  // namespace
