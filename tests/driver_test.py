#!/usr/bin/env python3
"""The native driver end to end, as a real process with real pipes: options,
exit statuses, audio on files and pipes, inputs, the look-inside outputs and
the debug files.

usage: driver_test.py ETTS DEMO_DATA SCRATCH_DIR [BUILD_DIR PROJECT_VERSION]
"""
import array
import errno
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ETTS, DATA, SCRATCH = sys.argv[1:4]
BUILD, VERSION = (sys.argv[4:6] + [None, None])[:2]
ENV = {k: v for k, v in os.environ.items() if not k.startswith("ETTS_")}


def run(args, stdin=b"", env=None, **kw):
    return subprocess.run([ETTS] + args, input=stdin, capture_output=True, timeout=120,
                          env=ENV if env is None else env, **kw)


def without_leak_check():
    """The environment with the sanitizer build's leak checker off."""
    return dict(ENV, ASAN_OPTIONS=":".join(filter(None, [ENV.get("ASAN_OPTIONS", ""), "detect_leaks=0"])))


def fresh_dir(name):
    path = os.path.join(SCRATCH, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wav_data(path):
    """The samples of a WAV file as bytes, and its frame count."""
    with wave.open(path, "rb") as w:
        frames = w.getnframes()
        return w.readframes(frames), frames


def riff_data(path):
    """The data chunk of any RIFF WAV file (libao writes the extensible format, which wave does not read)."""
    data = read(path)
    at = 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if tag == b"data":
            return data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    return None


def phones(line):
    """The phone names of a --phonemes line."""
    return [p for p in line.split(b" ") if p not in (b"|", b"-", b"")]


SENTENCES = "#M#s1# Tere. #M#s2# Kuidas läheb? #M#s3# Hästi, aitäh!\n".encode("utf-8")


class Usage(unittest.TestCase):
    def test_help_lists_every_option_with_an_example(self):
        r = run(["--help"])
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stderr, b"")
        for option in (b"-f FILE", b"--latin9", b"--wav FILE", b"--raw FILE", b"--chunk BYTES", b"--phonemes",
                       b"--labels", b"--outline", b"--trace", b"--debug-dir DIR", b"--graph", b"--data DIR",
                       b"--quiet", b"--version", b"--rate PERCENT", b"--pitch PERCENT", b"--no-normalize",
                       b"--whole-sentences", b"-w FILE", b"--stdout", b"-s WPM", b"-p PITCH", b"-a VOLUME",
                       b"--punct[=LEVEL]", b"-k N", b"-v VOICE", b"-q", b"-x"):
            self.assertIn(option, r.stdout)
            name = option.split(b" ")[0].split(b"[")[0]
            if name != b"--version":
                self.assertRegex(r.stdout, rb"\n +etts .*" + re.escape(name) + rb"\b", name)

    def test_version_is_the_projects_and_names_the_engine(self):
        r = run(["--version"])
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, rb"^etts \d+\.\d+\.\d+\nHTS Engine API \d+\.\d+\n$")
        if VERSION is not None:
            self.assertEqual(r.stdout.split(b"\n")[0], b"etts " + VERSION.encode())

    def test_help_and_manual_page_name_the_same_options(self):
        option = re.compile(r"(?<![\w-])--?[a-z][a-z0-9-]*")
        in_help = set()
        for line in run(["--help"]).stdout.decode().splitlines():
            if line.startswith("  -"):
                in_help.update(option.findall(re.split(r"\s{2,}", line.strip())[0]))
        page = read(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "etts", "etts.1")).decode()
        section = page.split("\n.SH OPTIONS\n")[1].split("\n.SH ")[0]
        terms = re.findall(r"^\.TP\n(.*)$", section, re.M)
        in_page = set()
        for term in terms:
            in_page.update(option.findall(re.sub(r"\\f[BIRP]|\\%", "", term).replace("\\-", "-")))
        self.assertGreater(len(in_help), 20)
        self.assertEqual(in_help, in_page)

    def test_usage_errors_exit_2_with_a_hint(self):
        for args, message in (
                (["--loud", "Tere."], b"etts: unknown option --loud\n"),
                (["--wav"], b"etts: --wav needs a file name"),
                (["--wav="], b"etts: --wav needs a file name"),
                (["-w"], b"etts: -w needs a file name"),
                (["--quiet=yes", "Tere."], b"etts: --quiet takes no value\n"),
                (["--stdout=x", "Tere."], b"etts: --stdout takes no value\n"),
                (["--rate=", "Tere."], b"etts: --rate needs a percentage"),
                (["-s", "43", "Tere."], b"etts: -s must be from 44 to 700"),
                (["-p", "100", "Tere."], b"etts: -p must be a pitch from 0 to 99"),
                (["-a", "201", "Tere."], b"etts: -a must be a volume from 0 to 200"),
                (["--chunk", "1", "--raw", "-", "Tere."], b"etts: --chunk must be"),
                (["--graph", "--raw", "-", "Tere."], b"etts: --graph needs --debug-dir"),
                (["--raw", "-", "--labels", "Tere."], b"etts: only one of"),
                (["--raw", "a.raw", "--wav", "a.wav", "Tere."], b"etts: give one of --wav and --raw"),
                (["-f", "a.txt", "Tere."], b"etts: give the text either"),
                (["-v", "en", "Tere."], b"etts: there is no voice en; the one voice is eesti (et)\n"),
                (["-ven", "Tere."], b"etts: there is no voice en; the one voice is eesti (et)\n"),
                (["-v"], b"etts: -v needs a voice name"),
                (["--punct=every", "Tere."], b"etts: --punct takes none, some, most, all or the punctuation marks"),
                (["--punct=", "Tere."], b"etts: --punct takes none"),
                (["--punct=(a)", "Tere."], b"etts: --punct takes none"),
                (["-k", "x", "A"], b"etts: -k must be a number from 0 up\n"),
                (["-k", "-1", "A"], b"etts: -k must be a number from 0 up\n"),
                (["-q=1", "Tere."], b"etts: unknown option -q=1\n"),
                (["-x", "-m", "<speak>Tere.</speak>"], b"etts: --ssml speaks UTF-8")):
            r = run(args)
            self.assertEqual(r.returncode, 2, args)
            self.assertTrue(r.stderr.startswith(message), r.stderr)
            self.assertTrue(r.stderr.endswith(b"Try 'etts --help' for more information.\n"), r.stderr)
            self.assertEqual(r.stdout, b"")

    def test_data_and_outputs_that_fail_exit_1_naming_path_and_reason(self):
        d = fresh_dir("fail")
        for args, message in (
                (["--data", "/nonexistent/etts", "--raw", "-", "Tere."],
                 "cannot read data directory /nonexistent/etts: " + os.strerror(errno.ENOENT)),
                (["--wav", "/nonexistent/dir/out.wav", "Tere."],
                 "cannot write /nonexistent/dir/out.wav: " + os.strerror(errno.ENOENT)),
                (["--raw", d, "Tere."], "cannot write %s: %s" % (d, os.strerror(errno.EISDIR))),
                (["--raw", "/dev/full", "Tere."], "cannot write /dev/full: " + os.strerror(errno.ENOSPC)),
                (["-f", os.path.join(d, "nope.txt"), "--raw", "-"],
                 "cannot read %s: %s" % (os.path.join(d, "nope.txt"), os.strerror(errno.ENOENT)))):
            r = run(args)
            self.assertEqual(r.returncode, 1, args)
            self.assertEqual(r.stderr, ("etts: " + message + "\n").encode(), args)
            self.assertEqual(r.stdout, b"")

    def test_data_directory_without_a_voice(self):
        d = fresh_dir("novoice")
        for f in ("stems.gzxt", "format.gzxt"):
            shutil.copy(os.path.join(DATA, f), d)
        write(os.path.join(d, "vork.htsvoice"), b"not a voice")
        # The engine's loader leaks a file record when it refuses a file.
        r = run(["--data", d, "--raw", "-", "Tere."], env=without_leak_check())
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"etts: cannot load the voice %s/vork.htsvoice\n" % d.encode(), r.stderr)
        self.assertEqual(r.stdout, b"")

    @unittest.skipUnless(os.geteuid() == 0, "needs to switch to an unprivileged user")
    def test_permission_denied(self):
        d = fresh_dir("readonly")
        os.chmod(d, 0o555)
        out = os.path.join(d, "out.wav")
        r = run(["--wav", out, "Tere."], preexec_fn=lambda: os.setuid(65534))
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, b"etts: cannot write %s: Permission denied\n" % out.encode())


class DataDirectory(unittest.TestCase):
    def test_missing_or_damaged_dictionaries_exit_1(self):
        stems = read(os.path.join(DATA, "stems.gzxt"))
        for name, data in (("stems.gzxt", None), ("format.gzxt", None), ("stems.gzxt", stems[:len(stems) // 2]),
                           ("format.gzxt", b"not gzip data")):
            d = fresh_dir("damaged")
            for f in ("stems.gzxt", "format.gzxt", "vork.htsvoice"):
                shutil.copy(os.path.join(DATA, f), d)
            os.remove(os.path.join(d, name))
            if data is not None:
                write(os.path.join(d, name), data)
            r = run(["--data", d, "--raw", "-", "Tere."])
            self.assertEqual(r.returncode, 1, (name, data is None))
            self.assertTrue(r.stderr.endswith(b"etts: cannot load the dictionaries stems.gzxt and format.gzxt in %s\n"
                                              % d.encode()), r.stderr)
            self.assertEqual(r.stdout, b"")

    def test_without_data_beside_the_executable_etts_data_or_data_is_needed(self):
        bin_dir = os.path.join(fresh_dir("nodata"), "bin")
        os.makedirs(bin_dir)
        etts = shutil.copy(ETTS, bin_dir)
        r = subprocess.run([etts, "--phonemes", "Tere"], capture_output=True, env=ENV, timeout=120)
        self.assertEqual(r.returncode, 1)
        self.assertRegex(r.stderr, rb"^etts: no data directory \(looked in [^\n]*%s/share/etts/demo-data[^\n]*\); "
                                   rb"give --data DIR or set ETTS_DATA\n$" % re.escape(os.path.dirname(bin_dir)).encode())
        expected = run(["--phonemes", "Tere"]).stdout
        for args, env in ((["--data", DATA], ENV), (["--data=" + DATA], ENV), ([], dict(ENV, ETTS_DATA=DATA))):
            r = subprocess.run([etts, "--phonemes", "Tere"] + args, capture_output=True, env=env, timeout=120)
            self.assertEqual((r.returncode, r.stdout), (0, expected), (args, r.stderr))


class Install(unittest.TestCase):
    @unittest.skipIf(BUILD is None or shutil.which("strace") is None, "needs the build directory and strace")
    def test_an_installed_and_moved_driver_speaks_with_its_installed_data_alone(self):
        # Outside the build tree, so that any path into the build tree shows.
        with tempfile.TemporaryDirectory(prefix="etts-install-") as d:
            prefix = os.path.join(d, "prefix")
            r = subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], capture_output=True, timeout=300)
            self.assertEqual(r.returncode, 0, r.stderr)
            moved = os.path.join(d, "moved")
            os.rename(prefix, moved)
            for f in ("share/man/man1/etts.1", "share/doc/etts/LICENSE", "share/etts/demo-data/copyright",
                      "share/etts/demo-data/vork.htsvoice"):
                self.assertTrue(os.path.isfile(os.path.join(moved, f)), f)
            log = os.path.join(d, "strace.log")
            # The leak checker cannot run under ptrace.
            r = subprocess.run(["strace", "-f", "-qq", "-s", "4096", "-o", log, "-e", "trace=%file",
                                os.path.join(moved, "bin", "etts"), "--raw", "-", "Tere."],
                               capture_output=True, env=without_leak_check(), timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stdout, run(["--raw", "-", "Tere."]).stdout)
            with open(log, encoding="utf-8", errors="replace") as f:
                calls = f.read()
            self.assertIn('"%s"' % os.path.join(moved, "share/etts/demo-data/vork.htsvoice"), calls)
            self.assertNotIn(os.path.realpath(BUILD) + "/", calls)


class Playback(unittest.TestCase):
    TEXT = "Tere, maailm! Kuidas läheb?"

    def test_played_samples_are_the_raw_output(self):
        d = fresh_dir("play")
        for args, stdin in (([self.TEXT], b""), ([], SENTENCES), (["-a", "100"], SENTENCES)):
            raw = run(["--raw", "-"] + args, stdin=stdin).stdout
            self.assertGreater(len(raw), 16000)
            for driver, samples in (("raw", read), ("wav", riff_data)):
                path = os.path.join(d, "out." + driver)
                r = run(args, stdin=stdin, env=dict(ENV, ETTS_AO_DRIVER=driver, ETTS_AO_FILE=path))
                self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"", b""), (args, driver))
                self.assertEqual(samples(path), raw, (args, driver))

    def test_without_a_sound_device_exit_1_with_one_line(self):
        home = fresh_dir("aohome")
        write(os.path.join(home, ".libao"), b"default_driver=pulse\n")
        no_server = dict(ENV, PULSE_SERVER="unix:/nonexistent/pulse")
        for env, message in (
                (dict(no_server, HOME=home), b"no sound device can be opened"),
                (dict(no_server, ETTS_AO_DRIVER="pulse"), b"the pulse device cannot be opened"),
                (dict(ENV, ETTS_AO_DRIVER="nosuch"), b"libao has no driver named nosuch"),
                (dict(ENV, ETTS_AO_DRIVER="raw"), b"libao's raw driver writes a file: set ETTS_AO_FILE")):
            r = run(["Tere."], env=env)
            self.assertEqual(r.returncode, 1, env)
            self.assertEqual(r.stderr, b"etts: cannot play: " + message +
                             b"; give --wav FILE to write the audio instead\n")
            self.assertEqual(r.stdout, b"")


class Aliases(unittest.TestCase):
    def test_espeak_options_and_equals_forms_speak_as_their_long_forms(self):
        text = "Tere, maailm!"
        spoken = {}

        def raw(args):
            """The run of args on the text; each long form (many share one) is spoken once."""
            if tuple(args) not in spoken:
                spoken[tuple(args)] = run(args + ["--raw", "-", text])
            return spoken[tuple(args)]

        for alias, same in ((["--rate=150"], ["--rate", "150"]), (["-s", "350"], ["--rate", "200"]), (["-s350"], ["--rate", "200"]),
                            (["-s", "175"], []), (["-p", "0"], ["--pitch", "50"]), (["-p0"], ["--pitch", "50"]), (["-p", "50"], []),
                            (["--pitch=200"], ["--pitch", "200"]), (["--chunk=1024"], []),
                            (["--data=" + DATA], []), (["-a", "100"], []), (["-v", "et"], []),
                            (["-v", "eesti"], []), (["-veesti"], []), (["--punct=none"], []),
                            (["--punct"], ["--punct=all"]), (["--punct=ALL"], ["--punct=all"]), (["-k", "0"], [])):
            a = raw(alias)
            b = raw(same)
            self.assertEqual((a.returncode, b.returncode), (0, 0), (alias, a.stderr))
            self.assertEqual(a.stdout, b.stdout, alias)
        self.assertNotEqual(raw(["-s", "350"]).stdout, raw([]).stdout)

    def test_wav_aliases(self):
        d = fresh_dir("wavaliases")
        text = "Tere."
        stream = run(["--wav", "-", text]).stdout
        self.assertEqual(run(["--stdout", text]).stdout, stream)
        self.assertEqual(run(["--wav=-", text]).stdout, stream)
        for args in (["-w", os.path.join(d, "a.wav")], ["--wav=" + os.path.join(d, "b.wav")]):
            r = run(args + [text])
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(wav_data(args[-1].split("=")[-1])[0], stream[44:])

    def test_volume_scales_the_samples(self):
        def loudest(args):
            r = run(args + ["--raw", "-", "Tere, maailm!"])
            self.assertEqual(r.returncode, 0, r.stderr)
            return max(abs(s) for s in array.array("h", r.stdout))
        normal = loudest([])
        self.assertEqual(loudest(["-a", "0"]), 0)
        self.assertTrue(0.45 < loudest(["-a", "50"]) / normal < 0.55)


class Audio(unittest.TestCase):
    def test_raw_on_standard_output_is_the_wav_files_data(self):
        d = fresh_dir("audio")
        out = os.path.join(d, "out.wav")
        text = "Tere, maailm! Kuidas läheb?"
        w = run(["--wav", out, text])
        self.assertEqual(w.returncode, 0, w.stderr)
        self.assertEqual(w.stdout, b"")
        data, frames = wav_data(out)
        self.assertEqual(os.path.getsize(out), 44 + 2 * frames)
        self.assertGreater(frames / 16000, 0.8)   # five words and four pauses
        self.assertGreater(max(abs(s) for s in array.array("h", data)), 1000)

        r = run(["--raw", "-", text])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, b"")
        self.assertEqual(len(r.stdout), 2 * frames)
        self.assertEqual(r.stdout, data)     # the same labels through the same engine

    def test_wav_on_a_pipe_says_unknown_length_and_in_a_file_the_real_one(self):
        # The unknown length as eSpeak NG writes it: a data size of
        # 0x7FFFF000 and a RIFF size 36 bytes more (not 0xFFFFFFFF, which
        # makes sox warn of a premature end).
        r = run(["--wav", "-", "Tere."])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout[:4], b"RIFF")
        self.assertEqual(struct.unpack("<I", r.stdout[4:8])[0], 0x7FFFF000 + 36)
        self.assertEqual(r.stdout[36:40], b"data")
        self.assertEqual(struct.unpack("<I", r.stdout[40:44])[0], 0x7FFFF000)
        samples = r.stdout[44:]

        path = os.path.join(fresh_dir("wavstdout"), "out.wav")
        with open(path, "wb") as f:
            r = subprocess.run([ETTS, "--wav", "-", "Tere."], stdout=f, stderr=subprocess.PIPE, env=ENV,
                               timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        data, frames = wav_data(path)
        self.assertEqual(data, samples)
        self.assertEqual(struct.unpack("<I", read(path)[4:8])[0], 36 + 2 * frames)

    def test_a_reader_that_goes_away_ends_the_run_quietly(self):
        book = write(os.path.join(fresh_dir("pipe"), "book.txt"), "Tere, maailm! Kuidas läheb?\n".encode() * 3000)
        etts = subprocess.Popen([ETTS, "--raw", "-", "-f", book], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=ENV)
        head = subprocess.run(["head", "-c", "100"], stdin=etts.stdout, capture_output=True, timeout=120)
        etts.stdout.close()
        _, err = etts.communicate(timeout=120)   # hours of speech: only an early stop ends in time
        self.assertEqual(len(head.stdout), 100)
        self.assertEqual(err, b"")
        self.assertEqual(etts.returncode, 0)


class VoiceControls(unittest.TestCase):
    def test_rate_200_halves_the_audio_and_pitch_keeps_its_length(self):
        lengths = {}
        for args in (["--rate", "100"], ["--rate", "200"], ["--pitch", "200"]):
            r = run(args + ["--raw", "-", "--quiet"], stdin=SENTENCES)
            self.assertEqual(r.returncode, 0, r.stderr)
            lengths[" ".join(args)] = len(r.stdout)
        ratio = lengths["--rate 200"] / lengths["--rate 100"]
        self.assertTrue(0.4 < ratio < 0.6, lengths)
        self.assertTrue(0.9 < lengths["--pitch 200"] / lengths["--rate 100"] < 1.1, lengths)

    def test_whole_sentences_are_as_long_as_the_pieces_and_the_same_each_time(self):
        text = ["#M#s1# Kui me eile õhtul linnast koju sõitsime, hakkas sadama tugevat vihma, tuul murdis "
                "teeservas mitu vana puud ja elekter kadus kogu külas, nii et pidime õhtust sööma."]
        pieces = run(["--raw", "-", "--quiet"] + text)
        whole = run(["--raw", "-", "--quiet", "--whole-sentences"] + text)
        self.assertEqual(pieces.returncode, 0, pieces.stderr)
        self.assertEqual(whole.returncode, 0, whole.stderr)
        self.assertEqual(len(pieces.stdout), len(whole.stdout))
        self.assertNotEqual(pieces.stdout, whole.stdout)
        self.assertEqual(whole.stdout, run(["--raw", "-", "--quiet", "--whole-sentences"] + text).stdout)

    def test_out_of_range_percentages_are_usage_errors(self):
        for args in (["--rate", "10"], ["--pitch", "401"], ["--rate", "fast"], ["--pitch"]):
            r = run(args + ["--phonemes", "Tere."])
            self.assertEqual(r.returncode, 2, args)

    def test_no_normalize_leaves_digits_to_the_scanner(self):
        text = ["Kell on 10:30."]
        read_aloud = run(["--phonemes"] + text)
        as_written = run(["--phonemes", "--no-normalize"] + text)
        self.assertEqual(read_aloud.returncode, 0, read_aloud.stderr)
        self.assertEqual(as_written.returncode, 0, as_written.stderr)
        self.assertIn(b"| k y m - m e |", read_aloud.stdout)
        self.assertEqual(as_written.stdout, b"pau | k e l l | o n | pau\n")

    def test_lines_of_one_character_are_named(self):
        # Moving letter by letter: each line of standard input that is one
        # character is its name; with --no-normalize the letter is as written.
        cases = [("b\n", b"pau | b e e | pau\n"), (",\n", b"pau | k o - m a | pau\n"),
                 (" \n", b"pau | t y - h i k | pau\n"), ("\u00f5\n", b"pau | q q | pau\n")]
        for text, phonemes in cases:
            r = run(["--phonemes"], stdin=text.encode())
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stdout, phonemes, text)
        self.assertEqual(run(["--phonemes", "--no-normalize"], stdin=b"b\n").stdout, b"pau | b | pau\n")

    def test_acronyms_roman_numerals_and_endings(self):
        # Read as the words a reader says, written out and not normalized.
        cases = [("ETV", "ee tee vee"), ("7-le", "seitsmele"), ("XIX sajandil", "üheksateistkümnendal sajandil"),
                 ("3 tunniga", "kolme tunniga"), ("2031-03-09", "üheksas märts kaks tuhat kolmkümmend üks")]
        for text, words in cases:
            r = run(["--phonemes", text])
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stdout, run(["--phonemes", "--no-normalize", words]).stdout, text)


class LookInside(unittest.TestCase):
    def test_labels_are_the_debug_label_files(self):
        d = fresh_dir("labels")
        r = run(["--labels", "--debug-dir", d], stdin=SENTENCES)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, b"".join(read(os.path.join(d, "s%d.lab" % i)) for i in (1, 2, 3)))
        self.assertEqual(len(r.stdout.splitlines()), sum(len(read(os.path.join(d, "s%d.m.lab" % i)).splitlines())
                                                         for i in (1, 2, 3)))

    def test_labels_with_audio_speak_the_same(self):
        r = run(["--labels", "--wav", os.path.join(fresh_dir("labelsaudio"), "out.wav"), "Tere."])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, run(["--labels", "Tere."]).stdout)
        raw = run(["--raw", "-", "Tere."]).stdout
        data, _ = wav_data(os.path.join(SCRATCH, "labelsaudio", "out.wav"))
        self.assertEqual(data, raw)

    def test_phonemes_one_line_per_sentence(self):
        d = fresh_dir("phonemes")
        r = run(["--phonemes", "--debug-dir", d], stdin=SENTENCES)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.split(b"\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual(len(lines) - 1, 3)
        for i, line in enumerate(lines[:-1], 1):
            self.assertEqual(phones(line), read(os.path.join(d, "s%d.m.lab" % i)).split())
        self.assertEqual(lines[0], b"pau | t e - r e | pau")
        r.stdout.decode("utf-8")

    def test_trace_only_on_standard_error_in_utf8(self):
        r = run(["--phonemes", "--trace", "Läheb. #M#õ# Jah."])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "token(5) :Läheb\ntoken(1) :.\ntoken(5) :#M#õ# -> M,(1) :õ\n"
                                   "token(3) :Jah\ntoken(1) :.\n".encode("utf-8"))
        self.assertNotIn(b"token(", r.stdout)
        quiet = run(["--phonemes", "Läheb. #M#õ# Jah."])
        self.assertEqual(quiet.stderr, b"")
        self.assertEqual(quiet.stdout, r.stdout)


class ScreenReader(unittest.TestCase):
    """What a screen reader's user sets: punctuation levels, capitals, eSpeak NG's habits."""

    def phonemes(self, *args, stdin=b""):
        r = run(["--phonemes"] + list(args), stdin=stdin)
        self.assertEqual((r.returncode, r.stderr), (0, b""), args)
        return r.stdout

    def test_each_punctuation_level_says_more_marks_by_name_before_the_mark(self):
        text = "Tere, (kallis) *maailm*! Kas 5 % on palju?"
        lengths = []
        for level in ("none", "some", "most", "all"):
            lengths.append(len(self.phonemes("--punct=" + level, text)))
        self.assertTrue(lengths[0] < lengths[1] < lengths[2] < lengths[3], lengths)
        self.assertEqual(self.phonemes(text), self.phonemes("--punct=none", text))
        # Each name before its mark, which still ends the sentence or phrase.
        cases = [("--punct=all", "Tere, maailm! Jah.", "Tere koma, maailm hüüumärk! Jah punkt."),
                 ("--punct=most", "Vaata (lk 5): jah; ei", "Vaata algussulg(lk 5 lõpusulg) koolon: jah semikoolon; ei"),
                 ("--punct=some", "a*b, #1 ja 3 < 4!", "a tärn*b, trellimärk#1 ja 3 väiksem kui< 4!"),
                 ("--punct=all", "Oota... nüüd", "Oota mõttepunktid... nüüd"),
                 ("--punct=()", "Vaata (lk 5), jah!", "Vaata algussulg(lk 5 lõpusulg), jah!"),
                 ("--punct=…", "Oota… nüüd. Jah.", "Oota mõttepunktid... nüüd punkt. Jah punkt.")]
        for option, text, read in cases:
            self.assertEqual(self.phonemes(option, text), self.phonemes(read), (option, text))
        self.assertEqual(len(self.phonemes("--punct", "Tere. Jah.").splitlines()), 2)
        # The text as written keeps its marks unnamed.
        self.assertEqual(self.phonemes("--punct", "--no-normalize", "Tere, maailm!"),
                         self.phonemes("--no-normalize", "Tere, maailm!"))

    def test_k_tells_a_capital_letter_read_alone(self):
        for args, text, read in ((["-k", "2"], "A", "suur\nA"), (["-k1"], "Ä", "suur\nÄ"), (["-k", "0"], "A", "A"),
                                 (["-k", "20"], "a", "a"), (["-k", "2"], "Tere", "Tere"),
                                 (["-k", "2"], "vitamiin C", "vitamiin C")):
            self.assertEqual(self.phonemes(*args, text), self.phonemes(read), (args, text))
        lines = "A\nb\nC\nÕun\n".encode()
        self.assertEqual(self.phonemes("-k", "1", stdin=lines), self.phonemes(stdin="suur\nA\nb\nsuur\nC\nÕun\n".encode()))
        # A capital cut from what follows it by a read of standard input
        # (1,024 bytes at a time, Latin-9 bytes as they come).
        for pad in range(1020, 1025):
            for line, told in ((b"A", b"suur\nA"), (b"Ab", b"Ab")):
                text = b"jah " * (pad // 4) + b" " * (pad % 4) + b"\n" + line + b"\n"
                self.assertEqual(self.phonemes("-k", "1", "--latin9", stdin=text),
                                 self.phonemes("--latin9", stdin=text.replace(b"\n" + line + b"\n",
                                                                              b"\n" + told + b"\n")), (pad, line))

    def test_x_is_phonemes_and_q_makes_no_audio(self):
        self.assertEqual(run(["-x", "Tere."]).stdout, run(["--phonemes", "Tere."]).stdout)
        # -q opens no sound device: a driver that cannot be had is no error.
        env = dict(ENV, ETTS_AO_DRIVER="nosuch")
        self.assertEqual(run(["Tere."], env=env).returncode, 1)
        for args, out in ((["-q", "Tere."], b""), (["-q", "-x", "Tere."], run(["-x", "Tere."]).stdout)):
            r = run(args, env=env)
            self.assertEqual((r.returncode, r.stdout, r.stderr), (0, out, b""), args)
        # --quiet still only quiets the messages.
        d = fresh_dir("quiet")
        r = run(["--quiet", "--wav", os.path.join(d, "q.wav"), "Tere."])
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertGreater(wav_data(os.path.join(d, "q.wav"))[1], 1000)

    def test_outline_is_utf8(self):
        r = run(["--outline", "Sõna, õun!"])
        self.assertEqual(r.returncode, 0, r.stderr)
        text = r.stdout.decode("utf-8")
        self.assertIn("Lause: ", text)
        self.assertIn("Sõna: ", text)   # the caption
        self.assertIn(" õun", text)
        self.assertNotIn(b"\xf5", r.stdout)

    def test_manual_page_tells_what_ssml_refuses(self):
        page = read(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "etts", "etts.1")).decode()
        entry = page.split(".BR \\-m \", \" \\-\\-ssml\n")[1].split("\n.TP\n")[0].replace("\\-", "-")
        for option in ("--latin9", "--phonemes", "-x", "--labels", "--outline"):
            self.assertIn(option, entry)
            r = run(["-m", option, "<speak>Tere.</speak>"] if option != "--latin9" else
                    ["-m", option, "--raw", "-", "<speak>Tere.</speak>"])
            self.assertEqual(r.returncode, 2, option)


class Inputs(unittest.TestCase):
    def setUp(self):
        self.d = fresh_dir("inputs")
        self.plain = run(["--phonemes"], stdin="Läheb. Jah, aitäh!\n".encode()).stdout
        self.assertEqual(len(self.plain.splitlines()), 2)

    def test_byte_order_mark_is_skipped(self):
        f = write(os.path.join(self.d, "bom.txt"), b"\xef\xbb\xbf" + "Läheb. Jah, aitäh!\n".encode())
        r = run(["--phonemes", "-f", f])
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertEqual(r.stdout, self.plain)

    def test_invalid_utf8_is_told_once_and_the_rest_spoken(self):
        # Offsets: L 0, ä 1-2, heb 3-5, "." 6, space 7, then two bytes that
        # start no character, and a character cut off by the end of the file.
        f = write(os.path.join(self.d, "bad.txt"), b"L\xc3\xa4heb. \xff\xfe Jah, ait\xc3\xa4h!\n\xc3")
        r = run(["--phonemes", "-f", f])
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stderr, ("etts: %s: not UTF-8 from byte 8 on; such bytes were skipped "
                                    "(use --latin9 for ISO-8859-15 text)\n" % f).encode())
        self.assertEqual(r.stdout, self.plain)

    def test_utf8_forms_that_are_not_characters(self):
        for data, bad in ((b"ab\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80.", None),   # two, three and four bytes
                          (b"a\xef\xbb\xbfb.", None),          # a byte-order mark inside is a character
                          (b"a\xc0\x80b.", 1), (b"a\xc1\xbfb.", 1),                 # overlong
                          (b"ab\xe0\x80\x80.", 2), (b"abc\xf0\x80\x80\x80.", 3),   # overlong
                          (b"a\xed\xa0\x80.", 1),               # a surrogate
                          (b"a\xf4\x90\x80\x80.", 1), (b"a\xf5\x80.", 1),     # beyond U+10FFFF
                          (b"ab\x80.", 2), (b"ab\xe2\x82", 2), (b"ab\xe2\x82.", 2)):   # stray, cut off
            r = run(["--phonemes"], stdin=data)
            self.assertEqual(r.returncode, 0, data)
            told = b"" if bad is None else b"etts: standard input: not UTF-8 from byte %d on" % bad
            self.assertTrue(r.stderr.startswith(told) and r.stderr.count(b"\n") == (bad is not None), (data, r.stderr))

    def test_two_files_and_standard_input(self):
        a = write(os.path.join(self.d, "a.txt"), "Läheb.".encode())
        b = write(os.path.join(self.d, "b.txt"), "Jah, aitäh!".encode())
        r = run(["--phonemes", "-f", a, "-f", "-", "-f", b], stdin=b"Tere.")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        lines = r.stdout.splitlines()
        self.assertEqual(len(lines), 3)
        self.assertEqual([lines[0], lines[2]], self.plain.splitlines())
        self.assertEqual(lines[1], run(["--phonemes", "Tere."]).stdout.strip())

    def test_emoji_are_read_by_name_unless_not_normalized(self):
        named = run(["--phonemes"], stdin="Aitäh 👋🏽! Pere 👨‍👩‍👧‍👦 ja −5.".encode())
        words = run(["--phonemes"], stdin="Aitäh lehvitav käsi: keskmine nahatoon! "
                                           "Pere perekond: mees, naine, tüdruk, poiss ja -5.".encode())
        self.assertEqual((named.returncode, named.stderr), (0, b""))
        self.assertEqual(named.stdout, words.stdout)
        self.assertEqual(run(["--phonemes", "Aitäh 👋🏽! Pere 👨‍👩‍👧‍👦 ja −5."]).stdout, words.stdout)
        # The family sequence split between two reads of standard input.
        for pad in range(1000, 1024, 5):
            text = "Pere" + " ja" * (pad // 3) + " " * (pad % 3) + " 👨‍👩‍👧‍👦."
            self.assertEqual(run(["--phonemes"], stdin=text.encode()).stdout,
                             run(["--phonemes"], stdin=text.replace("👨‍👩‍👧‍👦", "perekond: mees, naine, tüdruk, "
                                                                                  "poiss").encode()).stdout, pad)
        # Without normalization what Latin-9 lacks is skipped, as before.
        self.assertEqual(run(["--phonemes", "--no-normalize"], stdin="Aitäh 👋🏽!".encode()).stdout,
                         run(["--phonemes", "--no-normalize"], stdin="Aitäh !".encode()).stdout)

    def test_latin9_bytes(self):
        r = run(["--phonemes", "--latin9"], stdin="Läheb. Jah, aitäh!\n".encode("iso8859-15"))
        self.assertEqual((r.returncode, r.stdout), (0, self.plain))

    def test_text_after_an_overlong_token_is_spoken(self):
        # 40,000 bytes of base64 without a break: more than the scanner's
        # buffer holds, with or without the normalizing source in front.
        blob = b"QUJD" * 10000
        r = run(["--phonemes"], stdin=b"L\xc3\xa4heb. " + blob + b" Jah, ait\xc3\xa4h!\n")
        self.assertEqual(r.returncode, 3)
        self.assertEqual(r.stderr, b"etts: a token too long for the scanner was left out; "
                                   b"the text around it was spoken\n")
        self.assertEqual(r.stdout, self.plain)

    def test_a_sentence_without_end_marks_is_cut_into_pieces(self):
        hashes = run(["--phonemes"], stdin=b"#" * 10000)
        self.assertEqual(hashes.returncode, 0, hashes.stderr)
        self.assertEqual(len(hashes.stdout.splitlines()), 10000 // 80)
        words = run(["--phonemes"], stdin=b"sana " * 1400)   # 7,000 bytes, 1,400 tokens
        self.assertEqual(len(words.stdout.splitlines()), 1400 // 80 + 1)
        # One word of 7,999 letters: spoken in pieces, no sentence holding more
        # than the byte limit (500) and one piece (40) of them.
        blob = run(["--phonemes"], stdin=b"ka" * 3999 + b"k.")
        self.assertEqual(blob.returncode, 0, blob.stderr)
        lines = blob.stdout.splitlines()
        self.assertEqual(sum(len(phones(l)) for l in lines), 7999 + 2 * len(lines))   # and a pause at each edge
        self.assertLessEqual(max(len(phones(l)) for l in lines), 500 + 40 + 2)

    def test_progress_only_on_a_terminal_without_other_output_and_erased(self):
        f = write(os.path.join(self.d, "long.txt"), "Tere. Jah. Ei. Aitäh. Hästi. Veel.\n".encode())
        for extra, same_terminal, shown in (([], False, True), (["--quiet"], False, False), ([], True, False)):
            master, slave = pty.openpty()
            out = os.path.join(self.d, "long.raw")
            r = subprocess.run([ETTS, "--phonemes", "--raw", out, "-f", f] + extra,
                               stdout=slave if same_terminal else subprocess.PIPE, stderr=slave, env=ENV, timeout=120)
            os.close(slave)
            seen = b""
            try:
                while True:
                    chunk = os.read(master, 4096)
                    if not chunk:
                        break
                    seen += chunk
            except OSError:
                pass
            os.close(master)
            self.assertEqual(r.returncode, 0)
            phone_lines = (seen if same_terminal else r.stdout).count(b"pau |")
            self.assertEqual(phone_lines, 6, seen)
            if shown:
                self.assertRegex(seen, rb"etts: 4 sentences, 0\.0 kB read \(100%\), [0-9.]+ s of audio, "
                                       rb"[0-9.]+\xc3\x97 (faster|slower) than real time")
                # Erased before the summary.
                self.assertRegex(seen, rb"\r\x1b\[Ketts: wrote %s: %d samples, [^\r]*\r\n$"
                                 % (re.escape(out.encode()), os.path.getsize(out) // 2))
            else:
                self.assertNotIn(b"sentences", seen)


class Terminal(unittest.TestCase):
    def read_line(self, fd):
        line = b""
        while not line.endswith(b"\n"):   # one byte at a time: a line must come before the next is read
            ready, _, _ = select.select([fd], [], [], 60)
            self.assertTrue(ready, "nothing spoken within a minute: " + repr(line))
            chunk = os.read(fd, 1)
            self.assertTrue(chunk, line)
            line += chunk
        return line

    def test_a_typed_line_is_spoken_when_entered(self):
        # Lines without an end mark: only the line's end lets them be spoken.
        # The last two come at once, as pasted.
        typed = [["Tere"], ["Kuidas läheb"], ["Hästi, aitäh", "Head aega"]]
        master, slave = pty.openpty()
        etts = subprocess.Popen([ETTS, "--phonemes"], stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=ENV)
        os.close(slave)
        try:
            spoken = []
            for lines in typed:
                os.write(master, "".join(line + "\n" for line in lines).encode())
                for _ in lines:
                    spoken.append(self.read_line(etts.stdout.fileno()))
            os.write(master, b"\x04")   # end of input at the start of a line
            rest, err = etts.communicate(timeout=60)
        finally:
            if etts.poll() is None:
                etts.kill()
                etts.wait()
            os.close(master)
        self.assertEqual((etts.returncode, rest, err), (0, b"", b""))
        self.assertEqual(spoken, [run(["--phonemes", line]).stdout for lines in typed for line in lines])


class DebugFiles(unittest.TestCase):
    def test_three_marked_sentences(self):
        d = fresh_dir("marked")
        r = run(["--debug-dir", d], stdin=SENTENCES)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual((r.stdout, r.stderr), (b"", b""))
        names = sorted(os.listdir(d))
        self.assertEqual(names, ["000.txt", "s1.lab", "s1.m.lab", "s2.lab", "s2.m.lab", "s3.lab", "s3.m.lab"])
        lines = read(os.path.join(d, "000.txt")).split(b"\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual([l.split(b" ")[0] for l in lines[:-1]], [b"s1", b"s2", b"s3"])
        self.assertEqual(read(os.path.join(d, "s1.m.lab")), b"pau\nt\ne\nr\ne\npau\n")
        self.assertEqual(lines[1], b"s2 SIL k u i d a s ssil l x h e b SIL")

    def test_unmarked_sentences_get_files_of_their_own(self):
        d = fresh_dir("unmarked")
        r = run(["--debug-dir", d], stdin=b"Tere.\nKuidas?\nAga!\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        names = sorted(os.listdir(d))
        self.assertEqual(names, ["000.txt", "utt000.lab", "utt000.m.lab", "utt001.lab", "utt001.m.lab",
                                 "utt002.lab", "utt002.m.lab"])
        self.assertEqual(read(os.path.join(d, "000.txt")).count(b"\n"), 3)
        self.assertEqual(read(os.path.join(d, "utt002.m.lab")), b"pau\na\ng\na\npau\n")

    def test_debug_directory_from_the_environment(self):
        d = fresh_dir("fromenv")
        env = dict(ENV, ETTS_DEBUG_DIR=d, ETTS_AO_DRIVER="null")   # and the speech played
        r = run([], stdin=SENTENCES, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("s1.lab", os.listdir(d))

    def test_latin9_input(self):
        d = fresh_dir("latin9")
        r = run(["--debug-dir", d, "--latin9"], stdin="Läheb.\n".encode("iso8859-15"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(read(os.path.join(d, "000.txt")), b" SIL l x h e b SIL\n")

    @unittest.skipIf(shutil.which("strace") is None, "strace is not installed")
    def test_no_file_is_written_without_a_debug_directory(self):
        d = fresh_dir("nofiles")
        log = os.path.join(SCRATCH, "nofiles.strace")
        out = os.path.join(d, "out.wav")
        # The leak checker cannot run under ptrace.
        r = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=open,openat,creat,mkdir,mkdirat",
                            ETTS, "--wav", out, "--phonemes"], input=SENTENCES, capture_output=True,
                           env=without_leak_check(), timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log, encoding="utf-8", errors="replace") as f:
            made = [l for l in f if "mkdir" in l or "O_CREAT" in l or "O_WRONLY" in l or "O_RDWR" in l]
        self.assertEqual(len(made), 1, made)   # the WAV file only
        self.assertIn(out, made[0])
        self.assertEqual(os.listdir(d), ["out.wav"])

    def test_graph_files(self):
        if shutil.which("dot") is None:
            self.skipTest("dot is not installed")
        d = fresh_dir("graph")
        r = run(["--debug-dir", d, "--graph", "Tere. Kuidas?"])
        self.assertEqual(r.returncode, 0, r.stderr)
        names = set(os.listdir(d))
        for n in ("lab1.dot", "lab1.dot.png", "lab1.dot.cmapx", "lab2.dot", "lab2.dot.png"):
            self.assertIn(n, names)
        with open(os.path.join(d, "lab1.dot"), "rb") as f:
            self.assertIn("Sõna".encode("utf-8"), f.read())   # converted to UTF-8


class Ssml(unittest.TestCase):
    def raw(self, *args):
        r = run(["--raw", "-", "--quiet"] + list(args))
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def test_a_document_speaks_its_text_and_its_breaks(self):
        plain = self.raw("Tere.").stdout
        self.assertEqual(self.raw("-m", "<speak>Tere.</speak>").stdout, plain)
        paused = self.raw("--ssml", '<speak>Tere.<break time="1s"/></speak>').stdout
        self.assertEqual(paused[:len(plain)], plain)
        self.assertEqual(paused[len(plain):], bytes(2 * 16000))

    def test_a_malformed_document_is_spoken_as_plain_text_with_one_message(self):
        doc = "<speak>Tere <b>maailm</speak>"
        r = self.raw("-m", doc)
        self.assertEqual(r.stdout, self.raw(doc).stdout)
        self.assertEqual(r.stderr.count(b"\n"), 1, r.stderr)
        self.assertIn(b"not well-formed", r.stderr)

    def test_ssml_is_spoken_not_looked_into(self):
        for args in (["-m", "--phonemes"], ["-m", "--latin9", "--raw", "-"]):
            self.assertEqual(run(args + ["<speak>Tere.</speak>"]).returncode, 2, args)



class Words(unittest.TestCase):
    """--words: one line per word, its first sample in the whole output and its bytes in the input."""

    TEXT = "Tere, 12. mai jne 😀 ja A5-formaat!"

    def words(self, args, stdin=b"", env=None):
        d = fresh_dir("words")
        path = os.path.join(d, "words.txt")
        r = run(["--quiet", "--words", path] + args, stdin=stdin, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = read(path).decode("utf-8").splitlines()
        return [tuple(int(f) if i < 3 else f for i, f in enumerate(l.split("\t"))) for l in lines], r

    def check(self, words, source, samples, plain=True):
        self.assertTrue(words)
        for sample, start, end, text in words:
            self.assertEqual(source[start:end].decode("utf-8"), text)
            self.assertLess(sample, samples)
        self.assertEqual([w[0] for w in words], sorted(w[0] for w in words))
        if not plain:
            return
        # Every letter and every character outside ASCII lies in a word.
        covered = set(i for _, start, end, _ in words for i in range(start, end))
        for i, c in enumerate(source):
            if chr(c).isalnum() or c >= 0x80:
                self.assertIn(i, covered, (source, i))

    def test_every_output_and_both_modes_tell_the_same_words(self):
        d = fresh_dir("words-audio")
        wav = os.path.join(d, "out.wav")
        words, _ = self.words(["--wav", wav, self.TEXT])
        self.check(words, self.TEXT.encode(), wav_data(wav)[1])
        self.assertEqual([w[3] for w in words], ["Tere", "12.", "mai", "jne", "😀", "ja", "A5-formaat"])
        raw = self.words(["--raw", os.path.join(d, "out.raw"), self.TEXT])[0]
        whole = self.words(["--whole-sentences", "--wav", wav, self.TEXT])[0]
        played = self.words([self.TEXT], env=dict(ENV, ETTS_AO_DRIVER="null"))[0]
        self.assertEqual(raw, words)
        self.assertEqual(whole, words)
        self.assertEqual(played, words)

    def test_offsets_count_the_bytes_of_every_input_from_the_first(self):
        d = fresh_dir("words-files")
        one = write(os.path.join(d, "one.txt"), "Esimene rida.\nTeine 😀 rida.\n".encode())
        two = write(os.path.join(d, "two.txt"), "Kolmas fail, ära unusta.\n".encode())
        wav = os.path.join(d, "out.wav")
        words, _ = self.words(["--wav", wav, "-f", one, "-f", "-"], stdin=read(two))
        self.check(words, read(one) + read(two), wav_data(wav)[1])
        self.assertEqual([w[3] for w in words][-4:], ["Kolmas", "fail", "ära", "unusta"])
        # The second input's words come after all of the first's audio.
        first = os.path.join(d, "first.wav")
        self.assertEqual(run(["--quiet", "--wav", first, "-f", one]).returncode, 0)
        second, _ = self.words(["--wav", os.path.join(d, "second.wav"), "-f", two])
        self.assertEqual(words[-4][0], wav_data(first)[1] + second[0][0])

    def test_a_capital_told_and_named_lines_keep_their_bytes(self):
        d = fresh_dir("words-k")
        wav = os.path.join(d, "out.wav")
        source = "Tere\nA\nõ\n".encode()
        words, _ = self.words(["-k", "1", "--wav", wav], stdin=source)
        self.check(words, source, wav_data(wav)[1])
        self.assertEqual([w[3] for w in words], ["Tere", "A", "õ"])  # "suur aa" from "A"

    def test_an_ssml_document_tells_its_own_bytes(self):
        d = fresh_dir("words-ssml")
        doc = '<speak>Tere <say-as interpret-as="characters">AB</say-as>, <sub alias="Eesti">EE</sub>!</speak>'
        wav = os.path.join(d, "out.wav")
        words, _ = self.words(["--ssml", "--wav", wav, doc])
        self.check(words, doc.encode(), wav_data(wav)[1], plain=False)
        self.assertEqual([w[3] for w in words], ["Tere", "AB", "EE"])

    def test_standard_output_and_no_audio_are_usage_errors(self):
        for args in (["--words", "-", "--raw", "-"], ["--words", "-", "--phonemes"], ["--words", "w.txt", "-q"]):
            self.assertEqual(run(args + ["Tere."]).returncode, 2, args)

    def test_words_on_standard_output_beside_a_wav_file(self):
        d = fresh_dir("words-stdout")
        r = run(["--quiet", "--words", "-", "--wav", os.path.join(d, "out.wav"), "Tere, maailm!"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([l.split(b"\t")[3] for l in r.stdout.splitlines()], [b"Tere", b"maailm"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
