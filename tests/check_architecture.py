#!/usr/bin/env python3
"""Every file ARCHITECTURE.md names exists, and every class it names lives in
jni/hts_engine/ (or in the folder it gives, such as tools/).

A backticked name counts as a file when it holds a "/" or ends in a source
extension; a bare file name is looked for in jni/hts_engine/, as the page
says.  A backticked name in upper camel case (optionally followed by
"::member" or a call) counts as a class: its header must be there.  Words in
upper case (NAME) stand for any name."""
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


def main():
    text = open(os.path.join(ROOT, "ARCHITECTURE.md"), encoding="utf-8").read()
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
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
