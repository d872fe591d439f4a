#!/usr/bin/env python3
"""sd_etts, the speech-dispatcher output module, driven as the server drives
it: a session recorded from the real server (speak, rate, index marks, stop
mid-sentence, char, keys, a sound icon, quit) replayed line by line, with
every reply and event checked and the audio measured against the driver's
for the same text; then malformed commands and SSML, which must get the
protocol's error codes and leave the module working.

usage: sdmodule_test.py SD_ETTS ETTS DEMO_DATA SCRATCH_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sd_client  # noqa: E402

SD_ETTS, ETTS, DATA, SCRATCH = sys.argv[1:5]
SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sd_session.txt")
ENV = {k: v for k, v in os.environ.items() if not k.startswith("ETTS_")}


def scratch(name):
    path = os.path.join(SCRATCH, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def start(name, data=DATA, more=""):
    """A module with a configuration naming data (and the lines more); its log in the scratch directory."""
    d = scratch(name)
    conf = os.path.join(d, "etts.conf")
    with open(conf, "w") as f:
        f.write('EttsDataDir "%s"\n%s' % (data, more))
    return sd_client.Module([SD_ETTS, conf], os.path.join(d, "module.log"), env=ENV), os.path.join(d, "module.log")


_driver = {}


def driver_samples(text, rate=0, ssml=False, punct="none"):
    """How many samples the driver makes of text (an SSML document if ssml) at the protocol's rate value and
    punctuation level."""
    percent = round(100 * 2 ** (rate / 50))
    key = (text, percent, ssml, punct)
    if key not in _driver:
        out = subprocess.run([ETTS, "--quiet", "--rate", str(percent), "--punct=" + punct, "--raw", "-"]
                             + (["--ssml"] if ssml else []) + ["--", text],
                             capture_output=True, timeout=120, env=ENV, check=True).stdout
        _driver[key] = len(out) // 2
    return _driver[key]


# What the keys of the session are read as, request by request.
KEY_PIECES = {"space": [" "], "shift_a": ["tõstuklahv", "a"], "kp-enter": ["numbriklahvistik", "sisestusklahv"]}


class Session(unittest.TestCase):
    def test_recorded_session(self):
        module, log = start("session")
        cmds = sd_client.commands(SESSION)
        self.assertEqual(cmds[0], ["INIT"])
        rate = 0
        seen = set()
        i = 0
        while i < len(cmds):
            cmd = cmds[i]
            i += 1
            name = cmd[0]
            seen.add(name)
            module.send(*cmd)
            if name == "INIT":
                self.assertRegex(module.reply(), r"^299-etts [0-9.]+: Estonian voice at [0-9]+ Hz$")
                self.assertEqual(module.reply(), "299 OK LOADED SUCCESSFULLY")
            elif name == "AUDIO":
                self.assertEqual([module.reply(), module.reply()],
                                 ["207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"])
            elif name == "LOGLEVEL":
                self.assertEqual([module.reply(), module.reply()],
                                 ["207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"])
            elif name == "LIST VOICES":
                self.assertEqual([module.reply(), module.reply()], ["200-eesti\tet\tnone", "200 OK VOICE LIST SENT"])
            elif name == "SET":
                for line in cmd[1:-1]:
                    if line.startswith("rate="):
                        rate = int(line[5:])
                self.assertEqual([module.reply(), module.reply()],
                                 ["203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"])
            elif name in ("SPEAK", "CHAR", "KEY", "SOUND_ICON"):
                self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
                # The server's STOP came while this message was spoken:
                # it goes in on the first audio message.
                stops = 0
                while name != "SOUND_ICON" and i + stops < len(cmds) and cmds[i + stops] == ["STOP"]:
                    stops += 1
                sent = []

                def stop_now(_):
                    if stops and not sent:
                        module.send(*(["STOP"] * stops))
                        sent.append(True)
                events = module.until_end(on_audio=stop_now)
                self.assertEqual(bool(sent), stops > 0)
                i += stops
                if stops:
                    seen.add("STOP")
                self.check_message(name, cmd[1], rate, events, stopped=stops > 0)
            elif name == "STOP":
                pass  # nothing is spoken: no reply, no event (the QUIT reply comes next)
            elif name == "QUIT":
                self.assertEqual(module.reply(), "210 OK QUIT")
            else:
                self.fail("a command the session should not hold: %s" % name)
        self.assertEqual(module.close(), 0)
        self.assertTrue({"SPEAK", "STOP", "SET", "CHAR", "KEY", "QUIT"} <= seen)
        with open(log, encoding="utf-8") as f:
            logged = f.read()
        # The log tells what happened, never what was said.
        for word in ("maailm", "Kiirem", "kolmas", "lõpuni"):
            self.assertNotIn(word, logged)

    def check_message(self, name, data, rate, events, stopped):
        shape = sd_client.shape(events)
        got = sd_client.samples(events)
        for e in events:
            if e[0] == "audio":
                self.assertEqual(e[2], {"bits": 16, "num_channels": 1, "sample_rate": 16000,
                                        "num_samples": len(e[1]) // 2, "big_endian": 0})
        if name == "SOUND_ICON":
            self.assertEqual(shape, ["701 BEGIN", "icon " + data, "702 END"])
            return
        if stopped:
            self.assertEqual(shape, ["701 BEGIN", "audio", "703 STOP"])
            # Cut short: well under the whole sentence.
            self.assertLess(got, driver_samples(data, rate, ssml=True) // 2)
            return
        marks = re.findall(r'<mark name="([^"]*)"/>', data)
        if marks:
            expected = ["701 BEGIN"]
            for m in marks:
                expected += ["audio", "mark " + m]
            self.assertEqual(shape, expected + ["702 END"])
            self.assertEqual(got, driver_samples(data, rate, ssml=True))
            return
        if name == "SPEAK":
            want = driver_samples(data, rate, ssml=True)
        else:
            pieces = KEY_PIECES[data] if name == "KEY" else [" " if data == "space" else data]
            want = sum(driver_samples(p, rate) for p in pieces)
        self.assertEqual(got, want)
        self.assertEqual(shape, ["701 BEGIN"] + (["audio"] if want else []) + ["702 END"])


class Controls(unittest.TestCase):
    def test_pause_then_idle_stop_then_speech(self):
        module, _ = start("controls")
        module.send("INIT")
        module.reply(), module.reply()
        long_text = " ".join(["See on üks pikk lause, mida loetakse kaua."] * 20)
        module.send("SPEAK", "<speak>%s</speak>" % long_text, ".")
        self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
        sent = []

        def pause_now(_):
            if not sent:
                module.send("PAUSE")
                sent.append(True)
        events = module.until_end(on_audio=pause_now)
        self.assertEqual(sd_client.shape(events), ["701 BEGIN", "audio", "704 PAUSE"])
        self.assertLess(sd_client.samples(events), driver_samples(long_text) // 2)
        # STOP with nothing spoken: no reply and no event before the next reply.
        module.send("STOP", "PAUSE", "LIST VOICES")
        self.assertEqual(module.reply(), "200-eesti\tet\tnone")
        self.assertEqual(module.reply(), "200 OK VOICE LIST SENT")
        module.send("SPEAK", "<speak>Tere, maailm.</speak>", ".")
        self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
        events = module.until_end()
        self.assertEqual(sd_client.shape(events), ["701 BEGIN", "audio", "702 END"])
        self.assertEqual(sd_client.samples(events), driver_samples("Tere, maailm."))
        # Capital letters told with the word "suur" before them, or not.
        for recogn, key, pieces in (("spell", "Ä", ["suur", "Ä"]), ("spell", "ä", ["ä"]),
                                    ("icon", "shift_A", ["tõstuklahv", "suur", "A"]), ("none", "A", ["A"])):
            module.send("SET", "cap_let_recogn=" + recogn, ".")
            self.assertEqual([module.reply(), module.reply()], ["203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"])
            module.send("KEY" if "_" in key else "CHAR", key, ".")
            module.reply(), module.reply()
            self.assertEqual(sd_client.samples(module.until_end()), sum(driver_samples(p) for p in pieces), key)
        # Spelt: letter by letter, the markup and white space left out.
        module.send("SET", "spelling_mode=on", "cap_let_recogn=spell", ".")
        module.reply(), module.reply()
        module.send("SPEAK", '<speak>Öö <mark name="m"/>&amp;\tx</speak>', ".")
        module.reply(), module.reply()
        self.assertEqual(sd_client.samples(module.until_end()),
                         sum(driver_samples(p) for p in ["suur", "Ö", "ö", "&", "x"]))
        module.send("QUIT")
        self.assertEqual(module.reply(), "210 OK QUIT")
        self.assertEqual(module.close(), 0)


class WarmUp(unittest.TestCase):
    def test_letters_and_keys_sound_the_same_warmed_or_not(self):
        """Right after INIT and after a rate change (while the module warms) and once it is idle: the same PCM."""
        heard = {}
        for name, more in (("warm", ""), ("cold", "EttsWarmUp off\n")):
            module, _ = start("warm-up-" + name, more=more)
            module.send("INIT")
            module.reply(), module.reply()
            pcm = []

            def say(kind, text):
                module.send(kind, text, ".")
                self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
                events = module.until_end()
                self.assertEqual(sd_client.shape(events)[-1], "702 END", (name, text))
                pcm.append(b"".join(bytes(e[1]) for e in events if e[0] == "audio"))
            for kind, text in (("CHAR", "a"), ("KEY", "shift_a"), ("CHAR", "ü")):
                say(kind, text)
            module.send("SET", "rate=20", ".")
            module.reply(), module.reply()
            say("CHAR", "k")
            time.sleep(1.5)
            for kind, text in (("CHAR", "k"), ("KEY", "enter"), ("CHAR", "5"), ("KEY", "space")):
                say(kind, text)
            module.send("QUIT")
            self.assertEqual(module.reply(), "210 OK QUIT")
            self.assertEqual(module.close(), 0)
            heard[name] = pcm
        self.assertTrue(all(heard["cold"]))
        self.assertEqual(heard["warm"], heard["cold"])


class Punctuation(unittest.TestCase):
    def test_each_level_reads_more_marks_as_the_driver_does(self):
        module, _ = start("punctuation")
        module.send("INIT")
        module.reply(), module.reply()
        text = "<speak>Tere, (kallis) *maailm*!</speak>"
        heard = []
        for level in ("none", "some", "most", "all", "NONE"):
            module.send("SET", "punctuation_mode=" + level, ".")
            self.assertEqual([module.reply(), module.reply()], ["203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"])
            module.send("SPEAK", text, ".")
            self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
            heard.append(sd_client.samples(module.until_end()))
            self.assertEqual(heard[-1], driver_samples(text, ssml=True, punct=level.lower()), level)
        self.assertTrue(heard[0] < heard[1] < heard[2] < heard[3], heard)
        self.assertEqual(heard[4], heard[0])
        # A refused level leaves the last one in place.
        module.send("SET", "punctuation_mode=every", ".")
        module.reply(), module.reply()
        module.send("SPEAK", text, ".")
        module.reply(), module.reply()
        self.assertEqual(sd_client.samples(module.until_end()), heard[0])
        module.send("QUIT")
        self.assertEqual(module.reply(), "210 OK QUIT")
        self.assertEqual(module.close(), 0)


class Malformed(unittest.TestCase):
    # command lines, the replies
    CASES = [
        (["SPEAK", "<speak>Tere <vale</speak>", "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["SPEAK", "<speak><p>Tere</speak>", "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["SPEAK", "<html>Tere</html>", "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["SPEAK", "<speak>Tere</speak><speak>", "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["SPEAK", "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["KEY", "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["CHAR", "a", "b", "."], ["202 OK RECEIVING MESSAGE", "305 DATA MORE THAN ONE LINE"]),
        (["SOUND_ICON", "a", "b", "."], ["202 OK RECEIVING MESSAGE", "305 DATA MORE THAN ONE LINE"]),
        (["SET", "rate=101", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "pitch=abc", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "volume=1x", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        # Only the protocol's form of a number: an optional minus and digits.
        (["SET", "volume= 5", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "rate=\t-5", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "pitch=+5", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "pitch_range=-", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "rate=00000000000000000001", "."], ["203 OK RECEIVING SETTINGS",
                                                    "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["LOGLEVEL", "log_level= 3", "."], ["207 OK RECEIVING LOGLEVEL SETTINGS",
                                             "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "rate=0", "pitch=-0", "volume=100", "pitch_range=-7", "."], ["203 OK RECEIVING SETTINGS",
                                                                              "203 OK SETTINGS RECEIVED"]),
        (["SET", "punctuation_mode=every", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "nosuchsetting=1", "."], ["203 OK RECEIVING SETTINGS", "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["SET", "rate", "."], ["203 OK RECEIVING SETTINGS", "302 ERROR BAD SYNTAX"]),
        (["SET", "rate=", "."], ["203 OK RECEIVING SETTINGS", "302 ERROR BAD SYNTAX"]),
        (["AUDIO", "audio_output_method=pulse", "."], ["207 OK RECEIVING AUDIO SETTINGS",
                                                       "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["LOGLEVEL", "log_level=9", "."], ["207 OK RECEIVING LOGLEVEL SETTINGS",
                                            "303 ERROR INVALID PARAMETER OR VALUE"]),
        (["DEBUG"], ["302 ERROR BAD SYNTAX"]),
        (["DEBUG ON"], ["302 ERROR BAD SYNTAX"]),
        (["DEBUG MAYBE"], ["302 ERROR BAD SYNTAX"]),
        (["DEBUG ON /nonexistent/dir/sd_etts.log"], ["303 CANT OPEN CUSTOM DEBUG FILE"]),
        (["DEBUG OFF"], ["200 OK DEBUGGING OFF"]),
        (["SPEAK NOW"], ["300 ERR UNKNOWN COMMAND"]),
        (["DEBUGGING"], ["300 ERR UNKNOWN COMMAND"]),
        (["speak"], ["300 ERR UNKNOWN COMMAND"]),
        (["\x01\x7f garbage"], ["300 ERR UNKNOWN COMMAND"]),
        ([""], ["300 ERR UNKNOWN COMMAND"]),
    ]

    def test_errors_then_speech(self):
        module, _ = start("malformed")
        module.send("INIT")
        self.assertEqual([module.reply(), module.reply()][1], "299 OK LOADED SUCCESSFULLY")
        for lines, replies in self.CASES:
            with self.subTest(lines=lines):
                module.send(*lines)
                self.assertEqual([module.reply() for _ in replies], replies)
        # Bytes that are not UTF-8 in SSML are no document either.
        module.proc.stdin.write(b"SPEAK\n<speak>Tere \xff</speak>\n.\n")
        module.proc.stdin.flush()
        self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"])
        # A second message while one is spoken is refused; the first goes on
        # until it is stopped.
        long_text = " ".join(["See on üks pikk lause, mida loetakse kaua."] * 20)
        module.send("SPEAK", "<speak>%s</speak>" % long_text, ".", "SPEAK", "<speak>Tere.</speak>", ".")
        self.assertEqual([module.reply() for _ in range(4)], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING",
                                                             "202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"])
        module.send("STOP")
        self.assertEqual(module.until_end()[-1], ("line", "703 STOP"))
        # Control characters, which the server passes on inside <speak>, are
        # no malformed SSML: they are read as spaces.
        module.send("SPEAK", "<speak>Tere\x01maailm &amp; sõber\x0c.</speak>", ".")
        self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
        self.assertEqual(sd_client.samples(module.until_end()),
                         driver_samples("<speak>Tere maailm &amp; sõber .</speak>", ssml=True))
        # A data line that is a dot comes doubled, and still works.
        module.send("SPEAK", "<speak>Tere.", "..", "</speak>", ".")
        self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
        events = module.until_end()
        self.assertEqual(sd_client.shape(events), ["701 BEGIN", "audio", "702 END"])
        module.send("QUIT")
        self.assertEqual(module.reply(), "210 OK QUIT")
        self.assertEqual(module.close(), 0)

    # A line longer than the module takes (4 MiB), in each place a line can stand.
    LONG = "a" * ((4 << 20) + 1)
    OVERLONG = [
        ([LONG], ["300 ERR UNKNOWN COMMAND"]),
        (["SPEAK", "Tere.", LONG, "."], ["202 OK RECEIVING MESSAGE", "301 ERROR CANT SPEAK"]),
        (["SET", "rate=" + LONG, "."], ["203 OK RECEIVING SETTINGS", "302 ERROR BAD SYNTAX"]),
    ]

    def test_overlong_lines_are_refused_and_the_session_goes_on(self):
        module, log = start("overlong")
        module.send("INIT")
        self.assertEqual([module.reply(), module.reply()][1], "299 OK LOADED SUCCESSFULLY")
        for lines, replies in self.OVERLONG:
            with self.subTest(first=lines[0][:10], lines=len(lines)):
                module.send(*lines)
                self.assertEqual([module.reply() for _ in replies], replies)
                # A line just within the limit is read whole.
                module.send("SET", "rate=" + "0" * 7, ".")
                self.assertEqual([module.reply(), module.reply()], ["203 OK RECEIVING SETTINGS",
                                                                    "303 ERROR INVALID PARAMETER OR VALUE"])
        module.send("SPEAK", "Tere.", ".")
        self.assertEqual([module.reply(), module.reply()], ["202 OK RECEIVING MESSAGE", "200 OK SPEAKING"])
        self.assertEqual(sd_client.shape(module.until_end()), ["701 BEGIN", "audio", "702 END"])
        module.send("QUIT")
        self.assertEqual(module.reply(), "210 OK QUIT")
        self.assertEqual(module.close(), 0)
        with open(log, encoding="utf-8", errors="replace") as f:
            self.assertIn("more than 4 MiB refused", f.read())

    def test_no_init(self):
        module, _ = start("noinit")
        module.send("SPEAK")
        self.assertEqual(module.close(), 3)

    def test_no_voice(self):
        # A directory that is there but holds no voice: one that is missing
        # is passed over for the demo data beside the module.
        module, log = start("novoice", data=scratch("novoice-data"))
        module.send("INIT")
        self.assertTrue(module.reply().startswith("399-"))
        self.assertEqual(module.reply(), "399 ERR CANT INIT MODULE")
        self.assertEqual(module.close(), 1)

    def test_a_fifo_as_configuration_or_data_file_is_refused_at_once(self):
        # Opened plainly, a FIFO nobody writes to would hold INIT forever.
        d = scratch("fifo-config")
        conf = os.path.join(d, "etts.conf")
        os.mkfifo(conf)
        module = sd_client.Module([SD_ETTS, conf], os.path.join(d, "module.log"), env=dict(ENV, ETTS_DATA=DATA))
        module.send("INIT")
        self.assertEqual([module.reply(timeout=1), module.reply(timeout=1)][1], "299 OK LOADED SUCCESSFULLY")
        module.send("QUIT")
        self.assertEqual(module.reply(), "210 OK QUIT")
        self.assertEqual(module.close(), 0)
        with open(os.path.join(d, "module.log"), encoding="utf-8") as f:
            self.assertIn("the configuration %s is not a regular file; using the defaults" % conf, f.read())
        for name in ("vork.htsvoice", "stems.gzxt", "format.gzxt"):
            with self.subTest(file=name):
                data = scratch("fifo-" + name)
                for other in ("vork.htsvoice", "stems.gzxt", "format.gzxt"):
                    if other != name:
                        os.symlink(os.path.join(DATA, other), os.path.join(data, other))
                os.mkfifo(os.path.join(data, name))
                module, log = start("fifo-data-" + name, data=data)
                module.send("INIT")
                self.assertTrue(module.reply(timeout=1).startswith("399-"))
                self.assertEqual(module.reply(timeout=1), "399 ERR CANT INIT MODULE")
                self.assertEqual(module.close(), 1)
                with open(log, encoding="utf-8") as f:
                    self.assertRegex(f.read(), re.escape(name) + ":? is not a regular file")

    def test_a_voice_name_with_a_tab_is_refused(self):
        d = scratch("voicename")
        conf = os.path.join(d, "etts.conf")
        with open(conf, "w") as f:
            f.write('EttsDataDir "%s"\nEttsVoiceName "ee\tsti"\n' % DATA)
        module = sd_client.Module([SD_ETTS, conf], os.path.join(d, "module.log"), env=ENV)
        module.send("INIT")
        self.assertEqual([module.reply(), module.reply()][1], "299 OK LOADED SUCCESSFULLY")
        module.send("LIST VOICES")
        self.assertEqual([module.reply(), module.reply()], ["200-eesti\tet\tnone", "200 OK VOICE LIST SENT"])
        module.send("QUIT")
        self.assertEqual(module.reply(), "210 OK QUIT")
        self.assertEqual(module.close(), 0)
        with open(os.path.join(d, "module.log"), encoding="utf-8") as f:
            self.assertIn("EttsVoiceName must hold no tab", f.read())

    def test_server_gone_mid_message(self):
        module, _ = start("gone")
        module.send("INIT", "SPEAK", "<speak>Tere")
        module.reply()
        module.reply()
        self.assertEqual(module.close(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
