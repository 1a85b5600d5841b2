"""Opening without the server: a document closed before opens from its
cached copy, read-write when it was checked out to the user and read-only
otherwise; a document never opened meets today's network message."""

import os

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
OPEN = "click 1"
CHECK_OUT_AND_OPEN = "click 1005"
SHOWING = "127.0.0.1 cannot be reached; showing the copy from "
READ_ONLY = "The copy is open read-only: it was not checked out to you"
SAVE_REFUSED = "is open read-only from the copy kept for when its server cannot be reached"
REFUSED = "The server 127.0.0.1 refused the connection."
KEPT_COPY_DIALOG = 1133
KEPT = "could not be saved to the SharePoint server.\\nYour local copy has been kept here:\\n"


class OfflineOpenTest(RoadTest):
    def cached_copies(self):
        folder = self.varnex.workdir / "cache" / "varnex" / "documents"
        return sorted(folder.glob("*.pdf")) if folder.exists() else []

    def open_and_close(self, answer):
        transcript = self.open_doc(REPORT, [answer, "close"])
        self.assertEqual(transcript.returncode, 0, transcript)
        return transcript

    def assertShowsCopy(self, transcript, read_only):
        lines = [text for kind, text in transcript.boxes() if SHOWING in text]
        self.assertEqual(len(lines), 1, transcript)
        self.assertEqual(READ_ONLY in lines[0], read_only, lines[0])
        self.assertIn("Report.pdf", transcript.lines_text())
        self.assertNotIn("no documents", transcript.lines)

    def test_a_closed_document_is_cached_as_downloaded(self):
        self.open_and_close(OPEN)
        copies = self.cached_copies()
        self.assertEqual(len(copies), 1, copies)
        self.assertEqual(copies[0].read_bytes(), self.server_item(REPORT)[1])
        self.assertEqual(self.varnex.local_copies(), [], "local copies outlived their sessions")

    def test_an_edited_copy_is_not_cached(self):
        # The upload the server refuses leaves edits the server never had.
        self.emulator.add_fault(path=REPORT, method="PUT", status=500)
        self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Unsent", "save", "ok", "close", "ok"])
        self.assertEqual(self.cached_copies(), [])

    def test_without_the_server_the_cached_copy_opens_read_only(self):
        # how the server goes away
        for name, away in [("refusing", lambda e: e.go_offline()), ("stopped", lambda e: e.stop())]:
            with self.subTest(name):
                self.reset()
                self.open_and_close(OPEN)
                away(self.emulator)
                transcript = self.open_doc(REPORT, ["ok", "docs", "edit title Offline", "save", "ok", "close"])
                self.assertShowsCopy(transcript, read_only=True)
                self.assertNoBox(transcript, REFUSED)
                self.assertBox(transcript, SAVE_REFUSED, times=1)
                self.assertIn("the save was stopped by a plug-in", transcript.stderr)
                self.assertEqual(self.varnex.local_copies(), [])

    def test_a_document_never_opened_meets_the_network_message(self):
        self.emulator.go_offline()
        transcript = self.open_doc(REPORT, ["ok", "docs"])
        self.assertBox(transcript, REFUSED, times=1)
        self.assertNoBox(transcript, SHOWING)
        self.assertIn("no documents", transcript.lines)

    def test_a_kept_copy_is_offered_before_the_cached_one(self):
        self.open_and_close(OPEN)
        self.emulator.add_fault(path=REPORT, method="PUT", status=500)
        self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Unsent", "save", "ok", "close", "ok"])
        self.emulator.clear_faults()
        self.emulator.go_offline()
        # The kept copy's question, answered Cancel: nothing opens, nothing is left.
        transcript = self.open_doc(REPORT, ["ok", "click 2", "docs"])
        self.assertIn(KEPT_COPY_DIALOG, transcript.dialogs(), transcript)
        self.assertNoBox(transcript, SHOWING)
        self.assertIn("no documents", transcript.lines)
        self.assertEqual([p for p in self.varnex.local_copies() if "process-" in p], [])

    def test_a_copy_checked_out_to_the_user_opens_for_editing(self):
        self.open_and_close(CHECK_OUT_AND_OPEN)
        self.emulator.go_offline()
        transcript = self.open_doc(REPORT, ["ok", "docs", "edit title Offline edit", "save", "ok", "close", "ok"])
        self.assertShowsCopy(transcript, read_only=False)
        self.assertNoBox(transcript, SAVE_REFUSED)
        # The save reaches the local copy; its upload fails as any upload
        # without the server does, and the copy is kept at close.
        kept = [text.split(KEPT)[1] for text in transcript.box_texts() if KEPT in text]
        self.assertEqual(len(kept), 1, transcript)
        self.assertIn(b"Offline edit", open(kept[0], "rb").read())

    def test_offline_asked_for_opens_the_copy_with_the_server_there(self):
        # how the user asks: varnex's option, or the setting it passes on
        for name, options in [("option", dict(extra_args=["--offline"])),
                              ("environment", dict(env=dict(os.environ, VARNEX_OFFLINE="1")))]:
            with self.subTest(name):
                self.reset()
                self.open_and_close(OPEN)
                mark = self.emulator.mark()
                transcript = self.open_doc(REPORT, ["ok", "docs"], **options)
                self.assertShowsCopy(transcript, read_only=True)
                self.assertEqual(self.ops(mark), [])

    def test_offline_asked_for_without_a_copy_asks_the_server(self):
        transcript = self.open_doc(REPORT, [OPEN, "docs"], extra_args=["--offline"])
        self.assertNoBox(transcript, SHOWING)
        self.assertIn("Report.pdf", transcript.lines_text())
        self.assertIn("GET", self.ops())

if __name__ == "__main__":
    import unittest

    unittest.main()
