"""Runs varnex with the Tarnwick plug-in against the SharePoint emulator.

The emulator gets a throw-away state folder and a free loopback port; varnex
gets its own settings folder and TMPDIR, so the local copies it downloads
can be looked at after the run. Every process has a bounded time-out.

The programs come from the environment (CTest sets them):
  TARNWICK_E2E_VARNEX    the varnex executable
  TARNWICK_E2E_PLUGINS   the folder that holds Tarnwick.vpi
  TARNWICK_E2E_EMULATOR  emulator/serve (defaults to the one in this tree)
Without them the build tree in ./build is tried, else the tests are skipped.
"""

import atexit
import html
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

EMULATOR_START_SECONDS = 20
# How long a server told to come back may take to answer again.
EMULATOR_BACK_SECONDS = 10
VARNEX_SECONDS = 90
LOG_SETTLE_SECONDS = 3

DEMO_DOCS = "/sites/demo/Shared Documents"

# Runs that make their own environment from this process's keep the cache
# of closed documents and the waiting work out of the user's folders too;
# each test module has its own, gone when it ends.
_XDG_ROOT = tempfile.mkdtemp(prefix="tarnwick-e2e-xdg-")
atexit.register(shutil.rmtree, _XDG_ROOT, True)
os.environ["XDG_CACHE_HOME"] = os.path.join(_XDG_ROOT, "cache")
os.environ["XDG_STATE_HOME"] = os.path.join(_XDG_ROOT, "state")
CONTRACTS = "/sites/demo/Contracts"
DRAFTS = "/sites/demo/Drafts"


def _programs():
    varnex = os.environ.get("TARNWICK_E2E_VARNEX") or str(ROOT / "build/bin/varnex")
    plugins = os.environ.get("TARNWICK_E2E_PLUGINS") or str(Path(varnex).parent.parent / "plugins")
    emulator = os.environ.get("TARNWICK_E2E_EMULATOR") or str(ROOT / "emulator/serve")
    return varnex, plugins, emulator


def require_programs():
    """Raises SkipTest when varnex, the plug-in or the emulator is missing."""
    varnex, plugins, emulator = _programs()
    for path in (varnex, os.path.join(plugins, "Tarnwick.vpi"), emulator):
        if not os.path.exists(path):
            raise unittest.SkipTest("not built or not found: %s (set TARNWICK_E2E_VARNEX, "
                                    "TARNWICK_E2E_PLUGINS, TARNWICK_E2E_EMULATOR)" % path)
    return varnex, plugins, emulator


class Emulator:
    """One emulator process with the demo seed, its request log and its
    loopback control endpoint."""

    def __init__(self, workdir, auth=None, extra_args=(), env=None, url_host=None, port=0):
        self.workdir = Path(workdir)
        self.port = port  # the first start's port when 0, kept for a restart
        self.state = self.workdir / "state"
        self.log_path = self.workdir / "requests.log"
        self.auth = auth
        self.extra_args = list(extra_args)
        self.env = env
        self.url_host = url_host  # the name the base address should use
        self.process = None
        self.base = None
        self._stderr = None

    def start(self):
        _, _, emulator = require_programs()
        self.state.mkdir(parents=True, exist_ok=True)
        command = [PYTHON, emulator, "--state", str(self.state), "--seed", "demo",
                   "--host", "127.0.0.1", "--port", str(self.port), "--log", str(self.log_path)]
        if self.auth:
            command += ["--auth", self.auth]
        command += self.extra_args
        self._stderr = open(self.workdir / "emulator.err", "ab")
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self._stderr,
                                        stdin=subprocess.DEVNULL, env=self.env)
        self.base = self._read_base_address()
        self.port = urllib.parse.urlsplit(self.base).port
        return self

    def restart(self):
        """Stops the server and starts it again on the same port with the
        same state and request log, as a server back from maintenance."""
        self.stop()
        return self.start()

    def go_offline(self, seconds=None, mode="refuse"):
        """From now on new connections are refused ("refuse") or accepted
        and reset ("reset"), and open ones dropped; for `seconds`, else
        until come_back()."""
        payload = {"mode": mode}
        if seconds is not None:
            payload["seconds"] = seconds
        return self._control("POST", "offline", payload)

    def come_back(self):
        """Ends go_offline and waits until the server answers again."""
        self.process.send_signal(signal.SIGUSR2)
        deadline = time.monotonic() + EMULATOR_BACK_SECONDS
        while True:
            try:
                state = self._control("GET", "offline")
                if state["mode"] == "online" or time.monotonic() > deadline:
                    return state
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    raise
            time.sleep(0.05)

    def _read_base_address(self):
        found = []
        reader = threading.Thread(target=lambda: found.append(self.process.stdout.readline()),
                                  daemon=True)
        reader.start()
        reader.join(EMULATOR_START_SECONDS)
        line = found[0].decode().strip() if found else ""
        if not line.startswith("http"):
            self.stop()
            raise RuntimeError("the emulator did not start: %r\n%s"
                               % (line, (self.workdir / "emulator.err").read_text(errors="replace")))
        if self.url_host:
            line = re.sub(r"^http://[^:/]+", "http://" + self.url_host, line)
        return line if line.endswith("/") else line + "/"

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self.process.stdout.close()
        self._stderr.close()
        self.process = None

    def url(self, server_path):
        """The percent-encoded absolute address of a server-relative path."""
        return self.base.rstrip("/") + urllib.parse.quote(server_path, safe="/")

    # -- the request log --------------------------------------------------

    def requests(self):
        """Every logged request so far, oldest first. The emulator writes a
        line after it has answered, so the log is read until it stops
        growing."""
        deadline = time.monotonic() + LOG_SETTLE_SECONDS
        previous = None
        while True:
            text = self.log_path.read_text(encoding="utf-8") if self.log_path.exists() else ""
            if text == previous or time.monotonic() > deadline:
                break
            previous = text
            time.sleep(0.15)
        return [Request(json.loads(line)) for line in text.splitlines() if line.strip()]

    def requests_since(self, mark):
        return self.requests()[mark:]

    def mark(self):
        return len(self.requests())

    def item_state(self, server_path):
        """(check-out owner or None, major, minor) of a file, read from the
        emulator's store without changing it."""
        import sqlite3
        uri = (self.state / "emulator.sqlite").as_uri() + "?mode=ro"
        with sqlite3.connect(uri, uri=True, timeout=10) as db:
            row = db.execute("SELECT checkout_user, major, minor FROM items WHERE path = ?",
                             (server_path,)).fetchone()
        return tuple(row) if row else None

    def set_item_fields(self, web_path, list_title, server_path, fields):
        """Sets column values of a file with a plain UpdateListItems call,
        the way another client would. Returns the HTTP status."""
        import sqlite3
        from xml.sax.saxutils import escape
        uri = (self.state / "emulator.sqlite").as_uri() + "?mode=ro"
        with sqlite3.connect(uri, uri=True, timeout=10) as db:
            item_no = db.execute("SELECT item_no FROM items WHERE path = ?", (server_path,)).fetchone()[0]
        cells = "".join('<Field Name="%s">%s</Field>' % (escape(name), escape(value))
                        for name, value in [("ID", str(item_no))] + list(fields.items()))
        envelope = ('<?xml version="1.0" encoding="utf-8"?>'
                    '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>'
                    '<UpdateListItems xmlns="http://schemas.microsoft.com/sharepoint/soap/">'
                    '<listName>%s</listName><updates><Batch OnError="Continue">'
                    '<Method ID="1" Cmd="Update">%s</Method></Batch></updates>'
                    '</UpdateListItems></soap:Body></soap:Envelope>') % (escape(list_title), cells)
        status, _, _ = self.fetch("POST", web_path + "/_vti_bin/Lists.asmx", body=envelope.encode(), headers={
            "Content-Type": "text/xml; charset=utf-8",
            "SOAPAction": '"http://schemas.microsoft.com/sharepoint/soap/UpdateListItems"'})
        return status

    # -- the control endpoint and plain requests --------------------------

    def _control(self, method, name, payload=None):
        data = None if payload is None else json.dumps(payload).encode()
        request = urllib.request.Request(self.base + "_emulator/" + name, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.loads(answer.read() or b"null")

    def add_fault(self, **rule):
        return self._control("POST", "faults", rule)

    def clear_faults(self):
        return self._control("DELETE", "faults")

    def set_checkout(self, server_path, user):
        """Makes `user` (None: nobody) the check-out owner of a file."""
        return self._control("POST", "checkout", {"path": server_path, "user": user})

    def fetch(self, method, server_path, body=None, headers=None):
        """A plain anonymous request; returns (status, headers, body)."""
        request = urllib.request.Request(self.url(server_path), data=body, method=method,
                                         headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, dict(answer.headers), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, dict(error.headers), error.read()


class Request:
    """One line of the request log."""

    def __init__(self, record):
        self.record = record
        self.method = record["method"]
        self.raw_path = record["path"]
        self.path = urllib.parse.unquote(record["path"].split("?")[0])
        self.status = record["status"]
        self.user = record.get("user")
        self.operation = record.get("operation")
        self.body = record.get("body", "")
        self.headers = record.get("headers", [])

    @property
    def name(self):
        """The SOAP operation or RPC method, else the HTTP method."""
        return self.operation or self.method

    def header(self, wanted):
        for name, value in self.headers:
            if name.lower() == wanted.lower():
                return value
        return None

    def __repr__(self):
        return "%s %s %s %s" % (self.method, self.raw_path, self.status, self.operation or "")


def names(requests):
    return [request.name for request in requests]


def soap_parameter(request, parameter):
    """The text of a SOAP parameter element in a logged request body."""
    found = re.search(r"<%s>(.*?)</%s>" % (parameter, parameter), request.body, re.S)
    return html.unescape(found.group(1)) if found else None


class Transcript:
    """What varnex wrote on its console."""

    def __init__(self, stdout, stderr, returncode):
        self.text = stdout
        self.stderr = stderr
        self.returncode = returncode
        self.lines = [line for line in stdout.splitlines() if not line.startswith("progress ")]

    def dialogs(self):
        """The ids of the dialogs shown, in order."""
        return [int(m.group(1)) for m in (re.match(r"dialog (\d+) ", line) for line in self.lines) if m]

    def boxes(self):
        """The message boxes shown, as (kind, text), kind e.g. "question yes/no".
        A box's further lines follow its first one indented by two spaces;
        they are joined to its text with a written \\n, so that a text
        reads as one line."""
        found = []
        joining = False
        for line in self.lines:
            m = re.match(r"\[([a-z /]+)\] (.*)$", line)
            if m:
                found.append((m.group(1), m.group(2)))
                joining = True
            elif joining and line.startswith("  "):
                kind, text = found[-1]
                found[-1] = (kind, text + "\\n" + line[2:])
            else:
                joining = False
        return found

    def lines_text(self):
        return "\n".join(self.lines)

    def box_texts(self):
        return [text for _, text in self.boxes()]

    def count(self, fragment):
        return sum(1 for text in self.box_texts() if fragment in text)

    def dialog_block(self, dialog_id, occurrence=0):
        """The control lines of the n-th showing of a dialog."""
        blocks = []
        current = None
        for line in self.lines:
            if line.startswith("dialog "):
                current = [] if line.startswith("dialog %d " % dialog_id) else None
                if current is not None:
                    blocks.append(current)
                continue
            if current is not None:
                if line.startswith("  "):
                    current.append(line.strip())
                else:
                    current = None
        return blocks[occurrence] if occurrence < len(blocks) else None

    def __str__(self):
        return self.text + ("\n[stderr]\n" + self.stderr if self.stderr else "")


class Varnex:
    """Runs varnex runs that share one settings folder and one TMPDIR."""

    def __init__(self, workdir):
        self.workdir = Path(workdir)
        self.settings = self.workdir / "settings"
        self.tmpdir = self.workdir / "tmp"
        self.tmpdir.mkdir(parents=True, exist_ok=True)

    def run(self, script, url=None, classic=False, use_script_file=False, extra_args=(),
            env=None, timeout=VARNEX_SECONDS, ui=None):
        """Runs one host session with `script` (a list of lines or a text)
        on its input; `url` goes to --ViewSPDoc. The input ends with quit.
        `ui` ("window" or "console") picks the interface; windows run on
        Qt's offscreen platform unless another is set."""
        if not isinstance(script, str):
            script = "\n".join(script)
        if not script.endswith("\n"):
            script += "\n"
        command, environment = self._session(url, classic, extra_args, env)
        if ui is not None:
            command += ["--ui", ui]
            if ui == "window":
                environment.setdefault("QT_QPA_PLATFORM", "offscreen")
        stdin_text = script
        if use_script_file:
            script_path = self.workdir / "script.txt"
            script_path.write_text(script, encoding="utf-8")
            command += ["--script", str(script_path)]
            stdin_text = ""
        finished = subprocess.run(command, input=stdin_text.encode(), capture_output=True,
                                  env=environment, timeout=timeout, cwd=str(self.workdir))
        return Transcript(finished.stdout.decode("utf-8", "replace"),
                          finished.stderr.decode("utf-8", "replace"), finished.returncode)

    def start(self, url=None, classic=False, extra_args=(), env=None):
        """A host session driven line by line (see LiveHost)."""
        command, environment = self._session(url, classic, extra_args, env)
        return LiveHost(command, environment, str(self.workdir))

    def _session(self, url, classic, extra_args, env):
        """The command line and environment of a host session on this
        sandbox's settings and temporary folder."""
        varnex, plugins, _ = require_programs()
        command = [varnex, "--settings", str(self.settings), "--plugins", plugins]
        if classic:
            command.append("--classic")
        command += list(extra_args)
        if url is not None:
            command += ["--ViewSPDoc", url]
        environment = dict(os.environ if env is None else env)
        environment["TMPDIR"] = str(self.tmpdir)
        # Documents kept for offline work and the work waiting for a server
        # stay in the sandbox, never in the user's own folders.
        environment["XDG_CACHE_HOME"] = str(self.workdir / "cache")
        environment["XDG_STATE_HOME"] = str(self.workdir / "state")
        return command, environment

    def local_copies(self):
        """The PDF files left in varnex's temporary folder."""
        return sorted(str(p.relative_to(self.tmpdir)) for p in self.tmpdir.rglob("*.pdf"))


class LiveHost:
    """A running varnex fed one line at a time, for steps that must happen
    on the server between two host commands. Use as a context manager; the
    process is killed when it outlives its time-out."""

    def __init__(self, command, environment, cwd):
        self._process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, env=environment, cwd=cwd)
        self._output = []
        self._seen = 0  # characters of output already matched by expect()
        self._changed = threading.Condition()
        self._readers = [threading.Thread(target=self._pump, args=(self._process.stdout, True), daemon=True),
                         threading.Thread(target=self._pump, args=(self._process.stderr, False), daemon=True)]
        self._errors = []
        for reader in self._readers:
            reader.start()
        self._deadline = time.monotonic() + VARNEX_SECONDS

    def _pump(self, stream, is_stdout):
        for raw in iter(stream.readline, b""):
            with self._changed:
                (self._output if is_stdout else self._errors).append(raw.decode("utf-8", "replace"))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def text(self):
        with self._changed:
            return "".join(self._output)

    def send(self, *lines):
        for line in lines:
            self._process.stdin.write((line + "\n").encode())
        self._process.stdin.flush()

    def expect(self, pattern, timeout=30):
        """Waits until the output after the last match has a line matching
        `pattern` (a regular expression); returns the match."""
        regex = re.compile(pattern, re.M)
        end = min(time.monotonic() + timeout, self._deadline)
        with self._changed:
            while True:
                text = "".join(self._output)
                found = regex.search(text, self._seen)
                if found:
                    self._seen = found.end()
                    return found
                remaining = end - time.monotonic()
                if remaining <= 0 or (self._process.poll() is not None and not any(r.is_alive() for r in self._readers)):
                    raise AssertionError("no line matching %r in:\n%s\nstderr:\n%s\nexit status: %s"
                                         % (pattern, text, "".join(self._errors), self._process.poll()))
                self._changed.wait(min(remaining, 0.5))

    def signal(self, number):
        """Sends signal `number` to varnex."""
        self._process.send_signal(number)

    def wait_exit(self, timeout=30):
        """Waits for varnex to end by itself, its input left open; returns
        the whole Transcript."""
        try:
            self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait(10)
        for reader in self._readers:
            reader.join(10)
        return Transcript(self.text(), "".join(self._errors), self._process.returncode)

    def finish(self, timeout=30):
        """Ends the input (after "quit") and returns the whole Transcript."""
        try:
            self._process.stdin.write(b"quit\n")
            self._process.stdin.close()
        except BrokenPipeError:
            pass
        return self.wait_exit(timeout)

    def kill(self):
        """Ends the process at once with SIGKILL, as a crash would."""
        self._process.kill()
        self._process.wait(10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self._process.poll() is None:
            self._process.kill()
            self._process.wait(10)
        for stream in (self._process.stdin, self._process.stdout, self._process.stderr):
            try:
                stream.close()
            except (OSError, ValueError):
                pass
        return False


class RoadTest(unittest.TestCase):
    """A test with a fresh emulator and a fresh varnex environment."""

    auth = None
    emulator_args = ()

    def setUp(self):
        require_programs()
        self.reset()

    def reset(self):
        """A new emulator and a new varnex environment (for table rows)."""
        work = tempfile.mkdtemp(prefix="tarnwick-e2e-")
        self.addCleanup(shutil.rmtree, work, True)
        self._work = work
        self.emulator = self.start_emulator()
        self.varnex = Varnex(Path(work) / "host")

    def start_emulator(self, **options):
        options.setdefault("auth", self.auth)
        options.setdefault("extra_args", self.emulator_args)
        emulator = Emulator(Path(self._work) / "emulator", **options).start()
        self.addCleanup(emulator.stop)
        return emulator

    def file_requests(self, method, server_path, mark=0):
        """The logged requests of one method for one server path."""
        return [r for r in self.emulator.requests()[mark:] if r.method == method and r.path == server_path]

    def open_doc(self, server_path, script, **options):
        """varnex started with --ViewSPDoc for `server_path` and `script`."""
        return self.varnex.run(script, url=self.emulator.url(server_path), **options)

    def ops(self, mark=0):
        return names(self.emulator.requests()[mark:])

    def assertBox(self, transcript, fragment, times=None):
        count = transcript.count(fragment)
        if times is None:
            self.assertGreater(count, 0, "no message box with %r in:\n%s" % (fragment, transcript))
        else:
            self.assertEqual(count, times, "message %r shown %d times in:\n%s" % (fragment, count, transcript))

    def assertNoBox(self, transcript, fragment):
        self.assertBox(transcript, fragment, times=0)

    def server_item(self, server_path):
        """(status, body) of an anonymous GET of a server file."""
        status, _, body = self.emulator.fetch("GET", server_path)
        return status, body
