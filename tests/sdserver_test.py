#!/usr/bin/env python3
"""The real speech-dispatcher server speaking through sd_etts: the server is
started here on a private socket with a private configuration (the module
added with AddModule, its audio handled by the server and played by libao's
null driver, so no sound device is needed), spd-say speaks two sentences and a
character through the module, and the server is killed at the end.  The
module's log, which the server keeps, must show that it was sd_etts that
spoke, with as many samples as the driver makes of the same text.

usage: sdserver_test.py SD_ETTS ETTS DEMO_DATA SCRATCH_DIR
Exits 77 (skipped) only when the server cannot start at all.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

SD_ETTS, ETTS, DATA, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:5])
SKIP = 77


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def driver_samples(text):
    out = subprocess.run([ETTS, "--quiet", "--raw", "-", "--", text], capture_output=True, timeout=120, check=True)
    return len(out.stdout) // 2


def main():
    server_bin, say_bin = shutil.which("speech-dispatcher"), shutil.which("spd-say")
    if not server_bin or not say_bin:
        skip("speech-dispatcher or spd-say is not installed")
    shutil.rmtree(SCRATCH, ignore_errors=True)
    conf, run, home, log = (os.path.join(SCRATCH, d) for d in ("conf", "run", "home", "log"))
    for d in (os.path.join(conf, "modules"), run, home, log):
        os.makedirs(d)
    os.chmod(run, 0o700)
    write(os.path.join(conf, "modules", "etts.conf"), 'EttsDataDir "%s"\n' % DATA)
    write(os.path.join(conf, "speechd.conf"),
          'LogLevel 5\nLogDir "%s"\nAudioOutputMethod "libao"\nDefaultVolume 100\n'
          'AddModule "etts" "%s" "%s"\nDefaultModule etts\n'
          % (log, SD_ETTS, os.path.join(conf, "modules", "etts.conf")))
    # libao reads its driver from ~/.libao: the null driver plays nothing.
    write(os.path.join(home, ".libao"), "default_driver=null\n")
    sock = os.path.join(run, "speechd.sock")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("ETTS_", "SPEECHD_", "XDG_"))}
    env.update(HOME=home, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), SPEECHD_ADDRESS="unix_socket:" + sock)
    server = subprocess.Popen([server_bin, "-s", "-C", conf, "-S", sock, "-P", os.path.join(run, "pid"),
                               "-t", "60", "-L", log], env=env, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(SCRATCH, "server.err"), "wb"), start_new_session=True)
    try:
        deadline = time.monotonic() + 20
        while not os.path.exists(sock):
            if server.poll() is not None:
                # Once it has a log, it started: what ended it is ours to mend.
                if os.path.exists(os.path.join(log, "speech-dispatcher.log")):
                    raise AssertionError("the server ended (exit status %s); see %s" % (server.returncode, log))
                skip("the server did not start (exit status %s); see %s" % (server.returncode, SCRATCH))
            if time.monotonic() > deadline:
                skip("the server made no socket in 20 s")
            time.sleep(0.1)
        # The last: a control character, which the server passes on raw.
        for args in (["Tere, maailm."], ["-c", "a"], ["Tere\x01maailm."]):
            said = subprocess.run([say_bin, "-w", "-o", "etts", "-l", "et"] + args, env=env,
                                  capture_output=True, timeout=60)
            if said.returncode != 0:
                raise AssertionError("spd-say %s failed: %s" % (args, said.stderr.decode(errors="replace")))
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()
    with open(os.path.join(log, "etts.log"), encoding="utf-8", errors="replace") as f:
        module_log = f.read()
    if not re.search(r"^sd_etts: etts [0-9.]+: Estonian voice at 16000 Hz$", module_log, re.M):
        raise AssertionError("sd_etts did not start in the server:\n" + module_log[-2000:])
    spoken = [int(n) for n in re.findall(r"^sd_etts: spoke a message: ([0-9]+) samples$", module_log, re.M)]
    want = [driver_samples("Tere, maailm."), driver_samples("a"), driver_samples("Tere maailm.")]
    if spoken != want:
        raise AssertionError("sd_etts spoke %s samples, the driver makes %s:\n%s" % (spoken, want, module_log[-2000:]))
    print("sd_etts spoke %s samples through speech-dispatcher" % spoken)


if __name__ == "__main__":
    main()
