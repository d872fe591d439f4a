#include "PrtDot.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "EttsLog.h"
#include "ExtProgram.h"
#include "Phoneme.h"
#include "Phrase.h"
#include "Syllable.h"
#include "Token.h"
#include "Utterance.h"
#include "Word.h"

namespace {

// Node texts come from the input; inside a DOT quoted string a '"' would end
// the label and a '\' would start an escape, so both are escaped.
std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string nodeId(const char* tag, const TreeElm* e) {
    std::ostringstream os;
    os << '"' << tag << static_cast<const void*>(e) << '"';
    return os.str();
}

// A program that cannot be started (not installed, not on PATH) is reported
// once per attempt; its own failures are its business.  The shell's 127
// means the same for a spawn that reports exec failures through the child.
void runReporting(const std::vector<std::string>& argv) {
    const int rc = ExtProgram::run(argv);
    if (rc < 0 || rc == 127) EttsLog::format("PrtDot: cannot run %s", argv[0].c_str());
}

}  // namespace

PrtDot::PrtDot(const std::string& outDir) {
    outPathFolder = outDir;
    toFile = true;
}

PrtDot::~PrtDot() {
    PrtDot::doCloseFile();
}

void PrtDot::doOpenFile(Utterance*) {
    doCloseFile();
    filename = "lab" + std::to_string(num) + ".dot";
    ++num;
    if (!openOutput(outPathFolder + filename)) return;
    write(
        "digraph token {\n"
        "node [ shape = box ];\n"
        "lvl1 [ label = \"Lausung\" ];\n"
        "lvl2 [ label = \"Fraas\" ];\n"
        "lvl3 [ label = \"Token\" ];\n"
        "lvl4 [ label = \"S\xF5na\" ];\n"
        "lvl5 [ label = \"Silp\" ];\n"
        "lvl6 [ label = \"Foneem\" ];\n"
        "lvl1 -> lvl2 -> lvl3 -> lvl4 -> lvl5 -> lvl6;\n");
}

void PrtDot::doCloseFile() {
    if (!isOpen()) return;
    write("}\n", 2);
    closeOutput();
    render(outPathFolder + filename);
}

void PrtDot::render(const std::string& path) {
    runReporting({"iconv", "-f", "ISO8859-15", "-t", "UTF-8", "-o", path, path});
    runReporting({"dot", "-Tpng", "-Tcmapx", "-O", path});
}

void PrtDot::writeNode(int level, TreeElm* e, const std::string& extra) {
    static const char* const kTags[] = {"UTT", "PHR", "TOK", "WRD", "SLP", "PHN"};
    if (!isOpen()) return;
    write(nodeId(kTags[level], e) + " [ label = \"" + escaped(e->toString()) + '"' + extra + " ];\n");
    if (level > 0) write(nodeId(kTags[level - 1], e->getParent()) + " -> " + nodeId(kTags[level], e) + " [ ];\n");
}

void PrtDot::doUtterance(Utterance* u) {
    writeNode(0, u);
}

void PrtDot::doPhrase(Phrase* r) {
    writeNode(1, r);
}

void PrtDot::doToken(Token* t) {
    writeNode(2, t);
}

void PrtDot::doWord(Word* w) {
    writeNode(3, w);
}

void PrtDot::doSyllable(Syllable* s) {
    writeNode(4, s);
}

void PrtDot::doPhoneme(Phoneme* p) {
    // The tooltip shows the phoneme's place in its word, from both ends.
    const std::string extra = " shape=doublecircle tooltip=\"" + std::to_string(p->countLevelForNthPaarent(2, &cc)) +
                              " " + std::to_string(p->countLevelForNthPaarentFromEnd(2, &cc)) + "\"";
    writeNode(5, p, extra);
}
