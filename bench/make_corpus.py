#!/usr/bin/env python3
"""Builds corpus_et.txt, the Estonian text the front-end benchmarks and the
label golden test read, from the Estonian message catalogs of the machine:

    python3 bench/make_corpus.py /usr/share/locale/et/LC_MESSAGES/*.mo > bench/corpus_et.txt

Each translated message is unescaped, stripped of format directives, markup
and digits, and kept only when it reads as prose.  Sentences stay well under
the scanner's sentence-length limit, so that limit never changes how this
text is cut.  The result is Latin-9 (letters outside it are dropped), one
message per line, in catalog order, duplicates removed."""
import re
import subprocess
import sys

DIRECTIVE = re.compile(r"%(\d+\$)?[-+ #0']*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|L|q|j|z|t)?[a-zA-Z%]")
MARKUP = re.compile(r"<[^>]*>|&[a-z]+;|\{[^}]*\}|\$\{?\w+\}?|`[^`']*'|\[[^\]]*\]")
TOKEN = re.compile(r"[^\W\d_]+|[^\w\s]", re.UNICODE)
MAX_TOKENS = 50  # per sentence; the scanner's limit is far above


def unescape(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            n = s[i + 1]
            out.append({"n": " ", "t": " ", '"': '"', "\\": "\\"}.get(n, " "))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def messages(po):
    cur = None
    for line in po.split("\n"):
        m = re.match(r'msgstr(\[\d+\])? "(.*)"$', line)
        if m:
            if cur is not None:
                yield "".join(cur)
            cur = [m.group(2)]
        elif line.startswith('"') and cur is not None:
            cur.append(line[1:-1])
        else:
            if cur is not None:
                yield "".join(cur)
            cur = None
    if cur is not None:
        yield "".join(cur)


def clean(msg):
    if "Content-Type:" in msg:
        return None  # the catalog's header, not a message
    s = unescape(msg)
    s = DIRECTIVE.sub(" ", s)
    s = MARKUP.sub(" ", s)
    s = re.sub(r"\S*[/=_@]\S*", " ", s)  # paths, options, addresses
    s = re.sub(r"\d", " ", s)
    s = re.sub(r"--?\w[\w-]*", " ", s)
    s = s.encode("iso-8859-15", "ignore").decode("iso-8859-15")
    s = re.sub(r"[^\w\s.,:;!?()'\"-]", " ", s)
    s = re.sub(r"\s+", " ", s).strip()
    letters = sum(ch.isalpha() for ch in s)
    if letters < 8 or letters < 0.6 * len(s) or len(s.split()) < 2:
        return None
    return " ".join(bounded(part) for part in re.findall(r"[^.!?]+[.!?]*", s))


def bounded(sentence):
    """A sentence longer than MAX_TOKENS gets a "." after every MAX_TOKENS-th
    word, so no cut it meets depends on the scanner's limit."""
    words, out, n = sentence.split(), [], 0
    for w in words:
        n += len(TOKEN.findall(w))
        if n > MAX_TOKENS and out and not out[-1].endswith("."):
            out[-1] += "."
            n = len(TOKEN.findall(w))
        out.append(w)
    return " ".join(out).strip()


def name(msg):
    """A short message of letters only (a language or country name), or None."""
    s = re.sub(r"\s+", " ", unescape(msg)).strip()
    s = s.encode("iso-8859-15", "ignore").decode("iso-8859-15")
    return s if s and len(s.split()) <= 3 and all(ch.isalpha() or ch in " -" for ch in s) else None


def main():
    seen, out, names = set(), [], []
    for mo in sys.argv[1:]:
        po = subprocess.run(["msgunfmt", mo], capture_output=True).stdout.decode("utf-8", "replace")
        for msg in messages(po):
            s = clean(msg) or name(msg)
            if not s or s in seen:
                continue
            seen.add(s)
            if s == name(msg):
                # Names become lists of ten, read as one sentence.
                names.append(s)
                if len(names) == 10:
                    out.append(", ".join(names) + ".")
                    names = []
            else:
                # Every line ends a sentence, so no sentence runs across lines.
                out.append(s if s[-1] in ".!?" else s + ".")
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("iso-8859-15"))


main()
