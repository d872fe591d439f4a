#!/usr/bin/env python3
"""How long the speech-dispatcher module takes to answer one long line,
against eSpeak NG's module, in one run: a command line of N MiB (no command
of the protocol) is sent and the time to its reply is taken.  Linear reading
shows as a steady MiB/s from size to size; a reader that searched the whole
line again after each block would slow down in proportion to the size.
Past its limit (4 MiB) sd_etts reads the line to its end and refuses it.

usage: bench_sdline.py SD_ETTS DEMO_DATA [SD_ETTS_TO_COMPARE]
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import sd_client  # noqa: E402

SD_ETTS, DATA = sys.argv[1:3]
OTHER = sys.argv[3] if len(sys.argv) > 3 else None
ESPEAK = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
ESPEAK_CONF = "/etc/speech-dispatcher/modules/espeak-ng.conf"
SIZES_MIB = [1, 2, 4, 8, 16, 32]


def start(argv, log):
    m = sd_client.Module(argv, log)
    m.send("INIT")
    while not m.reply().startswith("299 "):
        pass
    return m


def answer_seconds(m, mib):
    line = b"a" * (mib << 20) + b"\n"
    at = time.perf_counter()
    m.proc.stdin.write(line)
    m.proc.stdin.flush()
    reply = m.reply(timeout=600)
    took = time.perf_counter() - at
    return took, reply


def main():
    with tempfile.TemporaryDirectory() as tmp:
        conf = os.path.join(tmp, "etts.conf")
        with open(conf, "w") as f:
            f.write('EttsDataDir "%s"\n' % DATA)
        modules = [("sd_etts", [SD_ETTS, conf])]
        if OTHER:
            modules.append(("sd_etts (compared)", [OTHER, conf]))
        if os.path.exists(ESPEAK):
            modules.append(("sd_espeak-ng", [ESPEAK, ESPEAK_CONF]))
        print("%-20s %8s %10s %10s  %s" % ("module", "MiB", "ms", "MiB/s", "reply"))
        for name, argv in modules:
            m = start(argv, os.path.join(tmp, name.split()[0] + ".log"))
            for mib in SIZES_MIB:
                took, reply = answer_seconds(m, mib)
                print("%-20s %8d %10.1f %10.0f  %s" % (name, mib, took * 1000, mib / took, reply))
            m.send("QUIT")
            m.reply()
            m.close()


if __name__ == "__main__":
    main()
