/*
 * Passes every block to one reader that lives across calls, so blocks must come in text order.
 */
#include "ibPunctuation.h"

ibPunctuation::ibPunctuation(InBuffer& in, PunctuationReader::Marks marks) : ibFilter(in), reader(marks) {}

void ibPunctuation::onKeepSpans() {
    reader.setSpans(&spans);
}

void ibPunctuation::filter(const char* b, const char* e, bool final, std::string& out) {
    if (final)
        reader.finish(out);
    else
        reader.read(b, e, out);
}
