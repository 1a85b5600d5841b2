"""Opening a SharePoint file: the check-out prompt, a file checked out by
another user, and a save of a document that is not checked out."""

import unittest

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
OTHER_USER = "TARNWICK\\bob"
CHECKED_OUT_BY_OTHER = "has been checked out by " + OTHER_USER + "."
CANNOT_CHECK_OUT = "has been checked out by another user.\\nYou cannot check it out"


class CheckOutPromptTest(RoadTest):
    # answer, whether a document is open afterwards, the server's check-out owner
    CASES = [
        ("click 1005", True, "TARNWICK\\alice"),  # Check Out and Open
        ("click 1", True, None),                  # Open
        ("key 1 enter", True, None),              # Enter is Open
        ("click 2", False, None),                 # Cancel
    ]

    def test_each_answer(self):
        for answer, opened, owner in self.CASES:
            with self.subTest(answer=answer):
                self.reset()
                transcript = self.open_doc(REPORT, [answer, "docs", "ui"])
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertEqual(transcript.dialogs()[0], 1008)
                prompt = transcript.dialog_block(1008)
                self.assertIn('1009 edit "Report.pdf" readonly focused', prompt)
                self.assertIn('1010 edit "127.0.0.1" readonly', prompt)
                self.assertEqual("no documents" not in transcript.lines, opened, transcript)
                self.assertEqual(self.emulator.item_state(REPORT)[0], owner)
                requests = self.ops()
                self.assertEqual(requests.count("CheckOutFile"), 1 if owner else 0, requests)
                # The check-out comes after the download, never before it.
                self.assertEqual(requests[:5], ["OPTIONS", "WebUrlFromPageUrl", "GET", "getDocsMetaInfo", "GET"])
                self.assertEqual(self.varnex.local_copies(), [], "local copies outlived their sessions")
                if opened:
                    state = "enabled" if owner else "disabled"
                    self.assertIn('Check In "Check In" %s' % state, transcript.lines_text())
                else:
                    self.assertIn('Check In "Check In" disabled', transcript.lines_text())
                    self.assertNotIn("  frame", transcript.lines_text())

    def test_checkout_refused_still_opens(self):
        self.emulator.add_fault(op="CheckOutFile", status=500)
        transcript = self.open_doc(REPORT, ["click 1005", "ok", "docs", "ui"])
        self.assertBox(transcript, "could not be checked out due to a server error")
        self.assertNotIn("no documents", transcript.lines)
        self.assertIn('Check Out "Check Out" enabled', transcript.lines_text())
        self.assertIsNone(self.emulator.item_state(REPORT)[0])


class CheckedOutByOtherUserTest(RoadTest):
    def setUp(self):
        super().setUp()
        self.emulator.set_checkout(REPORT, OTHER_USER)

    def test_yes_opens_a_local_copy_without_the_prompt(self):
        transcript = self.open_doc(REPORT, ["yes", "docs", "ui"])
        self.assertBox(transcript, self.emulator.url(REPORT).replace("%20", " ") + " " + CHECKED_OUT_BY_OTHER[:30])
        self.assertEqual(transcript.boxes()[0][0], "question yes/no")
        self.assertNotIn(1008, transcript.dialogs())
        self.assertNotIn("no documents", transcript.lines)
        self.assertIn('Check In "Check In" disabled', transcript.lines_text())
        self.assertNotIn("CheckOutFile", self.ops())
        self.assertEqual(self.emulator.item_state(REPORT)[0], OTHER_USER)

    def test_no_downloads_nothing(self):
        transcript = self.open_doc(REPORT, ["no", "docs"])
        self.assertBox(transcript, CHECKED_OUT_BY_OTHER)
        self.assertIn("no documents", transcript.lines)
        self.assertEqual(self.file_requests("GET", REPORT), [], "the file was downloaded after No")
        self.assertEqual(self.varnex.local_copies(), [])

    def test_check_out_command_says_who_holds_it(self):
        transcript = self.open_doc(REPORT, ["yes", "run Check Out", "ok"])
        self.assertBox(transcript, CANNOT_CHECK_OUT)
        self.assertNotIn("CheckOutFile", self.ops())


class SaveWithoutCheckOutTest(RoadTest):
    def test_prompt_checks_out_then_uploads(self):
        transcript = self.open_doc(REPORT, ["click 1", "edit title Saved", "save", "click 1", "docs"])
        self.assertIn(1036, transcript.dialogs())
        self.assertIn('1 button "Check Out and Save" default focused', transcript.dialog_block(1036))
        self.assertTrue(any(line.startswith("saved ") for line in transcript.lines), transcript)
        after = self.ops()[5:]
        # A look at the file first: a change someone made since the
        # download must not hide behind the check-out's new tags.
        self.assertEqual(after[:2], ["HEAD", "CheckOutFile"], after)
        self.assertIn("PUT", after)
        self.assertLess(after.index("CheckOutFile"), after.index("PUT"))

    def test_cancel_stops_the_save(self):
        transcript = self.open_doc(REPORT, ["click 1", "edit title Unsaved", "save", "key 1024 esc", "docs"])
        self.assertIn("the save was stopped by a plug-in", transcript.stderr.splitlines())
        self.assertIn("+modified", transcript.lines_text())
        self.assertEqual(self.ops()[5:], [], "requests after a cancelled save")

    def test_other_user_stops_the_save_with_1010(self):
        self.emulator.set_checkout(REPORT, OTHER_USER)
        transcript = self.open_doc(REPORT, ["yes", "edit title Unsaved", "save", "click 1", "ok", "docs"])
        self.assertBox(transcript, CANNOT_CHECK_OUT, times=1)
        self.assertIn("the save was stopped by a plug-in", transcript.stderr.splitlines())
        self.assertNotIn("PUT", self.ops())
        self.assertNotIn("CheckOutFile", self.ops())

    def test_failed_check_out_stops_the_save(self):
        self.emulator.add_fault(op="CheckOutFile", status=500)
        transcript = self.open_doc(REPORT, ["click 1", "edit title Unsaved", "save", "click 1", "ok", "docs"])
        self.assertBox(transcript, "could not be checked out due to a server error")
        self.assertIn("the save was stopped by a plug-in", transcript.stderr.splitlines())
        self.assertNotIn("PUT", self.ops())


if __name__ == "__main__":
    unittest.main()
