#!/usr/bin/env python3
"""Every file ARCHITECTURE.md names exists, and every class it names lives in
jni/hts_engine/ (or in the folder it gives, such as tools/); the layer
diagram's arrows agree with the includes.

A backticked name counts as a file when it holds a "/" or ends in a source
extension; a bare file name is looked for in jni/hts_engine/, as the page
says.  A backticked name in upper camel case (optionally followed by
"::member" or a call) counts as a class: its header must be there.  Words in
upper case (NAME) stand for any name.

The layer diagram is read as bands: the lines between two lines of arrows
("|", "v", "\\", "/", "_", with a caption after them).  A source whose stem
the diagram names belongs to the band that names it first; those named in
the paragraph after the diagram that begins "Shared by every layer" are used
by every band.  Then:
- no include goes up more than one band: a lower layer does not reach past
  the stage that feeds it (the facade, the entry points);
- every arrow between two bands has an include between them, or a source
  above both that includes both and so wires them together."""
import glob
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SRC = "jni/hts_engine"
EXTENSIONS = (".cpp", ".h", ".c", ".java", ".py", ".sh", ".md", ".gradle", ".map", ".txt")
# Upper camel case words on the page that are no classes: the Java natives,
# functions, the Estonian captions of the debug printers.
NOT_CLASSES = {"LLVMFuzzerTestOneInput", "InitHTS", "SynthHTS", "StopHTS", "ShutdownHTS", "CWanalysisR", "Paarent", "Status", "Talvox",
               "Lausung", "Fraas", "Fraasis", "Silp", "Foneem", "Lause",
               "SynthSegmentsHTS"}


def exists(path):
    pattern = re.sub(r"\b[A-Z]{2,}\b", "*", path)
    full = os.path.join(ROOT, pattern)
    if glob.glob(full) or glob.glob(full.rstrip("/")):
        return True
    # A folder and a stem: tools/etts/PrtPhonemes is tools/etts/PrtPhonemes.cpp and .h.
    return bool(glob.glob(full + ".h") or glob.glob(full + ".cpp"))


ARROWS = re.compile(r"^\s*[|v\\/_][|v\\/_ ]*(\s{2,}\S.*)?$")
INCLUDE = re.compile(r'#include\s+"(?:[^"]*/)?([^"/]+)\.h"')


def sources():
    """Each stem of the core's and the programs' sources, with its files."""
    stems = {}
    for pattern in ("jni/hts_engine/*.h", "jni/hts_engine/*.cpp", "tools/*/*.h", "tools/*/*.cpp"):
        for path in glob.glob(os.path.join(ROOT, pattern)):
            stems.setdefault(os.path.splitext(os.path.basename(path))[0], []).append(path)
    return stems


def bands(text, stems):
    """The band of every stem the diagram names, and the stems shared by every band."""
    block = text.split("## The layers", 1)[1].split("```", 2)[1]
    rows = [[]]
    for line in block.splitlines():
        if not line.strip():
            continue
        if ARROWS.match(line):
            if rows[-1]:
                rows.append([])
            continue
        rows[-1].append(line)
    band = {}
    for i, row in enumerate(r for r in rows if r):
        for word in re.findall(r"[A-Za-z_][A-Za-z0-9_]*", " ".join(row)):
            if word in stems:
                band.setdefault(word, i)
    shared = set()
    m = re.search(r"^Shared by every layer(.*?)\n\n", text, re.S | re.M)
    if m:
        shared = {w for w in re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)(?:\.h)?`", m.group(1)) if w in stems}
    return band, shared


def includes(stems):
    """(stem, included stem) for every include of one of our headers."""
    edges = set()
    for stem, paths in stems.items():
        for path in paths:
            with open(path, encoding="utf-8", errors="replace") as f:
                for header in INCLUDE.findall(f.read()):
                    if header in stems and header != stem:
                        edges.add((stem, header))
    return edges


def layer_faults(band, shared, edges):
    faults = []
    for stem, header in sorted(edges):
        if stem in band and header in band and header not in shared and band[header] < band[stem] - 1:
            faults.append("%s includes %s, %d layers above it" % (stem, header, band[stem] - band[header]))
    for i in range(max(band.values())):
        joined = any((band.get(a), band.get(b)) in ((i, i + 1), (i + 1, i)) for a, b in edges)
        wired = any(band.get(a, i + 2) < i and {band.get(b) for a2, b in edges if a2 == a} >= {i, i + 1}
                    for a, _ in edges)
        if not (joined or wired):
            faults.append("no include joins the arrow from layer %d to layer %d" % (i, i + 1))
    return faults


def check_layers(text):
    stems = sources()
    band, shared = bands(text, stems)
    if len(set(band.values())) < 5:
        return ["the layer diagram names too few sources to check"]
    edges = includes(stems)
    faults = layer_faults(band, shared, edges)
    # The check must see a tree node reaching up into the facade.
    if not layer_faults(band, shared, edges | {("Token", "nivo_tts")}):
        faults.append("a planted include of nivo_tts.h in Token went unseen")
    return faults


def main():
    text = open(os.path.join(ROOT, "ARCHITECTURE.md"), encoding="utf-8").read()
    layers = check_layers(text)
    for fault in layers:
        print("ARCHITECTURE.md layers: " + fault)
    missing = []
    checked = 0
    for name in re.findall(r"`([^`\n]+)`", text):
        name = name.strip()
        if " " in name:
            continue
        if "/" in name or name.endswith(EXTENSIONS):
            checked += 1
            if not (exists(name) or ("/" not in name and exists(os.path.join(SRC, name)))):
                missing.append(name)
            continue
        m = re.match(r"([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*)(::|\(|$)", name)
        if m and m.group(1) not in NOT_CLASSES:
            checked += 1
            if not exists(os.path.join(SRC, m.group(1) + ".h")):
                missing.append(name + " (no " + SRC + "/" + m.group(1) + ".h)")
    for name in missing:
        print("ARCHITECTURE.md names what is not there: " + name)
    if checked == 0:
        print("ARCHITECTURE.md: no names found to check")
        return 1
    return 1 if missing or layers else 0


if __name__ == "__main__":
    sys.exit(main())
