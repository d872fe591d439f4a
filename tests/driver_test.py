#!/usr/bin/env python3
"""The native driver end to end: options, debug files and the WAV file.

usage: driver_test.py ETTS DEMO_DATA SCRATCH_DIR
"""
import os
import shutil
import subprocess
import sys
import unittest
import wave
import array

ETTS, DATA, SCRATCH = sys.argv[1:4]


def run(args, stdin=b""):
    return subprocess.run([ETTS] + args, input=stdin, capture_output=True, timeout=120)


def fresh_dir(name):
    path = os.path.join(SCRATCH, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


class Options(unittest.TestCase):
    def test_help(self):
        r = run(["--help"])
        self.assertEqual(r.returncode, 0)
        self.assertIn(b"--wav FILE", r.stdout)

    def test_unknown_option(self):
        r = run(["--loud", "Tere."])
        self.assertNotEqual(r.returncode, 0)
        self.assertIn(b"unknown option --loud", r.stderr)

    def test_missing_data_directory(self):
        r = run(["--data", "/nonexistent/etts", "Tere."])
        self.assertNotEqual(r.returncode, 0)
        self.assertIn(b"cannot read data directory /nonexistent/etts", r.stderr)

    def test_unwritable_wav(self):
        r = run(["--wav", "/nonexistent/dir/out.wav", "Tere."])
        self.assertNotEqual(r.returncode, 0)
        self.assertIn(b"cannot write /nonexistent/dir/out.wav", r.stderr)


class Wav(unittest.TestCase):
    def test_speaks_arguments_into_a_wav_file(self):
        d = fresh_dir("wav")
        out = os.path.join(d, "out.wav")
        r = run(["--debug-dir", d, "--wav", out, "Tere, maailm!"])
        self.assertEqual(r.returncode, 0, r.stderr)
        with wave.open(out, "rb") as w:
            self.assertEqual(w.getnchannels(), 1)
            self.assertEqual(w.getsampwidth(), 2)
            self.assertEqual(w.getframerate(), 16000)
            frames = w.getnframes()
            samples = array.array("h", w.readframes(frames))
        self.assertEqual(len(samples), frames)
        self.assertGreater(frames / 16000, 0.4)   # two words and three pauses
        self.assertLess(frames / 16000, 10.0)
        self.assertGreater(max(abs(s) for s in samples), 1000)
        self.assertEqual(os.path.getsize(out), 44 + 2 * frames)


class DebugFiles(unittest.TestCase):
    def test_three_marked_sentences(self):
        d = fresh_dir("marked")
        text = "#M#s1# Tere. #M#s2# Kuidas läheb? #M#s3# Hästi!\n".encode("utf-8")
        r = run(["--debug-dir", d], stdin=text)
        self.assertEqual(r.returncode, 0, r.stderr)
        names = sorted(os.listdir(d))
        for i in (1, 2, 3):
            self.assertIn("s%d.lab" % i, names)
            self.assertIn("s%d.m.lab" % i, names)
        with open(os.path.join(d, "000.txt"), "rb") as f:
            lines = f.read().split(b"\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual([l.split(b" ")[0] for l in lines[:-1]], [b"s1", b"s2", b"s3"])
        with open(os.path.join(d, "s1.m.lab"), "rb") as f:
            self.assertEqual(f.read(), b"pau\nt\ne\nr\ne\npau\n")
        self.assertEqual(lines[1], b"s2 SIL k u i d a s ssil l x h e b SIL")

    def test_latin9_input(self):
        d = fresh_dir("latin9")
        r = run(["--debug-dir", d, "--latin9"], stdin="Läheb.\n".encode("iso8859-15"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(d, "000.txt"), "rb") as f:
            self.assertEqual(f.read(), b" SIL l x h e b SIL\n")

    def test_unmarked_sentences_get_numbered_files(self):
        d = fresh_dir("unmarked")
        r = run(["--debug-dir", d], stdin=b"Tere.\nKuidas?\nAga!\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(os.listdir(d)), ["000.txt"] + ["utt%03d.%s" % (i, e) for i in range(3)
                                                               for e in ("lab", "m.lab")])
        with open(os.path.join(d, "000.txt"), "rb") as f:
            self.assertEqual(f.read().count(b"\n"), 3)
        with open(os.path.join(d, "utt002.m.lab"), "rb") as f:
            self.assertEqual(f.read(), b"pau\na\ng\na\npau\n")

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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
