#include "PrtMonoLab.h"

#include <utility>

#include "Phoneme.h"
#include "Utterance.h"

namespace {

// The id comes from the input text: a "/" could lead out of the directory
// and a NUL byte would cut the path short, so such sentences get no file.
bool idFitsFileName(const std::string& id)
{
    return id.find('/') == std::string::npos && id.find('\0') == std::string::npos;
}

} // namespace

PrtMonoLab::PrtMonoLab() = default;

PrtMonoLab::~PrtMonoLab() = default;

void PrtMonoLab::doOpenFile(Utterance* u)
{
    doCloseFile();
    if (!toFile)
        return;
    const std::string id = u->igetUttID();
    if (!idFitsFileName(id))
        return;
    labPtf.open(outPathFolder + id + ".m" + ".lab", std::ios::out | std::ios::trunc | std::ios::binary);
    if (labPtf.is_open())
        labPtf.clear();
}

void PrtMonoLab::doCloseFile()
{
    if (labPtf.is_open())
        labPtf.close();
}

void PrtMonoLab::doUtterance(Utterance*) {}

void PrtMonoLab::doPhrase(Phrase*) {}

void PrtMonoLab::doToken(Token*) {}

void PrtMonoLab::doWord(Word*) {}

void PrtMonoLab::doSyllable(Syllable*) {}

void PrtMonoLab::doPhoneme(Phoneme* p)
{
    labTextP = p->igetCurrentPhoneme();
    printLine();
}

void PrtMonoLab::setOutPath(std::string path)
{
    outPathFolder = std::move(path);
    setPrintToFile(true);
}

void PrtMonoLab::setPrintUttToFile(bool on)
{
    printUttToFile = on;
}

void PrtMonoLab::setPrintToFile(bool on)
{
    toFile = on;
    if (!on)
        doCloseFile();
}

void PrtMonoLab::printLine()
{
    if (toFile && labPtf.is_open())
        labPtf << labTextP << '\n';
}
