"""The Kept Copies command (`kept`, the File menu, the File tab): kept
copies listed, opened read-only, saved to a folder without overwriting
unasked, and discarded after a question, also when the server they came
from is gone."""

import os
import re
import unittest
from pathlib import Path

from harness import DEMO_DOCS
from test_local_copies import LocalCopyTest
from test_windows import WindowsTest

REPORT = DEMO_DOCS + "/Report.pdf"
KEPT_COPIES = 1460
SAVE_TO_FOLDER = 1461
OPEN = "click 1004"
SAVE = "click 1005"
DISCARD = "click 1006"
CLOSE = "click 2"
AT_START = "These local copies hold changes that never reached the SharePoint server"
SAVED = "The kept copy was saved as:"
NOT_SAVED = "The kept copy could not be saved in"
REPLACE = "already exists.\\nDo you want to replace it?"
ASK_DISCARD = "Discard the kept copy of Report.pdf?"
READ_ONLY = "is a kept copy and is open read-only"
NONE_KEPT = "No local copies are kept"
KEPT_PLACE = 'place "Kept Copies"'


class KeptCommandTest(LocalCopyTest):
    def out_folder(self):
        folder = self.varnex.workdir / "out"
        folder.mkdir(exist_ok=True)
        return folder

    def test_kept_lists_saves_and_discards_when_the_server_is_gone(self):
        kept = self.keep_a_copy("Kept edits")
        address = self.emulator.url(REPORT).replace("%20", " ")
        self.emulator.stop()
        out = self.out_folder()
        transcript = self.varnex.run(["ok", "kept", SAVE, "set 1002 %s" % out, "click 1", "ok",
                                      DISCARD, "no", DISCARD, "yes", CLOSE, "kept", CLOSE])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertTrue(transcript.boxes() and AT_START in transcript.boxes()[0][1], transcript)
        self.assertIn("the command kept", transcript.boxes()[0][1])
        listed = transcript.dialog_block(KEPT_COPIES)
        row = [line for line in listed if line.startswith('0 "Report.pdf"')]
        self.assertEqual(len(row), 1, listed)
        self.assertIn('"%s"' % address, row[0])
        self.assertRegex(row[0], r'"\d\d/\d\d/\d{4} \d+:\d\d [AP]M" selected$')
        self.assertIn(b"Kept edits", (out / "Report.pdf").read_bytes())
        self.assertBox(transcript, SAVED, times=1)
        # No keeps it; Yes removes the copy and its record.
        self.assertBox(transcript, ASK_DISCARD, times=2)
        self.assertFalse(kept.exists())
        self.assertEqual(self.kept_files(), [])
        self.assertIn('1001 label "%s: every change reached the SharePoint server."' % NONE_KEPT,
                      transcript.dialog_block(KEPT_COPIES, 3))
        self.assertEqual(transcript.dialogs().count(KEPT_COPIES), 5)

    def test_save_to_folder_replaces_a_file_only_when_told(self):
        # the folder typed, a file already there, the answers after Save,
        # what the folder then holds as Report.pdf (None: nothing), the box
        cases = [
            ("out", b"%PDF-1.4 older file", ["no"], b"older file", None),
            ("out", b"%PDF-1.4 older file", ["yes", "ok"], b"Kept edits", SAVED),
            ("out", None, ["ok"], b"Kept edits", SAVED),
            ("~/out/", None, ["ok"], b"Kept edits", SAVED),
            ("missing/folder", None, ["ok"], None, NOT_SAVED),
        ]
        for typed, there, answers, holds, box in cases:
            with self.subTest(typed=typed, there=there is not None, answers=answers):
                self.reset()
                kept = self.keep_a_copy("Kept edits")
                before = kept.read_bytes()
                out = self.out_folder()
                if there is not None:
                    (out / "Report.pdf").write_bytes(there)
                home = dict(os.environ, HOME=str(self.varnex.workdir))
                folder = typed if typed.startswith("~") else str(self.varnex.workdir / typed)
                transcript = self.varnex.run(["ok", "kept", SAVE, "set 1002 " + folder, "click 1"] + answers +
                                             [CLOSE], env=home)
                self.assertIn('1002 edit "%s" focused' % self.varnex.workdir,
                              transcript.dialog_block(SAVE_TO_FOLDER))
                self.assertEqual(transcript.count(REPLACE), 1 if there is not None else 0, transcript)
                target = self.varnex.workdir / typed.lstrip("~/") / "Report.pdf"
                if holds is None:
                    self.assertFalse(target.exists())
                else:
                    self.assertIn(holds, target.read_bytes())
                if box is not None:
                    self.assertBox(transcript, box, times=1)
                # Nothing written aside is left, and the kept copy stays as it was.
                self.assertEqual([p.name for p in out.iterdir()], ["Report.pdf"] if holds else [])
                self.assertEqual(kept.read_bytes(), before)
                self.assertEqual(self.kept_files(), ["Report.pdf", "Report.pdf.source"])

    def test_an_opened_kept_copy_is_read_only(self):
        kept = self.keep_a_copy("Kept edits")
        before = kept.read_bytes()
        mine = self.out_folder() / "mine.pdf"
        transcript = self.varnex.run(["ok", "kept", OPEN, "docs", "edit title More edits", "save", "ok",
                                      "save-as %s" % mine, "docs"])
        self.assertIn("1 * %s" % kept, transcript.lines, transcript)
        self.assertBox(transcript, READ_ONLY, times=1)
        self.assertEqual(kept.read_bytes(), before)
        self.assertIn(b"More edits", mine.read_bytes())
        self.assertIn("1 * %s" % mine, transcript.lines)
        self.assertEqual(self.kept_files(), ["Report.pdf", "Report.pdf.source"])

    def test_the_file_tab_offers_the_kept_copies_once_one_is_kept(self):
        keep_in_the_run = ["click 1005", "edit title Kept in the run", "save", "ok", "close", "ok"]
        # when a copy is kept (None: never), the run's first lines
        cases = [(None, []), ("before the run", []), ("during the run", keep_in_the_run)]
        for when, first in cases:
            with self.subTest(when=when):
                self.reset()
                url = None
                if when == "before the run":
                    self.keep_a_copy("Kept edits")
                    first = ["ok"]
                elif when == "during the run":
                    self.emulator.add_fault(path=REPORT, method="PUT", status=500)
                    url = self.emulator.url(REPORT)
                transcript = self.varnex.run(first + ["filepage open Kept Copies", CLOSE], url=url)
                offered = KEPT_PLACE in transcript.lines_text()
                self.assertEqual(offered, when is not None, transcript)
                self.assertEqual(KEPT_COPIES in transcript.dialogs(), when is not None)


class KeptCopiesWindowTest(WindowsTest, LocalCopyTest):
    def test_the_window_offers_the_list_and_draws_it(self):
        # the interface, how the list is reached there
        for classic, reach in [(False, "filepage open Kept Copies"), (True, "run File>KeptCopies")]:
            with self.subTest(classic=classic):
                self.reset()
                self.keep_a_copy("Kept edits")
                folder = self.pictures("kept-copies-%s" % ("classic" if classic else "ribbon"))
                # Opening the copy pictures the window with its commands.
                transcript = self.varnex.run(["ok", reach, OPEN, "docs"], ui="window", classic=classic,
                                             extra_args=["--screenshots", str(folder)])
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertIn(KEPT_COPIES, transcript.dialogs())
                self.assertDrawnAsTemplate(folder, KEPT_COPIES)
                self.assertTrue(any(line.startswith("1 * ") and "/kept/" in line for line in transcript.lines),
                                transcript)
                lines = {command["line"]: command for _, state in self.window_states(folder)
                         for command in state["commands"]}
                if classic:
                    self.assertTrue(lines["run File>KeptCopies"]["enabled"], lines)
                else:
                    # SharePoint, Kept Copies, then the demo site.
                    self.assertIn("filepage open 3", lines)


if __name__ == "__main__":
    unittest.main()
