#!/usr/bin/env python3
"""Writes the C++ tables of UnicodeNames: Estonian speech names, letters, marks.

Reads the type="tts" annotations of the CLDR files given (annotations/et.xml
first, then annotationsDerived/et.xml) and writes sorted arrays that the
library searches as they are: nothing is parsed or built when it loads.

Names are lower-cased and brought to ISO-8859-15, the front end's text: a
character Latin-9 lacks is transliterated, and a name that still cannot be
written fails the build, so that it gets an entry in OVERRIDES below.

The letters are those outside Latin-9 that are a Latin-9 letter with a
diacritic Latin-9 lacks (č is c, ǘ is ü), from Python's Unicode database:
they are read as that letter rather than lost.  The marks are the combining
marks and format characters (categories Mn, Mc, Me, Cf): part of the
character before them, without a sound of their own.

usage: cldr_names.py OUTPUT annotations/et.xml annotationsDerived/et.xml
"""

import sys
import unicodedata
import xml.etree.ElementTree as ET

# Our own names, for the few CLDR names that read badly aloud (or that CLDR
# does not give at all).  Keyed by the character sequence without U+FE0F, as
# CLDR keys them; the value is the name as it is to be spoken.
OVERRIDES = {
    # "sidekriips-miinus": the hyphen-minus is read as one mark, not two.
    "-": "sidekriips",
    # "kirjutusmasina stiilis ülakoma" (typewriter apostrophe) is a mouthful.
    "'": "ülakoma",
    # CLDR names the guillemets as arrows ("topeltnool vasakule").
    "\u00ab": "vasak nurkjutumärk",
    "\u00bb": "parem nurkjutumärk",
    # Not named by CLDR in Estonian.
    '"': "jutumärk",
    "(": "algussulg",
    # "nool ON!" and "nupp UP!": an exclamation mark inside a sentence ends it.
    "\U0001F51B": "nool on",
    "\U0001F199": "nupp up",
    # "klahv: #" and "klahv: *" would hand the symbol itself to the reader.
    "#\u20e3": "klahv: trellimärk",
    "*\u20e3": "klahv: tärn",
}

# Characters of CLDR names that Latin-9 lacks, and what they become.
TRANSLITERATION = {
    "\u2019": "'",
    "\u2018": "'",
    "\u201c": '"',
    "\u201d": '"',
    "\u2013": "-",
    "\u2014": "-",
}


# Letters with a stroke or without a dot have no canonical decomposition;
# they are read as the letter they are drawn from.
STROKED = {"\u0141": "L", "\u0142": "l", "\u0110": "D", "\u0111": "d", "\u0126": "H", "\u0127": "h",
           "\u0131": "i", "\u0166": "T", "\u0167": "t", "\u0180": "b", "\u0197": "I", "\u0268": "i"}


def encodable(s):
    try:
        s.encode("iso8859-15")
        return True
    except UnicodeEncodeError:
        return False


def base_letters():
    """(code point, Latin-9 byte) of every letter outside Latin-9 that is a Latin-9 letter with more marks."""
    letters = {ord(k): v for k, v in STROKED.items()}
    for cp in range(0x100, 0x30000):
        ch = chr(cp)
        if cp in letters or not unicodedata.category(ch).startswith("L") or encodable(ch):
            continue
        # Marks are left off from the last, so that ǘ keeps its diaeresis.
        d = unicodedata.normalize("NFD", ch)
        while len(d) > 1 and unicodedata.combining(d[-1]):
            d = d[:-1]
            c = unicodedata.normalize("NFC", d)
            if len(c) == 1 and encodable(c):
                letters[cp] = c
                break
    return sorted((cp, c.encode("iso8859-15")[0]) for cp, c in letters.items())


def mark_ranges():
    """[first, last] code point ranges of the combining marks and format characters (joiners, selectors, tags)."""
    ranges = []
    for cp in range(0x300, 0x110000):
        if unicodedata.category(chr(cp)) not in ("Mn", "Mc", "Me", "Cf"):
            continue
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return ranges


def latin9(cp, name):
    out = []
    for ch in name.lower():
        ch = TRANSLITERATION.get(ch, ch)
        try:
            ch.encode("iso8859-15")
        except UnicodeEncodeError:
            # A letter with a diacritic Latin-9 lacks: its base letter.
            base = "".join(c for c in unicodedata.normalize("NFKD", ch) if not unicodedata.combining(c))
            try:
                base.encode("iso8859-15")
            except UnicodeEncodeError:
                sys.exit("cldr_names.py: the name of %s (%r) cannot be written in ISO-8859-15; "
                         "give it an entry in OVERRIDES" % (" ".join("U+%04X" % ord(c) for c in cp), name))
            ch = base
        out.append(ch)
    spoken = "".join(out)
    if any(mark in spoken for mark in ".!?"):
        sys.exit("cldr_names.py: the name of %s (%r) would end the sentence it stands in; "
                 "give it an entry in OVERRIDES" % (" ".join("U+%04X" % ord(c) for c in cp), name))
    return spoken.encode("iso8859-15")


def c_string(b):
    # Octal escapes of three digits, so no following digit can extend one.
    return "".join(chr(c) if 0x20 <= c < 0x7F and c not in (0x22, 0x5C, 0x3F) else "\\%03o" % c for c in b)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    names = {}
    for path in sys.argv[2:]:
        for a in ET.parse(path).getroot().iter("annotation"):
            if a.get("type") != "tts" or not a.text:
                continue
            cp = a.get("cp").replace("\ufe0f", "")
            # The first file wins: derived names only fill what it lacks.
            names.setdefault(cp, a.text.strip())
    names.update(OVERRIDES)
    entries = sorted((tuple(ord(c) for c in cp), latin9(cp, name)) for cp, name in names.items() if cp)
    keys, key_at, name_at = [], [], []
    pool = bytearray()
    for key, name in entries:
        key_at.append(len(keys))
        keys.extend(key)
        name_at.append(len(pool))
        pool += name + b"\0"
    max_len = max(len(k) for k, _ in entries)
    if len(entries) >= 65536:
        sys.exit("cldr_names.py: more names than the 16-bit entry index holds")
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("// Generated by cmake/cldr_names.py from the Unicode CLDR annotations; do not edit.\n")
        out.write("// %d names, sorted by their code points.\n\n" % len(entries))
        out.write("const size_t NAME_COUNT = %d;\n" % len(entries))
        out.write("const size_t MAX_SEQUENCE = %d;\n\n" % max_len)
        out.write("const char32_t KEY_POOL[] = {\n")
        for i in range(0, len(keys), 12):
            out.write("    " + ", ".join("0x%X" % k for k in keys[i:i + 12]) + ",\n")
        out.write("};\n\n")
        out.write("const Entry ENTRIES[] = {\n")
        for (key, _), k, n in zip(entries, key_at, name_at):
            out.write("    {%d, %d, %d},\n" % (k, len(key), n))
        out.write("};\n\n")
        # Where the entries of each first code point begin: the first step of
        # a search is one look into a short array of code points.
        firsts = []
        for i, (key, _) in enumerate(entries):
            if not firsts or firsts[-1][0] != key[0]:
                firsts.append((key[0], i))
        out.write("const size_t FIRST_COUNT = %d;\n" % len(firsts))
        out.write("const char32_t FIRST_CP[] = {\n")
        for i in range(0, len(firsts), 12):
            out.write("    " + ", ".join("0x%X" % f[0] for f in firsts[i:i + 12]) + ",\n")
        out.write("};\n\n")
        out.write("const uint16_t FIRST_ENTRY[] = {  // one more: the end of the last\n")
        at = [f[1] for f in firsts] + [len(entries)]
        for i in range(0, len(at), 12):
            out.write("    " + ", ".join("%d" % a for a in at[i:i + 12]) + ",\n")
        out.write("};\n\n")
        letters = base_letters()
        out.write("const size_t LETTER_COUNT = %d;\n" % len(letters))
        out.write("const char32_t LETTER_CP[] = {\n")
        for i in range(0, len(letters), 12):
            out.write("    " + ", ".join("0x%X" % l[0] for l in letters[i:i + 12]) + ",\n")
        out.write("};\n\n")
        out.write("const unsigned char LETTER_BYTE[] = {\n")
        for i in range(0, len(letters), 12):
            out.write("    " + ", ".join("0x%X" % l[1] for l in letters[i:i + 12]) + ",\n")
        out.write("};\n\n")
        marks = mark_ranges()
        out.write("const size_t MARK_COUNT = %d;\n" % len(marks))
        out.write("const char32_t MARK_LAST[] = {  // sorted ranges, by their last code points\n")
        for i in range(0, len(marks), 12):
            out.write("    " + ", ".join("0x%X" % m[1] for m in marks[i:i + 12]) + ",\n")
        out.write("};\n\n")
        out.write("const char32_t MARK_FIRST[] = {\n")
        for i in range(0, len(marks), 12):
            out.write("    " + ", ".join("0x%X" % m[0] for m in marks[i:i + 12]) + ",\n")
        out.write("};\n\n")
        out.write("const char NAME_POOL[] =\n")
        line = bytearray()
        for b in pool:
            line.append(b)
            if len(line) >= 60 and b == 0:
                out.write('    "%s"\n' % c_string(line))
                line = bytearray()
        if line:
            out.write('    "%s"\n' % c_string(line))
        out.write("    ;\n")


if __name__ == "__main__":
    main()
