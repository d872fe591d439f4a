#ifndef DATETIMEREADER_H
#define DATETIMEREADER_H

#include "NormContext.h"

// Dates and clock times: 12.05.2014, 12.05., ISO 2031-03-09 as an ordinal
// day, the month's name and the year; 10:30, 9:05, 18:00 and, after "kell",
// 10.30.
class DateTimeReader {
public:
    /* DateTimeReader: reads with cx (not owned) */
    explicit DateTimeReader(NormContext& cx) : cx(cx) {}

    /* read: the date or clock time at p into the scratch words; its end, or null when the number is neither */
    const char* read(const char* p);

private:
    NormContext& cx;
};

#endif
