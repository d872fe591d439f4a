#!/usr/bin/env python3
"""The real speech-dispatcher server speaking through an installed sd_etts.
The build is installed under one prefix and the tree moved to another, so
that the module must find its library and its data relative to itself (its
etts.conf, as an older one would, names the data at the first prefix).  The
server is started here on a private socket with a private configuration and
the moved module directory (sd_etts beside a link to the system's
sd_espeak-ng, no AddModule: both are found by autodetection, and
LanguageDefaultModule sends Estonian to etts), its audio played by libao's
null driver, so no sound device is needed.  spd-say must list both modules;
two Estonian sentences and a character must be spoken by sd_etts, with as
many samples as the driver makes of the same text (the module's log, which
the server keeps, tells), and English by espeak-ng.

usage: sdserver_test.py BUILD_DIR ETTS DEMO_DATA SCRATCH_DIR
Exits 77 (skipped) only when the server cannot start at all.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

BUILD, ETTS, DATA, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:5])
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


def find(root, name):
    for d, _, files in os.walk(root):
        if name in files:
            return os.path.join(d, name)
    raise AssertionError("the install under %s has no %s" % (root, name))


def install_moved():
    """Installs the build under one prefix, moves the tree to another and
    returns (module directory, installed etts.conf, first prefix)."""
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        cache = f.read()
    module_dir = re.search(r"^ETTS_SPEECHD_MODULE_DIR:\w+=(.*)$", cache, re.M).group(1)
    prefix = re.search(r"^CMAKE_INSTALL_PREFIX:\w+=(.*)$", cache, re.M).group(1)
    # An install under another prefix would still write there (/etc under /usr).
    if module_dir.startswith("/") or prefix == "/usr":
        skip("the build installs outside any prefix (%s, prefix %s)" % (module_dir, prefix))
    first, moved = os.path.join(SCRATCH, "prefix1"), os.path.join(SCRATCH, "prefix2")
    subprocess.run(["cmake", "--install", BUILD, "--prefix", first], check=True, stdout=subprocess.DEVNULL)
    os.rename(first, moved)
    return os.path.dirname(find(moved, "sd_etts")), find(moved, "etts.conf"), first


def main():
    server_bin, say_bin = shutil.which("speech-dispatcher"), shutil.which("spd-say")
    if not server_bin or not say_bin:
        skip("speech-dispatcher or spd-say is not installed")
    shutil.rmtree(SCRATCH, ignore_errors=True)
    conf, run, home, log = (os.path.join(SCRATCH, d) for d in ("conf", "run", "home", "log"))
    for d in (os.path.join(conf, "modules"), run, home, log):
        os.makedirs(d)
    os.chmod(run, 0o700)
    module_dir, etts_conf, first_prefix = install_moved()
    # The other module, as a package would have installed it beside ours.
    espeak = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
    if not os.path.exists(espeak):
        skip(espeak + " is not installed")
    os.symlink(espeak, os.path.join(module_dir, "sd_espeak-ng"))
    with open(etts_conf) as f:
        installed_conf = f.read()
    write(os.path.join(conf, "modules", "etts.conf"),
          installed_conf + 'EttsDataDir "%s/share/etts/demo-data"\n' % first_prefix)
    if os.path.exists("/etc/speech-dispatcher/modules/espeak-ng.conf"):
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(conf, "modules"))
    write(os.path.join(conf, "speechd.conf"),
          'LogLevel 5\nLogDir "%s"\nAudioOutputMethod "libao"\nDefaultVolume 100\n'
          'DefaultModule "espeak-ng"\nLanguageDefaultModule "et" "etts"\n' % log)
    # libao reads its driver from ~/.libao: the null driver plays nothing.
    write(os.path.join(home, ".libao"), "default_driver=null\n")
    sock = os.path.join(run, "speechd.sock")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("ETTS_", "SPEECHD_", "XDG_")) and k != "LD_LIBRARY_PATH"}
    env.update(HOME=home, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), SPEECHD_ADDRESS="unix_socket:" + sock)
    server = subprocess.Popen([server_bin, "-s", "-C", conf, "-m", module_dir, "-S", sock, "-P", os.path.join(run, "pid"),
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
        listed = subprocess.run([say_bin, "-O"], env=env, capture_output=True, timeout=60, text=True)
        modules = listed.stdout.split()
        if "etts" not in modules or "espeak-ng" not in modules:
            raise AssertionError("spd-say -O lists %s, not both etts and espeak-ng" % modules)
        # Estonian by language alone; the last a control character, which
        # the server passes on raw; English goes to espeak-ng.
        for args in (["-l", "et", "Tere, maailm."], ["-l", "et", "-c", "a"], ["-l", "et", "Tere\x01maailm."],
                     ["-l", "en", "Hello."]):
            said = subprocess.run([say_bin, "-w"] + args, env=env, capture_output=True, timeout=60)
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
    if "is missing; using %s/" % os.path.dirname(os.path.dirname(module_dir)) not in module_log:
        raise AssertionError("sd_etts did not say it took the data beside it:\n" + module_log[-2000:])
    spoken = [int(n) for n in re.findall(r"^sd_etts: spoke a message: ([0-9]+) samples$", module_log, re.M)]
    want = [driver_samples("Tere, maailm."), driver_samples("a"), driver_samples("Tere maailm.")]
    if spoken != want:
        raise AssertionError("sd_etts spoke %s samples, the driver makes %s:\n%s" % (spoken, want, module_log[-2000:]))
    with open(os.path.join(log, "speech-dispatcher.log"), encoding="utf-8", errors="replace") as f:
        routed = re.findall(r"speechd: +Desired output module is (\S+)$", f.read(), re.M)
    if routed != ["etts", "etts", "etts", "espeak-ng"]:
        raise AssertionError("the server sent the messages to %s" % routed)
    print("sd_etts, installed and moved, spoke %s samples through speech-dispatcher" % spoken)


if __name__ == "__main__":
    main()
