"""The console: closing and quitting with unsaved changes, Ctrl-C and
SIGTERM, typing on a terminal (driven through a pseudo-terminal), exit
statuses, help, message boxes over several lines and the progress bar."""

import fcntl
import os
import pty
import re
import select
import signal
import subprocess
import sys
import termios
import time
import unittest
from pathlib import Path

from harness import DEMO_DOCS, ROOT, RoadTest, require_programs

REPORT = DEMO_DOCS + "/Report.pdf"
OTHER_USER = "TARNWICK\\bob"
SAVE_QUESTION = "Save the changes to Report.pdf before closing?"
CHECK_IN_ON_CLOSE = "Do you want to check in the file before closing"
KEPT = "Your local copy has been kept here:\\n"
NOT_SAVED = "were not saved (nothing more could be asked)"


def demo_pdf(path, title="Start"):
    """A small PDF from the emulator's own maker."""
    sys.path.insert(0, str(ROOT / "emulator"))
    try:
        from spemu.pdf import make_pdf
    finally:
        sys.path.pop(0)
    Path(path).write_bytes(make_pdf(title))
    return path


class Terminal:
    """varnex on a pseudo-terminal that is its controlling terminal, so that
    typed characters go through the line editor and Ctrl-C raises SIGINT."""

    def __init__(self, args, env, cwd):
        varnex, plugins, _ = require_programs()
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen(
            [varnex, "--plugins", plugins] + list(args), stdin=slave, stdout=slave, stderr=slave, env=env,
            cwd=cwd, preexec_fn=lambda: (os.setsid(), fcntl.ioctl(0, termios.TIOCSCTTY, 0)))
        os.close(slave)
        self.output = b""
        self._seen = 0

    def _pump(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return True
        try:
            chunk = os.read(self.master, 4096)
        except OSError:  # the other end closed
            return False
        self.output += chunk
        return bool(chunk)

    def expect(self, text, timeout=30):
        """Waits until `text` shows after what was matched before."""
        wanted = text.encode()
        end = time.monotonic() + timeout
        while wanted not in self.output[self._seen:]:
            if time.monotonic() > end or not self._pump(0.2):
                raise AssertionError("no %r on the terminal:\n%s" % (text, self.text()))
        self._seen = self.output.index(wanted, self._seen) + len(wanted)

    def type(self, text):
        os.write(self.master, text.encode())

    def wait(self, timeout=30):
        end = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < end:
            self._pump(0.2)
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        while self._pump(0.1):
            pass
        os.close(self.master)
        return self.process.returncode

    def text(self):
        return self.output.decode("utf-8", "replace")


class CloseWithChangesTest(RoadTest):
    # what ends the edit, the answers, PUTs expected, question count, lines expected
    CASES = [
        ("close, yes", ["close", "yes", "no"], 1, 1, ["saved ", "closed "]),
        ("close, no", ["close", "no"], 0, 1, ["closed "]),
        ("close, cancel", ["close", "cancel", "docs"], 0, 1, ["kept open ", "1 * "]),
        ("quit, cancel, quit, yes", ["quit", "cancel", "docs", "quit", "yes", "no"], 1, 2,
         ["quit called off", "saved ", "bye"]),
        ("quit, no", ["quit", "no"], 0, 1, ["closed ", "bye"]),
    ]

    def test_the_host_asks_before_dropping_changes(self):
        for name, steps, puts, questions, lines in self.CASES:
            with self.subTest(name):
                self.reset()
                transcript = self.open_doc(REPORT, ["click 1005", "edit title Asked on close"] + steps)
                self.assertBox(transcript, SAVE_QUESTION, times=questions)
                self.assertEqual(len(self.file_requests("PUT", REPORT)), puts, transcript)
                for start in lines:
                    self.assertTrue(any(line.startswith(start) for line in transcript.lines),
                                    "no line %r in:\n%s" % (start, transcript))
                _, body = self.server_item(REPORT)
                self.assertEqual(b"Asked on close" in body, puts == 1)
                # Yes went the plug-in's save road: the upload, then its
                # check-in offer on close (answered No).
                self.assertBox(transcript, CHECK_IN_ON_CLOSE, times=puts)
                self.assertNotIn("CheckInFile", self.ops())
                if name == "close, cancel":
                    self.assertIn("+modified", transcript.lines_text())
                    # The input ended with the document still modified.
                    self.assertIn(NOT_SAVED, transcript.stderr)
                    self.assertEqual(transcript.returncode, 1, transcript)
                else:
                    self.assertNotIn(NOT_SAVED, transcript.stderr)
                    self.assertEqual(transcript.returncode, 0, transcript)

    def test_a_stopped_save_keeps_the_document_open(self):
        # Not checked out: Yes leads to the check-out prompt; Esc stops the save.
        transcript = self.open_doc(REPORT, ["click 1", "edit title Unsaved", "close", "yes", "key 1024 esc", "docs"])
        self.assertIn("the save was stopped by a plug-in", transcript.stderr)
        self.assertIn("kept open", transcript.lines_text())
        self.assertIn("+modified", transcript.lines_text())
        self.assertEqual(self.file_requests("PUT", REPORT), [])


class SignalTest(RoadTest):
    def live_with_changes(self):
        host = self.varnex.start(url=self.emulator.url(REPORT))
        host.send("click 1005", "edit title Changed", "docs")
        host.expect(r"\+modified")
        return host

    def test_first_interrupt_asks_and_a_second_ends_cleanly(self):
        with self.live_with_changes() as host:
            host.signal(signal.SIGINT)
            host.expect(re.escape(SAVE_QUESTION))
            host.send("cancel")
            host.expect("quit called off")
            host.send("docs")
            host.expect(r"\+modified")
            host.signal(signal.SIGINT)
            host.expect(re.escape(SAVE_QUESTION))
            host.signal(signal.SIGINT)
            transcript = host.wait_exit()
        self.assertEqual(transcript.returncode, 128 + signal.SIGINT, transcript)
        self.assertIn(NOT_SAVED, transcript.stderr)
        self.assertIn("bye", transcript.lines)
        self.assertEqual(self.file_requests("PUT", REPORT), [])
        self.assertNotIn("CheckInFile", self.ops())
        self.assertIsNotNone(self.emulator.item_state(REPORT)[0], "the check-out was given up")

    def test_sigterm_closes_the_sessions_and_keeps_the_kept_copy(self):
        self.emulator.add_fault(path=REPORT, method="PUT", status=500)
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.send("click 1005", "edit title Kept on the disk", "save")
            host.expect(r"^\[error ok\]")
            host.send("ok", "docs")
            host.expect(r"^1 \* ")
            host.signal(signal.SIGTERM)
            transcript = host.wait_exit()
        self.assertEqual(transcript.returncode, 128 + signal.SIGTERM, transcript)
        # The session was closed through the close events: its kept copy is named.
        kept = [text for text in transcript.box_texts() if KEPT in text]
        self.assertEqual(len(kept), 1, transcript)
        path = Path(kept[0].split(KEPT)[1])
        self.assertIn(b"Kept on the disk", path.read_bytes())
        self.assertIn("closed ", transcript.lines_text())
        self.assertNotIn("CheckInFile", self.ops())


class TerminalTest(RoadTest):
    TITLE = "R\u00e9sum\u00e9 \u8def"

    def terminal(self, args=(), locale=None):
        env = {k: v for k, v in os.environ.items() if not (k.startswith("LC_") or k == "LANG")}
        env.update(locale or {})
        env["TERM"] = "xterm"
        env["TMPDIR"] = str(self.varnex.tmpdir)
        return Terminal(["--settings", str(self.varnex.settings)] + list(args), env, str(self.varnex.workdir))

    def test_a_non_ascii_title_typed_arrives_whole(self):
        # The environment's UTF-8, and a plain C environment (UTF-8 taken instead).
        for locale in ({"LANG": "C.UTF-8"}, {"LC_ALL": "C"}, {}):
            with self.subTest(locale=locale):
                pdf = demo_pdf(self.varnex.workdir / "typed.pdf")
                term = self.terminal(locale=locale)
                term.expect("varnex> ")
                term.type("open %s\r" % pdf)
                term.expect("varnex> ")
                term.type("edit title %s\r" % self.TITLE)
                term.expect("title set")
                term.type("save\r")
                term.expect("saved ")
                term.type("quit\r")
                self.assertEqual(term.wait(), 0, term.text())
                # Piped input reads the saved title back, unchanged.
                transcript = self.varnex.run(["open %s" % pdf, "info"])
                self.assertIn('  title "%s"' % self.TITLE, transcript.lines, transcript)

    def test_ctrl_c_drops_the_typed_line_then_quits_as_quit_does(self):
        pdf = demo_pdf(self.varnex.workdir / "interrupted.pdf")
        term = self.terminal()
        term.expect("varnex> ")
        term.type("open %s\r" % pdf)
        term.expect("varnex> ")
        term.type("edit title Kept\r")
        term.expect("varnex> ")
        term.type("edit title Dropped")
        term.expect("Dropped")
        term.type("\x03")
        term.expect("Save the changes to interrupted.pdf before closing?")
        term.type("cancel\r")
        term.expect("quit called off")
        term.type("info\r")
        term.expect('title "Kept"')
        term.type("\x03")
        term.expect("before closing?")
        term.type("\x03")
        self.assertEqual(term.wait(), 128 + signal.SIGINT, term.text())
        self.assertIn("were not saved", term.text())

    def test_enter_presses_the_only_button_and_help_answers(self):
        self.emulator.add_fault(path=REPORT, method="GET", status=500)
        term = self.terminal(["--ViewSPDoc", self.emulator.url(REPORT)])
        term.expect("[error ok]")
        term.expect("answer (ok)> ")
        term.type("?\r")
        term.expect("answer ok (or Enter)")
        term.expect("answer (ok)> ")
        term.type("\r")
        term.expect("varnex> ")
        term.type("quit\r")
        # An interactive run ends well even after an error box.
        self.assertEqual(term.wait(), 0, term.text())


class ExitStatusTest(RoadTest):
    # options, script, with the demo document, status, a fragment of stderr
    CASES = [
        ([], ["docs", "help"], False, 0, None),
        ([], ["opne x.pdf"], False, 1, "unknown command opne; did you mean open? (help lists the commands)"),
        ([], ["click 1"], False, 1, "click answers a dialog or a message box; none is open"),
        ([], ["run Check In"], False, 1, "Check In is disabled"),
        ([], ["open missing.pdf"], False, 1, "cannot open"),
        ([], ["save"], False, 1, "no document is open"),
        ([], ["clik 1", "click 1"], True, 1, "refused: not a dialog action: clik 1; did you mean click?"),
        ([], ["click 1", "docs"], True, 0, None),
        (["--bogus"], [], False, 2, "unknown option --bogus"),
    ]

    def test_statuses(self):
        for options, script, with_doc, status, fragment in self.CASES:
            with self.subTest(options=options, script=script):
                url = self.emulator.url(REPORT) if with_doc else None
                transcript = self.varnex.run(script, url=url, extra_args=options)
                self.assertEqual(transcript.returncode, status, transcript)
                if fragment:
                    self.assertIn(fragment, transcript.stderr)
                    self.assertNotIn(fragment, transcript.text)
                else:
                    self.assertEqual(transcript.stderr, "", transcript)

    def test_version_and_help_options(self):
        for option, wanted in (("--version", r"^varnex \d+\.\d+"), ("--help", r"Exit status:")):
            with self.subTest(option=option):
                transcript = self.varnex.run([], extra_args=[option])
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertRegex(transcript.text, re.compile(wanted, re.M))

    def test_scripts_run_explains_its_arguments(self):
        finished = subprocess.run([str(ROOT / "scripts/run"), "--help"], capture_output=True, timeout=30)
        self.assertEqual(finished.returncode, 0, finished.stderr)
        text = finished.stdout.decode()
        for fragment in ("usage: scripts/run [URL] [varnex options...]", "emulator", "TARNWICK_BUILD_DIR"):
            self.assertIn(fragment, text)


class HelpTest(RoadTest):
    def test_help_at_the_prompt_and_in_a_dialog(self):
        transcript = self.open_doc(REPORT, ["click 1", "help", "?"])
        text = transcript.lines_text()
        self.assertEqual(text.count("\ncommands:\n"), 2, "help and ? both list the commands")
        for word in ("open PATH", "info", "quit, exit", "click ID", "set ID TEXT", "toggle ID ROW"):
            self.assertIn(word, text)
        # Inside the check-out prompt: the actions and its controls.
        transcript = self.open_doc(REPORT, ["help", "click 1"])
        help_at = transcript.lines.index("controls of dialog 1008:")
        self.assertTrue(any(line.startswith("  1 button ") for line in transcript.lines[help_at:]), transcript)
        self.assertIn("  toggle ID ROW         tick or untick the check box of a row", transcript.lines)


class MessageBoxLinesTest(RoadTest):
    def test_line_breaks_are_lines_and_the_first_line_keeps_its_form(self):
        self.emulator.set_checkout(REPORT, OTHER_USER)
        transcript = self.open_doc(REPORT, ["no"])
        self.assertIn("\n  Would you like to download", transcript.text)
        first = [line for line in transcript.lines if " has been checked out by " in line]
        self.assertEqual(len(first), 1, transcript)
        self.assertRegex(first[0], r"^\[question yes/no\] http.*/Report\.pdf has been checked out by .*\.$")
        self.assertNotIn("\\n", transcript.text)
        # The harness joins the box back into one text.
        self.assertBox(transcript, ".\\nWould you like to download and open a local copy", times=1)


class ProgressTest(RoadTest):
    def test_transfers_reach_100_percent_with_the_file_name(self):
        transcript = self.open_doc(REPORT, ["click 1005", "edit title Progress", "save"])
        bars = [line for line in transcript.text.splitlines() if line.startswith("progress ")]
        for wanted in ("progress 100% Downloading file... Report.pdf", "progress 100% Uploading file... Report.pdf"):
            self.assertIn(wanted, bars, transcript)
        self.assertEqual(len(self.file_requests("PUT", REPORT)), 1)


if __name__ == "__main__":
    unittest.main()
