#!/usr/bin/env python3
"""Latency of the speech-dispatcher module against eSpeak NG's, driven the
same way, with the same protocol lines and the same text, in one run:
  first audio  time from the end of a SPEAK command to the first audio message
  stop         time from STOP (sent on the first audio message of a long text) to the STOP event

usage: bench_sdmodule.py SD_ETTS DEMO_DATA [ROUNDS]
"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import sd_client  # noqa: E402

SD_ETTS, DATA = sys.argv[1:3]
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 20
ESPEAK = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
ESPEAK_CONF = "/etc/speech-dispatcher/modules/espeak-ng.conf"

# As the server sends them (recorded from speech-dispatcher 0.11).
SETTINGS = ["SET", "pitch=0", "pitch_range=0", "rate=0", "volume=100", "punctuation_mode=none", "spelling_mode=off",
            "cap_let_recogn=none", "voice=male1", "language=et", "synthesis_voice=NULL", "."]
SENTENCE = "<speak>Tere, maailm! Kuidas läheb?</speak>"
LONG = "<speak>%s</speak>" % " ".join(["See on üks pikk lause, mida loetakse kaua ja katkestatakse."] * 30)


def start(argv, log):
    m = sd_client.Module(argv, log)
    m.send("INIT")
    while not m.reply().startswith("299 "):
        pass
    m.send("AUDIO", "audio_output_method=server", ".")
    m.reply(), m.reply()
    m.send(*SETTINGS)
    m.reply(), m.reply()
    return m


def speak(m, text):
    """Sends SPEAK with text; returns the time it went out."""
    m.send("SPEAK")
    m.reply()
    at = time.perf_counter()
    m.send(text, ".")
    m.reply()  # 200 OK SPEAKING
    return at


def first_audio(m):
    at = speak(m, SENTENCE)
    first = None
    for e in m.until_end():
        if e[0] == "audio" and first is None:
            first = time.perf_counter() - at
    return first


def stop(m):
    speak(m, LONG)
    while m.message()[0] != "audio":
        pass
    at = time.perf_counter()
    m.send("STOP")
    events = m.until_end()
    return time.perf_counter() - at, events[-1][1]


def measure(name, argv, log):
    m = start(argv, log)
    first_audio(m)  # warm up: caches, pages, the voice's first use
    firsts = [first_audio(m) for _ in range(ROUNDS)]
    stops = [stop(m) for _ in range(ROUNDS)]
    m.send("QUIT")
    m.reply()
    m.close()
    ms = lambda xs: "median %6.1f ms  min %6.1f  max %6.1f" % (statistics.median(xs) * 1e3, min(xs) * 1e3,
                                                                  max(xs) * 1e3)
    ended = sorted(set(s[1] for s in stops))
    print("%-12s first audio: %s" % (name, ms(firsts)))
    print("%-12s stop:        %s  (ended with %s)" % (name, ms([s[0] for s in stops]), ", ".join(ended)))


def main():
    with tempfile.TemporaryDirectory() as d:
        conf = os.path.join(d, "etts.conf")
        with open(conf, "w") as f:
            f.write('EttsDataDir "%s"\n' % DATA)
        print("%d rounds; text %r; stop on the first audio of a %d-character text" % (ROUNDS, SENTENCE, len(LONG)))
        measure("sd_etts", [SD_ETTS, conf], os.path.join(d, "etts.log"))
        if os.access(ESPEAK, os.X_OK):
            measure("sd_espeak-ng", [ESPEAK, ESPEAK_CONF], os.path.join(d, "espeak.log"))
        else:
            print("sd_espeak-ng is not installed: no comparison")


if __name__ == "__main__":
    main()
