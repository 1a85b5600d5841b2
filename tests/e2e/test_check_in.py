"""Saving, checking in, discarding and reloading a checked-out document."""

import unittest

from harness import CONTRACTS, DEMO_DOCS, DRAFTS, RoadTest, soap_parameter

REPORT = DEMO_DOCS + "/Report.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
CHECKED_IN = "The document has been checked in successfully."
OVERWRITE_QUESTION = "Saving this document will overwrite the current version"
# The overwrite question's dialog and its buttons.
OVERWRITE_DIALOG = 1221
OVERWRITE = "click 1"
DONT_SAVE = "click 2"
KEPT = "could not be saved to the SharePoint server.\\nYour local copy has been kept here:\\n"
CHECK_IN_ON_CLOSE = "Do you want to check in the file before closing"
DISCARD_WARNING = "The checkout for this file will be discarded"
NOT_CHECKED_OUT = "you do not currently have the document checked out"
PROPERTIES_MISSING = "The document could not be saved because some properties are missing."


def checkins(requests):
    return [r for r in requests if r.operation == "CheckInFile"]


class UploadTest(RoadTest):
    def test_save_uploads_the_saved_copy(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Uploaded", "save"])
        puts = self.file_requests("PUT", REPORT)
        self.assertEqual(len(puts), 1, transcript)
        self.assertEqual(puts[0].status, 200)
        # The owner's upload goes to the draft; the owner reads it back.
        status, _, body = self.emulator.fetch("GET", REPORT)
        self.assertEqual(status, 200)
        self.assertIn(b"Uploaded", body)
        self.assertNotIn(OVERWRITE_DIALOG, transcript.dialogs())

    def test_changed_server_copy_asks_1013(self):
        # answer (None: the input ends at the question), whether the upload is sent
        cases = [(OVERWRITE, True), (DONT_SAVE, False), ("key 1003 esc", False),
                 ("key 1003 enter", False), (None, False)]
        for answer, uploaded in cases:
            with self.subTest(answer=answer):
                self.reset()
                url = self.emulator.url(REPORT)
                with self.varnex.start(url=url) as host:
                    host.expect(r'^  2 button "Cancel"')
                    host.send(CHECK_OUT_AND_OPEN, "docs")
                    host.expect(r"^1 \* ")
                    # The owner's draft changes size behind the host's back.
                    theirs = b"%PDF-1.4\n% changed elsewhere\n" * 40
                    status, _, _ = self.emulator.fetch("PUT", REPORT, body=theirs)
                    self.assertEqual(status, 200)
                    mark = self.emulator.mark()
                    host.send("edit title Mine", "save")
                    host.expect(r'^  2 button "Don\'t Save" default')
                    if answer is None:
                        # Closing the input declines whatever is asked after it.
                        host._process.stdin.close()
                        transcript = host.wait_exit()
                    else:
                        host.send(answer)
                        transcript = host.finish()
                self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
                block = transcript.dialog_block(OVERWRITE_DIALOG)
                self.assertIn('1003 edit "Report.pdf" readonly focused', block)
                self.assertIn('1 button "Overwrite"', block)
                self.assertIn('1005 button "Keep Both"', block)
                self.assertNoBox(transcript, OVERWRITE_QUESTION)
                self.assertEqual(len(self.file_requests("PUT", REPORT, mark)), 1 if uploaded else 0, transcript)
                # Nothing goes next to the document unasked.
                puts = [r.raw_path for r in self.emulator.requests()[mark:] if r.method == "PUT"]
                self.assertEqual(puts, [r.raw_path for r in self.file_requests("PUT", REPORT, mark)])
                _, on_server = self.server_item(REPORT)
                self.assertEqual(b"Mine" in on_server, uploaded)
                if not uploaded:
                    self.assertEqual(on_server, theirs)
                    self.assertBox(transcript, KEPT, times=1)


class CheckInCommandTest(RoadTest):
    # radio clicked in the dialog, CheckinType sent, version afterwards
    VERSION_CHOICES = [
        ("click 1020", "0", (1, 1)),
        ("click 1021", "1", (2, 0)),
        (None, "0", (1, 1)),  # the minor choice is preselected
    ]

    def test_version_choices(self):
        for radio, sent, version in self.VERSION_CHOICES:
            with self.subTest(radio=radio):
                self.reset()
                script = [CHECK_OUT_AND_OPEN, "edit title Version", "save", "run Check In"]
                script += ([radio] if radio else []) + ["set 1011 line one\\nline two", "click 1", "ok"]
                transcript = self.open_doc(REPORT, script)
                self.assertBox(transcript, CHECKED_IN, times=1)
                requests = self.emulator.requests()
                sent_checkins = checkins(requests)
                self.assertEqual(len(sent_checkins), 1, transcript)
                self.assertEqual(soap_parameter(sent_checkins[0], "CheckinType"), sent)
                self.assertEqual(soap_parameter(sent_checkins[0], "comment"), "line one\r\nline two")
                # The version numbers come from GetVersions, before the check-in.
                names = [r.name for r in requests]
                self.assertLess(names.index("GetVersions"), names.index("CheckInFile"))
                self.assertEqual(self.emulator.item_state(REPORT), (None,) + version)

    def test_overwrite_after_a_minor_check_in_kept_checked_out(self):
        transcript = self.open_doc(REPORT, [
            CHECK_OUT_AND_OPEN, "edit title First", "save",
            "run Check In", "click 1020", "check 1012", "click 1", "ok", "ui",
            "edit title Second", "save",
            "run Check In", "click 1022", "click 1", "ok"])
        self.assertBox(transcript, CHECKED_IN, times=2)
        self.assertIn('Check In "Check In" enabled', transcript.lines_text())
        first_full = self._full_dialogs(transcript)
        # Each label names the version the server then holds.
        self.assertIn('1020 radio "1.1 Minor version (draft)" checked focused', first_full[0])
        self.assertIn('1022 radio "1.1 Overwrite the current minor version" unchecked', first_full[1])
        names = self.ops()
        # keep-checked-out checks the document out again after the check-in
        first_checkin = names.index("CheckInFile")
        self.assertEqual(names[first_checkin + 1], "CheckOutFile", names)
        types = [soap_parameter(r, "CheckinType") for r in checkins(self.emulator.requests())]
        self.assertEqual(types, ["0", "2"])
        self.assertEqual(self.emulator.item_state(REPORT), (None, 1, 1))

    @staticmethod
    def _full_dialogs(transcript):
        """The check-in dialogs as first drawn (with their OK button)."""
        blocks = []
        for occurrence in range(transcript.dialogs().count(1009)):
            block = transcript.dialog_block(1009, occurrence)
            if block and any(line.startswith("1 button") for line in block):
                blocks.append(block)
        return blocks

    def test_compacted_dialog_checks_in_major(self):
        # library, file, check-outs sent
        for server_path in (DRAFTS + "/Draft.pdf", CONTRACTS + "/Contract B.pdf"):
            with self.subTest(server_path=server_path):
                self.reset()
                transcript = self.open_doc(server_path, [CHECK_OUT_AND_OPEN, "run Check In", "click 1", "ok"])
                dialog = self._full_dialogs(transcript)[0]
                for hidden in ("1019", "1014", "1023", "1020", "1021", "1022"):
                    self.assertFalse(any(line.startswith(hidden + " ") for line in dialog), dialog)
                self.assertTrue(dialog[0].startswith("1010 label"), dialog)
                self.assertBox(transcript, CHECKED_IN, times=1)
                sent = checkins(self.emulator.requests())
                self.assertEqual([soap_parameter(r, "CheckinType") for r in sent], ["1"])
                self.assertIsNone(self.emulator.item_state(server_path)[0])

    def test_cancel_sends_nothing(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "run Check In", "click 2", "ui"])
        self.assertEqual(checkins(self.emulator.requests()), [])
        self.assertIn('Check In "Check In" enabled', transcript.lines_text())

    def test_unsaved_changes_are_uploaded_first(self):
        self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Pending", "run Check In", "click 1", "ok"])
        names = self.ops()
        self.assertIn("PUT", names)
        self.assertLess(names.index("PUT"), names.index("CheckInFile"))

    def test_failed_upload_before_check_in_sends_no_check_in(self):
        self.emulator.add_fault(method="PUT", status=500)
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Pending", "run Check In", "click 1",
                                            "ok", "ok"])
        self.assertBox(transcript, "could not be uploaded due to a server error")
        self.assertEqual(checkins(self.emulator.requests()), [])

    def test_required_column_empty_gives_1112_and_loads_properties(self):
        contract = CONTRACTS + "/Contract A.pdf"
        transcript = self.open_doc(contract, [CHECK_OUT_AND_OPEN, "edit title Signed", "save",
                                              "run Check In", "click 1", "ok", "click 2", "ok", "docs"])
        self.assertBox(transcript, PROPERTIES_MISSING, times=1)
        # Cancel in the properties leaves the document checked out, and says so.
        self.assertBox(transcript, "The document is still checked out", times=1)
        self.assertNoBox(transcript, "could not be checked  in due to a server error")
        requests = self.emulator.requests()
        names = [r.name for r in requests]
        refused = names.index("CheckInFile")
        self.assertEqual(requests[refused].status, 500)
        # The properties command reads the columns and the item's values.
        self.assertIn("GetListItems", names[refused + 1:], names)
        self.assertEqual(self.emulator.item_state(contract)[0], "TARNWICK\\alice")
        self.assertIn("1 * ", transcript.lines_text())

    def test_server_error_with_required_values_filled_gives_1024(self):
        self.emulator.add_fault(op="CheckInFile", status=500)
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "run Check In", "click 1", "ok"])
        self.assertBox(transcript, "The status code is 500.")
        self.assertNoBox(transcript, PROPERTIES_MISSING)


class PropertiesCommandTest(RoadTest):
    def test_loads_the_metadata_and_ends(self):
        # The library has a column of every kind, numbers with fractional
        # limits among them.
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "run Prepare Doc Properties", "click 2",
                                            "run Prepare Doc Properties", "click 2", "ui"])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(transcript.boxes(), [], transcript)
        names = self.ops()
        after = names[names.index("CheckOutFile") + 1:]
        self.assertIn("GetList", after)
        # The second run finds the metadata loaded and asks nothing more.
        self.assertEqual(after.count("GetListItems"), 1, after)
        self.assertIn('Prepare Doc Properties "Prepare Document Properties" enabled', transcript.lines_text())


class CloseTest(RoadTest):
    def test_close_after_upload_asks_once(self):
        # answer to 1020, then to the dialog; CheckinType sent or None
        for answers, sent in [(["no"], None), (["yes", "click 2"], None), (["yes", "click 1021", "click 1", "ok"], "1")]:
            with self.subTest(answers=answers):
                self.reset()
                transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Closing", "save", "close"]
                                           + answers + ["docs"])
                self.assertBox(transcript, CHECK_IN_ON_CLOSE, times=1)
                self.assertIn("no documents", transcript.lines)
                types = [soap_parameter(r, "CheckinType") for r in checkins(self.emulator.requests())]
                self.assertEqual(types, [sent] if sent else [])
                if sent is None:
                    self.assertEqual(self.emulator.item_state(REPORT)[0], "TARNWICK\\alice")

    def test_reload_then_close_asks_once(self):
        # The reload skips the question and keeps the pending mark for the close.
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Closing", "save",
                                            "reload", "close", "no", "docs"])
        self.assertBox(transcript, CHECK_IN_ON_CLOSE, times=1)
        self.assertIn("no documents", transcript.lines)

    def test_close_without_changes_asks_nothing(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "close", "docs"])
        self.assertNoBox(transcript, CHECK_IN_ON_CLOSE)
        self.assertIn("no documents", transcript.lines)

    def test_keep_checked_out_after_check_in_on_close(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Closing", "save", "close", "yes",
                                            "check 1012", "click 1", "ok"])
        self.assertBox(transcript, CHECKED_IN, times=1)
        names = self.ops()
        self.assertEqual(names[names.index("CheckInFile") + 1], "CheckOutFile")
        self.assertEqual(self.emulator.item_state(REPORT)[0], "TARNWICK\\alice")

    def test_keep_checked_out_even_when_check_in_on_close_fails(self):
        self.emulator.add_fault(op="CheckInFile", status=500)
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Closing", "save", "close", "yes",
                                            "check 1012", "click 1", "ok"])
        self.assertBox(transcript, "The status code is 500.")
        self.assertNoBox(transcript, CHECKED_IN)
        names = self.ops()
        self.assertIn("CheckOutFile", names[names.index("CheckInFile") + 1:], names)

    def test_reload_keeps_the_session(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Reloaded", "save", "reload", "ui",
                                            "run Check In", "click 1", "ok", "docs"])
        self.assertTrue(any(line.startswith("reloaded ") for line in transcript.lines), transcript)
        self.assertNoBox(transcript, CHECK_IN_ON_CLOSE)
        self.assertIn('Check In "Check In" enabled', transcript.lines_text())
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertEqual(len(checkins(self.emulator.requests())), 1)
        # no second download: the session and its local copy stay
        self.assertEqual(len(self.file_requests("GET", REPORT)), 1)


class DiscardTest(RoadTest):
    def test_discard_ok_and_cancel(self):
        # answer to 1018, UndoCheckOut sent, owner afterwards, Check In enabled
        for answer, sent, owner in [("ok", True, None), ("cancel", False, "TARNWICK\\alice")]:
            with self.subTest(answer=answer):
                self.reset()
                transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Discarded", "save",
                                                    "run Discard Check Out", answer, "ui"])
                self.assertIn(("warning ok/cancel", DISCARD_WARNING + " and any changes will not be saved to "
                               "the SharePoint server."), transcript.boxes())
                self.assertEqual("UndoCheckOut" in self.ops(), sent)
                self.assertEqual(self.emulator.item_state(REPORT)[0], owner)
                self.assertIn('Check Out "Check Out" %s' % ("enabled" if sent else "disabled"),
                              transcript.lines_text())

    def test_refused_discard_gives_1061(self):
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(CHECK_OUT_AND_OPEN, "docs")
            host.expect(r"^1 \* ")
            # Someone with the rights undoes the check-out on the server.
            self.emulator.set_checkout(REPORT, None)
            host.send("run Discard Check Out", "ok", "ok", "ui")
            host.expect(r"Discard Check Out\" (enabled|disabled)")
            transcript = host.finish()
        self.assertBox(transcript, NOT_CHECKED_OUT, times=1)
        self.assertIn('Discard Check Out "Discard Check Out" enabled', transcript.lines_text())


if __name__ == "__main__":
    unittest.main()
