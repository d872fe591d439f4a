#ifndef IBPUNCTUATION_H
#define IBPUNCTUATION_H

#include <string>

#include "PunctuationReader.h"
#include "ibFilter.h"

// Any source, its punctuation read aloud: wraps another input source (the
// normalizing one) and hands the scanner its text with the name of every
// mark of a set said before the mark (PunctuationReader).
class ibPunctuation : public ibFilter {
public:
    /* ibPunctuation: reads from inner (not owned, must outlive this source), naming the marks of marks */
    ibPunctuation(InBuffer& inner, PunctuationReader::Marks marks);

protected:
    /* filter: the block read by the reader */
    void filter(const char* b, const char* e, bool final, std::string& out) override;
    /* onKeepSpans: the reader feeds the spans */
    void onKeepSpans() override;

private:
    PunctuationReader reader;
};

#endif
