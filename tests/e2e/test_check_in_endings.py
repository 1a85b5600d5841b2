"""How the check-in command ends, the version labels its dialog offers, and
the question asked when someone else holds the check-out."""

import os
import re
import unittest
from pathlib import Path

from harness import DEMO_DOCS, RoadTest, soap_parameter

REPORT = DEMO_DOCS + "/Report.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
CHECKED_IN = "The document has been checked in successfully."
NOT_UPLOADED = "The document has not been checked in: its latest changes could not be saved"
NOT_SAVED = "The document has not been checked in because it could not be saved."
UPLOAD_SERVER_ERROR = "could not be uploaded due to a server error"
# The overwrite question's dialog and its buttons.
OVERWRITE_DIALOG = 1221
OVERWRITE = "click 1"
DONT_SAVE = "click 2"


def operations(requests):
    return [r.name for r in requests]


class CheckInEndingsTest(RoadTest):
    """Every end of the check-in command did what it said or says why not."""

    def test_success_uploads_then_checks_in(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Ready", "run Check In", "click 1", "ok"])
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertNoBox(transcript, NOT_UPLOADED)
        self.assertNoBox(transcript, NOT_SAVED)
        names = self.ops()
        self.assertLess(names.index("PUT"), names.index("CheckInFile"), names)
        self.assertEqual(self.emulator.item_state(REPORT), (None, 1, 1))
        self.assertIn(b"Ready", self.server_item(REPORT)[1])

    def test_upload_that_fails_or_is_declined_checks_nothing_in(self):
        # how the upload of the save is stopped, the answers that follow, the
        # message box shown (None: the overwrite dialog)
        cases = [
            ("server error", {"method": "PUT", "status": 500, "times": 1}, ["ok", "ok"], UPLOAD_SERVER_ERROR),
            ("overwrite declined", None, [DONT_SAVE, "ok"], None),
        ]
        for name, fault, answers, first_box in cases:
            with self.subTest(name):
                self.reset()
                url = self.emulator.url(REPORT)
                with self.varnex.start(url=url) as host:
                    host.expect(r'^  2 button "Cancel"')
                    host.send(CHECK_OUT_AND_OPEN, "docs")
                    host.expect(r"^1 \* ")
                    if fault:
                        self.emulator.add_fault(path=REPORT, **fault)
                    else:
                        # The server copy changes size meanwhile: the save asks first.
                        status, _, _ = self.emulator.fetch("PUT", REPORT, body=b"%PDF-1.4\n% elsewhere\n" * 50)
                        self.assertEqual(status, 200)
                    mark = self.emulator.mark()
                    host.send("edit title Mine", "run Check In", "click 1", *answers)
                    host.expect(re.escape(NOT_UPLOADED))
                    failed = self.emulator.requests_since(mark)
                    # The next check-in, the document no longer modified in the
                    # host, sends the saved copy first instead of checking in
                    # the older server copy.
                    mark = self.emulator.mark()
                    host.send("run Check In", "click 1", *([OVERWRITE] if not fault else []), "ok")
                    host.expect(re.escape(CHECKED_IN))
                    retried = self.emulator.requests_since(mark)
                    transcript = host.finish()
                if first_box:
                    self.assertBox(transcript, first_box, times=1)
                else:
                    self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 2, transcript)
                self.assertBox(transcript, NOT_UPLOADED, times=1)
                self.assertBox(transcript, CHECKED_IN, times=1)
                self.assertNotIn("CheckInFile", operations(failed), failed)
                names = operations(retried)
                self.assertIn("PUT", names)
                self.assertLess(names.index("PUT"), names.index("CheckInFile"), names)
                self.assertIn(b"Mine", self.server_item(REPORT)[1])

    def test_save_the_host_could_not_write_checks_nothing_in(self):
        url = self.emulator.url(REPORT)
        with self.varnex.start(url=url) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(CHECK_OUT_AND_OPEN, "edit title Unwritten", "docs")
            local = Path(host.expect(r"^1 \* (.+?\.pdf)").group(1))
            # A folder where the local copy was: the host cannot put its
            # save in place and never reports the document saved.
            moved = local.with_name("moved-away.pdf")
            os.rename(local, moved)
            local.mkdir()
            (local / "keep").write_bytes(b"x")
            mark = self.emulator.mark()
            host.send("run Check In", "click 1", "ok", "docs")
            host.expect(re.escape(NOT_SAVED))
            host.expect(r"^1 \* ")
            requests = self.emulator.requests_since(mark)
            transcript = host.finish()
        self.assertBox(transcript, NOT_SAVED, times=1)
        self.assertNoBox(transcript, CHECKED_IN)
        names = operations(requests)
        self.assertNotIn("PUT", names)
        self.assertNotIn("CheckInFile", names)
        self.assertEqual(self.emulator.item_state(REPORT)[0], "TARNWICK\\alice")


class VersionLabelTest(RoadTest):
    # radio chosen, the version the server holds afterwards; every step but
    # the last keeps the document checked out
    STEPS = [
        ("1020", (1, 1)),
        ("1020", (1, 2)),
        ("1021", (2, 0)),
        ("1022", (2, 0)),
        ("1020", (2, 1)),
    ]

    def test_labels_name_the_version_the_server_records(self):
        url = self.emulator.url(REPORT)
        with self.varnex.start(url=url) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(CHECK_OUT_AND_OPEN, "docs")
            host.expect(r"^1 \* ")
            for index, (radio, version) in enumerate(self.STEPS):
                with self.subTest(step=index, radio=radio):
                    last = index == len(self.STEPS) - 1
                    host.send("run Check In")
                    label = host.expect(r'^  %s radio "(\d+)\.(\d+) ' % radio)
                    host.expect(r'^  2 button "Cancel"')
                    host.send("click " + radio, *([] if last else ["check 1012"]), "click 1")
                    host.expect(re.escape(CHECKED_IN))
                    host.send("ok", "docs")
                    host.expect(r"^1 \* ")
                    offered = (int(label.group(1)), int(label.group(2)))
                    self.assertEqual(offered, version)
                    owner = None if last else "TARNWICK\\alice"
                    self.assertEqual(self.emulator.item_state(REPORT), (owner,) + version)
            host.finish()
        sent = [soap_parameter(r, "CheckinType") for r in self.emulator.requests() if r.operation == "CheckInFile"]
        self.assertEqual(sent, ["0", "0", "1", "2", "0"])


class CheckedOutByOtherTest(RoadTest):
    def test_question_names_the_owner(self):
        self.emulator.set_checkout(REPORT, "TARNWICK\\bob")
        transcript = self.open_doc(REPORT, ["no", "docs"])
        questions = [text for kind, text in transcript.boxes() if kind == "question yes/no"]
        self.assertEqual(len(questions), 1, transcript)
        self.assertIn("Report.pdf has been checked out by TARNWICK\\bob.", questions[0])
        self.assertIn("Would you like to download and open a local copy", questions[0])
        self.assertEqual(self.file_requests("GET", REPORT), [])
        self.assertIn("no documents", transcript.lines)


if __name__ == "__main__":
    unittest.main()
