"""Discard Check Out discards: the open document becomes the server's copy,
unmodified, a later save asks before anything is uploaded, and a discard
or a reload that fails loses nothing."""

import re
import unittest
from pathlib import Path

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
DISCARD = ["run Discard Check Out", "ok"]
SAVE_PROMPT = 1036
CHECK_OUT_AND_SAVE = "click 1"
CANCEL = "click 2"
RELOAD_FAILED = "was discarded, but the server's copy could not be read again"
NOT_DISCARDED = "Checkout could not be discarded due to a server error"
# What the user did before the discard: an edit saved (so uploaded), one
# kept in the open document only, or both.
EDITS = {
    "uploaded": ["edit title Uploaded edit", "save"],
    "unsaved": ["edit title Unsaved edit"],
    "both": ["edit title Uploaded edit", "save", "edit title Unsaved edit"],
}


class DiscardTest(RoadTest):
    def open_checked_out(self, host):
        """Opens the report checked out; returns its title and local copy."""
        host.expect(r'^  2 button "Cancel"')
        host.send(CHECK_OUT_AND_OPEN, "info", "docs")
        title = host.expect(r'^  title "(.*)"$').group(1)
        local = Path(host.expect(r"^1 \* (\S+)").group(1))
        return title, local

    def state(self, host):
        """The active document's title and whether it is modified."""
        host.send("info")
        title = host.expect(r'^  title "(.*)"$').group(1)
        modified = host.expect(r"^  modified (yes|no)$").group(1) == "yes"
        return title, modified

    def answer_boxes_until(self, host, fragment, most=3):
        """Presses OK in each box up to the one that holds `fragment`."""
        for _ in range(most):
            text = host.expect(r"^\[[a-z]+ ok\] (.*)$").group(1)
            host.send("ok")
            if fragment in text:
                return
        self.fail("no box with %r" % fragment)

    def test_the_servers_copy_is_open_afterwards(self):
        for name, edits in EDITS.items():
            with self.subTest(edits=name):
                self.reset()
                with self.varnex.start(url=self.emulator.url(REPORT)) as host:
                    original, local = self.open_checked_out(host)
                    host.send(*edits)
                    host.send(*DISCARD)
                    host.expect(r"^ran Discard Check Out")
                    self.assertEqual(self.state(host), (original, False))
                    _, body = self.server_item(REPORT)
                    self.assertEqual(local.read_bytes(), body, "the local copy is not the server's")
                    self.assertNotIn(b"Unsaved edit", body)
                    self.assertNotIn(b"Uploaded edit", body)
                    host.send("quit")
                    transcript = host.wait_exit()
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertIsNone(self.emulator.item_state(REPORT)[0])
                # Nothing is left to ask about or to keep at the end.
                self.assertNoBox(transcript, "before closing?")
                self.assertNoBox(transcript, "Your local copy has been kept here")
                self.assertEqual(self.varnex.local_copies(), [])

    def test_a_later_save_asks_before_uploading(self):
        # the answer at the save prompt, whether the new edit is uploaded
        for answer, uploads in [(CANCEL, False), ("key 1 esc", False), (CHECK_OUT_AND_SAVE, True)]:
            with self.subTest(answer=answer):
                self.reset()
                with self.varnex.start(url=self.emulator.url(REPORT)) as host:
                    original, local = self.open_checked_out(host)
                    host.send(*EDITS["both"])
                    host.send(*DISCARD)
                    host.expect(r"^ran Discard Check Out")
                    server_copy = local.read_bytes()
                    mark = self.emulator.mark()
                    host.send("edit title Later edit", "save")
                    host.expect(r'^  2 button "Cancel"')
                    host.send(answer)
                    self.assertEqual(self.state(host), ("Later edit", not uploads))
                    if not uploads:
                        self.assertEqual(local.read_bytes(), server_copy, "Cancel changed the local copy")
                    host.send("close", "no")
                    transcript = host.finish()
                self.assertIn(SAVE_PROMPT, transcript.dialogs())
                later = self.ops(mark)
                self.assertEqual("PUT" in later, uploads, later)
                self.assertEqual("CheckOutFile" in later, uploads, later)
                _, body = self.server_item(REPORT)
                self.assertEqual(b"Later edit" in body, uploads)
                self.assertNotIn(b"Uploaded edit", body)
                self.assertNotIn(b"Unsaved edit", body)

    def test_a_refused_discard_loses_nothing(self):
        self.emulator.add_fault(op="UndoCheckOut", status=500)
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            _, local = self.open_checked_out(host)
            host.send(*EDITS["both"])
            host.send(*DISCARD)
            host.expect(re.escape(NOT_DISCARDED))
            host.send("ok")
            self.assertEqual(self.state(host), ("Unsaved edit", True))
            self.assertIn(b"Uploaded edit", local.read_bytes())
            # Still checked out: the save goes up without a question.
            host.send("save")
            host.expect(r"^saved ")
            transcript = host.finish()
        self.assertNotIn(SAVE_PROMPT, transcript.dialogs())
        self.assertEqual(self.emulator.item_state(REPORT)[0], "TARNWICK\\alice")
        self.assertIn(b"Unsaved edit", self.server_item(REPORT)[1])

    def test_a_failed_reload_loses_nothing(self):
        # What the server does to the second read of the file.
        faults = [{"status": 500}, {"close_after": 100}, {"body": "not a PDF", "status": 200}]
        for fault in faults:
            with self.subTest(fault=fault):
                self.reset()
                with self.varnex.start(url=self.emulator.url(REPORT)) as host:
                    _, local = self.open_checked_out(host)
                    host.send(*EDITS["both"])
                    host.expect(r"^saved ")
                    saved = local.read_bytes()
                    self.emulator.add_fault(path=REPORT, method="GET", **fault)
                    host.send(*DISCARD)
                    self.answer_boxes_until(host, RELOAD_FAILED)
                    self.emulator.clear_faults()
                    self.assertEqual(self.state(host), ("Unsaved edit", True))
                    self.assertEqual(local.read_bytes(), saved)
                    host.send("close", "no")
                    transcript = host.finish()
                self.assertBox(transcript, RELOAD_FAILED, times=1)
                # The discard itself went through.
                self.assertIsNone(self.emulator.item_state(REPORT)[0])


if __name__ == "__main__":
    unittest.main()
