"""What the console takes and tells: one way of quoting for commands and
dialog actions, the nearest command or menu item for a mistyped one, an
empty line at a box from a script, what `info` says about the server, the
progress line ended before a box on a terminal, and the check-in question
on close naming its file."""

import os
import re
import urllib.parse

from harness import CONTRACTS, DEMO_DOCS, RoadTest
from test_console import Terminal, demo_pdf

REPORT = DEMO_DOCS + "/Report.pdf"
PLAN = DEMO_DOCS + "/Quarterly Plan.pdf"
CHECK_IN_ON_CLOSE = "Do you want to check in the file before closing"


def quoted(text):
    """A text as the transcript quotes it."""
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


class QuotingTest(RoadTest):
    # what follows the command or action word, the text it means
    CASES = [
        ('"My edit"', "My edit"),
        ("My edit", "My edit"),
        ('"  padded  "', "  padded  "),
        ('Say "hi" twice', 'Say "hi" twice'),
        ('"\\"quoted\\""', '"quoted"'),
        ('\\"half', '"half'),
        ('"a" and "b"', '"a" and "b"'),
        ("back\\\\slash", "back\\slash"),
        ('"two\\nlines"', "two\nlines"),
    ]

    def test_a_title_and_a_dialog_text_read_quotes_alike(self):
        script = ["click 1005", "run Check In"]
        for typed, _ in self.CASES:
            script += ["set 1011 -", "set 1011 " + typed]  # each one redrawn
        script += ["cancel"]
        for typed, _ in self.CASES:
            script += ["edit title " + typed, "info"]
        transcript = self.open_doc(REPORT, script + ["quit", "no"])
        self.assertEqual(transcript.stderr, "", transcript)
        comments = [m.group(1) for m in (re.match(r'^  1011 edit (".*") multiline', line) for line in transcript.lines)
                    if m and m.group(1) != '"-"']
        titles = [line[len("  title "):] for line in transcript.lines if line.startswith("  title ")]
        for index, (typed, meant) in enumerate(self.CASES):
            with self.subTest(typed=typed):
                self.assertEqual(comments[index + 1], quoted(meant))
                self.assertEqual(titles[index], quoted(meant))

    def test_a_quoted_path_may_hold_blanks(self):
        pdf = demo_pdf(self.varnex.workdir / "two words.pdf")
        for typed in ('"%s"' % pdf, str(pdf)):
            with self.subTest(typed=typed):
                transcript = self.varnex.run(["open " + typed, "docs"])
                self.assertIn("opened %s" % pdf, transcript.lines, transcript)
                self.assertEqual(transcript.returncode, 0, transcript)


class HintTest(RoadTest):
    # what is typed at the prompt, with the classic menus, what stderr says
    CASES = [
        ("qiut", False, "unknown command qiut; did you mean quit?"),
        ("Docs", False, "unknown command Docs; did you mean docs?"),
        ("chekin", False, "unknown command chekin; did you mean run Check In?"),
        ("chekin", True, "unknown command chekin; did you mean run Check In?"),
        ("check in", False, "unknown command check; did you mean run Check In? (check answers a dialog"),
        ("run chekin", False, "no item chekin; did you mean run Check In?"),
        ("run version histroy", False, "no item version histroy; did you mean run Version History?"),
        ("bogus", False, "unknown command bogus (help lists the commands)"),
    ]

    def test_the_nearest_command_or_item_is_named(self):
        for typed, classic, said in self.CASES:
            with self.subTest(typed=typed, classic=classic):
                transcript = self.open_doc(REPORT, ["click 1", typed], classic=classic)
                self.assertIn(said, transcript.stderr)
                self.assertEqual(transcript.returncode, 1, transcript)

    def test_an_item_named_in_another_case_runs(self):
        transcript = self.open_doc(REPORT, ["click 1005", "run check in", "cancel", "tip CHECK OUT"])
        self.assertIn("ran Check In", transcript.lines, transcript)
        self.assertIn(1009, transcript.dialogs())
        self.assertTrue(any(line.startswith("Check Out disabled ") for line in transcript.lines), transcript)
        self.assertEqual(transcript.stderr, "", transcript)


class HelpSaysWhatToTryTest(RoadTest):
    def test_help_names_the_demo_libraries_the_window_options_and_other_servers(self):
        transcript = self.varnex.run(["help"])
        text = transcript.lines_text()
        for fragment in ("Records", "Contracts", "--ui window|console", "--screenshots DIR", "WebDAV",
                         "TARNWICK_EMULATOR_AUTH=forms", '\\" is a quote'):
            self.assertIn(fragment, text)


class EmptyLineTest(RoadTest):
    def test_an_empty_line_presses_the_only_button_and_says_nothing_to_a_question(self):
        # the box's cause, the script after the start, what follows the box
        cases = [
            ("error box", lambda: self.emulator.add_fault(path=REPORT, method="GET", status=500),
             ["", "docs"], "no documents"),
            ("question", lambda: self.emulator.set_checkout(REPORT, "TARNWICK\\bob"),
             ["", "no", "docs"], "no documents"),
        ]
        for name, cause, script, after in cases:
            with self.subTest(name):
                self.reset()
                cause()
                transcript = self.open_doc(REPORT, script)
                self.assertEqual(len(transcript.boxes()), 1, transcript)
                self.assertNotIn("refused", transcript.stderr)
                self.assertNotIn("unknown command", transcript.stderr)
                self.assertIn(after, transcript.lines, transcript)


class InfoTest(RoadTest):
    def info(self, transcript, occurrence=-1):
        """The key-value lines of one `info` answer."""
        starts = [i for i, line in enumerate(transcript.lines) if line.startswith("document ")]
        found = {}
        for line in transcript.lines[starts[occurrence] + 1:]:
            if not line.startswith("  "):
                break
            key, _, value = line.strip().partition(" ")
            if key in ("checked", "last"):
                more, _, value = value.partition(" ")
                key += " " + more
            found[key] = value
        return found

    def test_the_server_the_check_out_and_the_last_save(self):
        # name, the fault, the script, what info says at the end
        cases = [
            ("opened only", None, ["click 1", "info"],
             {"checked out": "no", "last save": "none in this run", "modified": "no"}),
            ("checked out and saved", None, ["click 1005", "edit title Sent", "save", "info"],
             {"checked out": "yes", "last save": "reached the server", "modified": "no"}),
            ("upload refused", dict(path=REPORT, method="PUT", status=500),
             ["click 1005", "edit title Kept", "save", "ok", "info"],
             {"checked out": "yes", "last save": "did not reach the server (the changes are in the local copy)"}),
            ("save stopped", None, ["click 1", "edit title Stopped", "save", "cancel", "info"],
             {"checked out": "no", "last save": "sent nothing to the server", "modified": "yes"}),
            # Someone saves while the upload is on its way: the server refuses
            # it as changed and the user answers Don't Save.
            ("don't save at the overwrite question", dict(path=REPORT, method="PUT", touch=True, times=1),
             ["click 1005", "edit title Late", "save", "click 2", "info"],
             {"checked out": "yes", "last save": "sent nothing to the server", "modified": "yes"}),
            # Save As over the open document's own address, answered Don't
            # Save: the next save that reaches the server leaves it unchanged.
            ("don't save at Save As in place, then a save", dict(path=REPORT, method="PUT", touch=True, times=1),
             ["click 1005", "edit title Late", "filepage saveas SharePoint",
              "set 1036 " + "{folder}", "click 1", "set 1072 Report", "click 1", "yes", "click 2",
              "edit title Sent", "save", "info"],
             {"checked out": "yes", "last save": "reached the server", "modified": "no"}),
            ("a failed save, then one that reached", dict(path=REPORT, method="PUT", status=500, times=1),
             ["click 1005", "edit title Kept", "save", "ok", "edit title Sent", "save", "info"],
             {"checked out": "yes", "last save": "reached the server", "modified": "no"}),
        ]
        for name, fault, script, wanted in cases:
            with self.subTest(name):
                self.reset()
                if fault:
                    self.emulator.add_fault(**fault)
                folder = self.emulator.url(REPORT.rsplit("/", 1)[0])
                transcript = self.open_doc(REPORT, [line.replace("{folder}", folder) for line in script])
                said = self.info(transcript)
                self.assertEqual(said["server"], self.emulator.base.rstrip("/"), transcript)
                self.assertEqual(urllib.parse.unquote(said["address"]), urllib.parse.unquote(self.emulator.url(REPORT)))
                for key, value in wanted.items():
                    self.assertEqual(said.get(key), value, transcript)

    def test_a_local_file_has_no_server(self):
        # Even one named as the server document open beside it.
        (self.varnex.workdir / "local").mkdir()
        pdf = demo_pdf(self.varnex.workdir / "local" / "Report.pdf")
        transcript = self.open_doc(REPORT, ["click 1", "open %s" % pdf, "save", "info"])
        self.assertEqual(self.info(transcript)["server"], "none (a local file)", transcript)
        self.assertNotIn("last save", self.info(transcript))

    def test_a_local_save_leaves_the_server_documents_last_save(self):
        (self.varnex.workdir / "local").mkdir()
        pdf = demo_pdf(self.varnex.workdir / "local" / "Other.pdf")
        transcript = self.open_doc(REPORT, ["click 1005", "edit title Sent", "save", "open %s" % pdf,
                                            "edit title Local", "save", "info", "activate 1", "info"])
        local = self.info(transcript, -2)
        self.assertEqual(local["server"], "none (a local file)", transcript)
        self.assertNotIn("last save", local)
        self.assertEqual(self.info(transcript)["last save"], "reached the server", transcript)


class ProgressLineTest(RoadTest):
    def test_a_box_during_a_transfer_starts_on_a_line_of_its_own(self):
        # Save As over a file of a library that requires check-out: the
        # server refuses the upload half-way.
        folder = self.emulator.url(CONTRACTS)
        env = dict(os.environ, TERM="xterm", TMPDIR=str(self.varnex.tmpdir))
        term = Terminal(["--settings", str(self.varnex.settings), "--ui", "console",
                         "--ViewSPDoc", self.emulator.url(REPORT)], env, str(self.varnex.workdir))
        steps = [("dialog 1008> ", "click 1005"), ("varnex> ", "filepage saveas SharePoint"),
                 ("dialog 1045> ", "set 1036 " + folder), ("dialog 1045> ", "click 1"),
                 ("dialog 1046> ", "set 1072 Contract A"), ("dialog 1046> ", "click 1"),
                 ("answer (yes/no)> ", "yes"), ("dialog 1021> ", "dblclick 1016 0"),
                 ("dialog 1023> ", "set 1017 C-9"), ("dialog 1023> ", "click 1"), ("dialog 1021> ", "click 1")]
        for prompt, line in steps:
            term.expect(prompt)
            term.type(line + "\r")
        term.expect("answer (ok)> ")
        term.type("\r")
        term.expect("varnex> ")
        term.type("quit\r")
        term.wait()
        text = term.text()
        box = text.index("[error ok] The document could not be uploaded.")
        self.assertIn("% Uploading file...", text[:box])
        # Only a line end (and the spinner's last erase) stands between the bar and the box.
        self.assertRegex(text[:box], r"\r?\n$")


class CheckInQuestionTest(RoadTest):
    def test_the_question_on_close_names_its_file(self):
        script = ["click 1005", "edit title First", "save",
                  "open-url " + self.emulator.url(PLAN), "click 1005", "edit title Second", "save",
                  "quit", "no", "no"]
        transcript = self.open_doc(REPORT, script)
        questions = [text for text in transcript.box_texts() if CHECK_IN_ON_CLOSE in text]
        files = [re.search(r"\\nFile: (.*)$", text).group(1) for text in questions]
        decoded = [urllib.parse.unquote(self.emulator.url(path)) for path in (REPORT, PLAN)]
        self.assertEqual(sorted(files), sorted(decoded), transcript)
        self.assertEqual(transcript.returncode, 0, transcript)
