#!/usr/bin/env python3
"""Latency of the speech-dispatcher module against eSpeak NG's, driven the
same way, with the same protocol lines and the same texts, in one run, the
module pinned to two cores (its reader thread and its speaking thread: on
one core a STOP would wait for the speaking thread's time slice) and this
client to a third:
  first audio  time from the "." that ends a SPEAK, CHAR or KEY message to
               the module's first audio message (705), for a short and a
               longer SPEAK, letters (CHAR) and keys (KEY); letters and keys
               go round a list, so each is heard the first time (told apart)
               and then again, as a screen reader's user hears them
  stop         time from STOP (sent on the first audio message of a long text) to the STOP event
  during warm-up  first audio of a letter and of a short SPEAK sent at once after a SET that changes the
               rate, so that they come while the module warms its cache again: what a message waits for
               the warm-up (against the module without it)
  idle cost    the module's CPU time and resident memory growth in the idle second after INIT
sd_etts runs twice, with its warm-up (the default) and without (EttsWarmUp off): each module is left
idle for a second after INIT and SET, as a screen reader's user is before the first key, then timed.

usage: bench_sdmodule.py SD_ETTS DEMO_DATA [ROUNDS]
  ETTS_BENCH_CORES=CLIENT,MODULE[,MODULE...] picks the cores (default: the last three this process may use)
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
# What is timed: the message kind, its name in the table, and the texts it goes round.  The keys share
# pieces with the letters and with each other ("a", "shift" in "shift_a"): their first time is not always
# the first time the module hears the piece.
MESSAGES = [
    ("SPEAK", "SPEAK short", ["<speak>Tere, maailm!</speak>"]),
    ("SPEAK", "SPEAK", ["<speak>Tere, maailm! Kuidas läheb?</speak>"]),
    ("CHAR", "CHAR", ["a", "k", "s", "e", "t", "ä", "space", "5"]),
    ("KEY", "KEY", ["a", "space", "shift", "enter", "up", "backspace", "shift_a", "tab"]),
]
LONG = "<speak>%s</speak>" % " ".join(["See on üks pikk lause, mida loetakse kaua ja katkestatakse."] * 30)


def cores():
    """The client's core and the module's cores, as taskset's list."""
    if os.environ.get("ETTS_BENCH_CORES"):
        given = os.environ["ETTS_BENCH_CORES"].split(",")
        return int(given[0]), ",".join(given[1:] or given[:1])
    mine = sorted(os.sched_getaffinity(0))
    if len(mine) < 2:
        return mine[0], str(mine[0])
    return mine[-3] if len(mine) > 2 else mine[0], ",".join(str(c) for c in mine[-2:])


IDLE = 1.0  # seconds after INIT before the first message


def usage(pid):
    """The process's CPU time (s) and resident memory (KiB)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    with open("/proc/%d/status" % pid) as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    return cpu, rss


def start(argv, log):
    m = sd_client.Module(argv, log)
    m.send("INIT")
    while not m.reply().startswith("299 "):
        pass
    m.send("AUDIO", "audio_output_method=server", ".")
    m.reply(), m.reply()
    m.send(*SETTINGS)
    m.reply(), m.reply()
    before = usage(m.proc.pid)
    time.sleep(IDLE)
    after = usage(m.proc.pid)
    m.idle = (after[0] - before[0], after[1] - before[1])
    return m


def set_rate(m, value):
    m.send("SET", "rate=%d" % value, ".")
    m.reply(), m.reply()


def during_warm_up(m):
    """First audio of a letter and of a short SPEAK, each sent at once after a rate change (a new rate each
    time), then a pause for the warm-up to end."""
    out = {"CHAR": [], "SPEAK short": []}
    for i in range(ROUNDS):
        for j, (kind, label, texts) in enumerate((MESSAGES[2], MESSAGES[0])):
            set_rate(m, -40 + 6 * i + 3 * j)
            out[label].append(first_audio(m, kind, texts[i % len(texts)]))
            time.sleep(0.3)
    set_rate(m, 0)
    return out


def speak(m, text, kind="SPEAK"):
    """Sends a message of kind with text; returns the time its "." went out."""
    m.send(kind)
    m.reply()  # 202 OK RECEIVING DATA
    m.send(text)
    at = time.perf_counter()
    m.send(".")
    m.reply()  # 200 OK SPEAKING
    return at


def first_audio(m, kind, text):
    """The time from the message's end to its first audio message; the rest is read up to the end."""
    at = speak(m, text, kind)
    first = None
    while True:
        e = m.message()
        if e[0] == "audio" and first is None:
            first = time.perf_counter() - at
        if e[0] == "line" and e[1] in ("702 END", "703 STOP", "704 PAUSE"):
            return first


def stop(m):
    speak(m, LONG)
    while m.message()[0] != "audio":
        pass
    at = time.perf_counter()
    m.send("STOP")
    events = m.until_end()
    return time.perf_counter() - at, events[-1][1]


def ms(xs):
    return "median %7.2f ms  min %7.2f  max %7.2f" % (statistics.median(xs) * 1e3, min(xs) * 1e3, max(xs) * 1e3)


def measure(name, argv, log, core):
    m = start(["taskset", "-c", core] + argv, log)
    first_audio(m, "SPEAK", MESSAGES[1][2][0])  # warm up: pages, the voice's first use
    rows = []
    for kind, label, texts in MESSAGES:
        firsts = [first_audio(m, kind, t) for t in texts] if len(texts) > 1 else []
        again = [first_audio(m, kind, texts[i % len(texts)]) for i in range(ROUNDS)]
        rows.append((label, firsts, again))
    stops = [stop(m) for _ in range(ROUNDS)]
    during = during_warm_up(m)
    m.send("QUIT")
    m.reply()
    m.close()
    figures = {}
    for label, firsts, again in rows:
        heard = [x for x in again if x is not None]
        if len(heard) < len(again):
            print("%-12s %-11s no audio for %d of %d messages" % (name, label, len(again) - len(heard), len(again)))
        if not heard:
            continue
        figures[label] = statistics.median(heard)
        print("%-12s %-11s first audio: %s" % (name, label, ms(heard)))
        if firsts and all(x is not None for x in firsts):
            print("%-12s %-11s  first time: %s" % (name, label, ms(firsts)))
    ended = sorted(set(s[1] for s in stops))
    print("%-12s %-11s stop:        %s  (ended with %s)" % (name, "", ms([s[0] for s in stops]), ", ".join(ended)))
    for label, times in during.items():
        heard = [x for x in times if x is not None]
        if heard:
            print("%-12s %-11s first audio: %s  (sent at once after a new rate)" % (name, label, ms(heard)))
    print("%-12s %-11s %.0f ms of CPU time, %+d KiB resident" % (name, "idle 1 s", m.idle[0] * 1e3, m.idle[1]))
    return figures


def main():
    client, module = cores()
    os.sched_setaffinity(0, {client})
    with tempfile.TemporaryDirectory() as d:
        conf = os.path.join(d, "etts.conf")
        with open(conf, "w") as f:
            f.write('EttsDataDir "%s"\n' % DATA)
        cold = os.path.join(d, "etts-cold.conf")
        with open(cold, "w") as f:
            f.write('EttsDataDir "%s"\nEttsWarmUp off\n' % DATA)
        print("%d rounds; client on core %d, module on cores %s; stop on the first audio of a %d-character text" %
              (ROUNDS, client, module, len(LONG)))
        measure("sd_etts cold", [SD_ETTS, cold], os.path.join(d, "etts-cold.log"), module)
        ours = measure("sd_etts", [SD_ETTS, conf], os.path.join(d, "etts.log"), module)
        if not os.access(ESPEAK, os.X_OK):
            print("sd_espeak-ng is not installed: no comparison")
            return
        theirs = measure("sd_espeak-ng", [ESPEAK, ESPEAK_CONF], os.path.join(d, "espeak.log"), module)
        print("first audio, sd_etts / sd_espeak-ng (medians): " +
              "  ".join("%s %.2f" % (k, ours[k] / theirs[k]) for k in ours if theirs.get(k)))


if __name__ == "__main__":
    main()
