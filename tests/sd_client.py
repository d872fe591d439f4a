"""The server's side of speech-dispatcher's output module protocol, for
driving a module (sd_etts, sd_espeak-ng) as the server does: commands in,
replies, events and decoded audio messages out."""
import os
import select
import subprocess
import time


class Timeout(Exception):
    pass


def commands(path):
    """The commands of a recorded session: each its lines, with the data up to "." for those that carry data."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line:
            continue
        cmd = [line]
        if line in ("SPEAK", "CHAR", "KEY", "SOUND_ICON", "SET", "AUDIO", "LOGLEVEL"):
            while i < len(lines):
                cmd.append(lines[i])
                i += 1
                if cmd[-1] == ".":
                    break
        out.append(cmd)
    return out


class Module:
    """One module process; stderr goes to log."""

    def __init__(self, argv, log, env=None):
        self.log = open(log, "wb")
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, env=env)
        self.buf = b""

    def send(self, *lines):
        self.proc.stdin.write("".join(line + "\n" for line in lines).encode("utf-8"))
        self.proc.stdin.flush()

    def _fill(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise Timeout("no answer from the module")
        ready, _, _ = select.select([self.proc.stdout], [], [], left)
        if not ready:
            raise Timeout("no answer from the module")
        data = os.read(self.proc.stdout.fileno(), 1 << 16)
        if not data:
            raise EOFError("the module closed its output")
        self.buf += data

    def _line(self, deadline):
        while b"\n" not in self.buf:
            self._fill(deadline)
        line, self.buf = self.buf.split(b"\n", 1)
        return line

    def message(self, timeout=60):
        """The next thing the module said: ("line", text), ("mark", name), ("icon", name) or ("audio", pcm, header)."""
        deadline = time.monotonic() + timeout
        line = self._line(deadline)
        if line.startswith(b"705-"):
            header = {}
            while not line.startswith(b"705-AUDIO\0"):
                key, value = line[4:].decode().split("=")
                header[key] = int(value)
                line = self._line(deadline)
            pcm = bytearray()
            data = line[len(b"705-AUDIO\0"):]
            i = 0
            while i < len(data):
                if data[i] == 0x7D:
                    pcm.append(data[i + 1] ^ 0x20)
                    i += 2
                else:
                    pcm.append(data[i])
                    i += 1
            end = self._line(deadline)
            if end != b"705 AUDIO":
                raise ValueError("audio message not closed: %r" % end[:40])
            return ("audio", bytes(pcm), header)
        text = line.decode("utf-8")
        for code, kind, closing in (("700", "mark", "700 INDEX MARK"), ("706", "icon", "706 ICON")):
            if text.startswith(code + "-"):
                end = self._line(deadline).decode()
                if end != closing:
                    raise ValueError("%s event not closed: %r" % (kind, end))
                return (kind, text[4:])
        return ("line", text)

    def reply(self, timeout=60):
        """The next line, which must not be audio."""
        m = self.message(timeout)
        if m[0] != "line":
            raise ValueError("expected a reply, got %s" % m[0])
        return m[1]

    def until_end(self, timeout=60, on_audio=None):
        """Everything up to and including the event that ends a message (END, STOP or PAUSE)."""
        events = []
        while True:
            m = self.message(timeout)
            events.append(m)
            if m[0] == "audio" and on_audio is not None:
                on_audio(m)
            if m[0] == "line" and m[1] in ("702 END", "703 STOP", "704 PAUSE"):
                return events

    def close(self, timeout=30):
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            return self.proc.wait(timeout)
        finally:
            self.proc.stdout.close()
            self.log.close()


def samples(events):
    """The number of samples in the audio messages among events."""
    return sum(len(e[1]) // 2 for e in events if e[0] == "audio")


def shape(events):
    """events with each run of audio messages as one "audio"."""
    out = []
    for e in events:
        item = "audio" if e[0] == "audio" else e[1] if e[0] == "line" else "%s %s" % e[:2]
        if item != "audio" or not out or out[-1] != "audio":
            out.append(item)
    return out
