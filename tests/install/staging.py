"""What the install tests share: the build folder, a staged install, a
clean environment, and processes with bounded time-outs.

The build folder comes from TARNWICK_INSTALL_BUILD (CTest sets it), else
./build."""

import os
import re
import signal
import struct
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("TARNWICK_INSTALL_BUILD") or ROOT / "build").resolve()
REPORT = "sites/demo/Shared%20Documents/Report.pdf"
MODULE = "usr/lib/varnex/plugins/Tarnwick.vpi"
COMMAND_SECONDS = 120
START_SECONDS = 20

sys.path.insert(0, str(ROOT / "emulator"))
from spemu.pdf import make_pdf  # noqa: E402,F401

sys.path.pop(0)


def configured():
    return (BUILD / "cmake_install.cmake").exists()


def run(command, **options):
    options.setdefault("capture_output", True)
    options.setdefault("timeout", COMMAND_SECONDS)
    return subprocess.run(command, **options)


def stage(destination, component=None):
    """Installs the build folder under `destination` with the prefix /usr;
    returns the files it put there, relative to `destination`."""
    command = ["cmake", "--install", str(BUILD), "--prefix", "/usr"]
    if component:
        command += ["--component", component]
    finished = run(command, env=dict(os.environ, DESTDIR=str(destination)), text=True)
    if finished.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + finished.stdout + finished.stderr)
    return files_under(destination)


def files_under(folder):
    folder = Path(folder)
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if not p.is_dir())


def clean_environment(home):
    """A person's session on a machine without the build tree: no library,
    program or desktop paths from this one, a home of its own."""
    dropped = ("TARNWICK_", "XDG_", "LD_", "QT_", "DBUS_", "DESKTOP_", "KDE_", "GNOME_", "MATE_")
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(dropped) and key not in ("DISPLAY", "WAYLAND_DISPLAY", "BROWSER")}
    environment.update(HOME=str(home), TMPDIR=str(home / "tmp"), LC_ALL="C.UTF-8")
    (home / "tmp").mkdir(parents=True, exist_ok=True)
    return environment


def png_size(path):
    header = Path(path).read_bytes()[:24]
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


def is_elf(path):
    with open(path, "rb") as data:
        return data.read(4) == b"\x7fELF"


class Live:
    """A started process whose output is read as it comes, to wait for a
    line; ended by a signal to its own process group."""

    def __init__(self, command, environment, cwd):
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=environment, cwd=str(cwd),
                                        start_new_session=True)
        self._text = []
        self._errors = []
        self._changed = threading.Condition()
        self._readers = [threading.Thread(target=self._pump, args=(stream, sink), daemon=True)
                         for stream, sink in ((self.process.stdout, self._text),
                                              (self.process.stderr, self._errors))]
        for reader in self._readers:
            reader.start()

    def _pump(self, stream, sink):
        for raw in iter(stream.readline, b""):
            with self._changed:
                sink.append(raw.decode("utf-8", "replace"))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def text(self):
        with self._changed:
            return "".join(self._text)

    def expect(self, pattern, timeout=COMMAND_SECONDS):
        """Waits for a line matching `pattern` while the process runs;
        returns the match."""
        regex = re.compile(pattern, re.M)
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                found = regex.search("".join(self._text))
                if found:
                    return found
                ended = self.process.poll() is not None and not any(r.is_alive() for r in self._readers)
                if ended or time.monotonic() > deadline:
                    raise AssertionError("no line matching %r in:\n%s\nstderr:\n%s\nexit status: %s"
                                         % (pattern, "".join(self._text), "".join(self._errors),
                                            self.process.poll()))
                self._changed.wait(0.5)

    def end(self, number=signal.SIGTERM):
        """Sends `number` to the process group unless the process has ended;
        returns its exit status."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, number)
        try:
            self.process.wait(COMMAND_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(10)
        for reader in self._readers:
            reader.join(10)
        self.process.stdout.close()
        self.process.stderr.close()
        return self.process.returncode


def start_demo_server(program, state, environment, cwd):
    """The installed demo server on a free loopback port; returns the
    process and its base address."""
    server = Live([str(program), "--state", str(state), "--seed", "demo"], environment, cwd)
    try:
        return server, server.expect(r"^http://\S+/$", START_SECONDS).group(0)
    except AssertionError:
        server.end()
        raise


def open_by_address(varnex, settings, address, environment, cwd, args=None):
    """A scripted console run of `varnex` that opens `address` (Open, not
    Check Out), lists the documents and quits."""
    command = [str(varnex), "--settings", str(settings), "--ui", "console"] + (args or [address])
    return run(command, input="click 1\ndocs\nquit\n", text=True, env=environment, cwd=str(cwd))
