"""Local copies: a kept copy survives the next open and a crash, each
varnex process keeps its own files, and the private folders stay private."""

import os
import re
import stat
import unittest
from pathlib import Path

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
KEPT = "could not be saved to the SharePoint server.\\nYour local copy has been kept here:\\n"
AT_START = "These local copies hold changes that never reached the SharePoint server"
CHECK_IN_QUESTION = "Do you want to check in the file before closing"
UNSAFE = "the local folder for its copy is not safe to use"

# The kept-copy question (dialog 1133) and its buttons.
KEPT_COPY_DIALOG = 1133
OPEN_KEPT = "click 1"
OPEN_SERVERS = "click 1007"
KEEP_BOTH = "click 1008"
CANCEL = "click 2"


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


class LocalCopyTest(RoadTest):
    def user_folder(self):
        return self.varnex.tmpdir / ("tarnwick-%d" % os.geteuid())

    def kept_files(self):
        folder = self.user_folder() / "kept"
        return sorted(p.name for p in folder.iterdir()) if folder.exists() else []

    def process_folders(self):
        return sorted(p.name for p in self.user_folder().glob("process-*"))

    def keep_a_copy(self, title):
        """A run whose upload the server refuses; returns the kept copy."""
        self.emulator.add_fault(path=REPORT, method="PUT", status=500)
        transcript = self.open_doc(REPORT, ["click 1005", "edit title " + title, "save", "ok", "close", "ok"])
        self.emulator.clear_faults()
        kept = [text.split(KEPT)[1] for text in transcript.box_texts() if KEPT in text]
        self.assertEqual(len(kept), 1, transcript)
        path = Path(kept[0])
        self.assertIn(title.encode(), path.read_bytes())
        return path

    def assertListedAtStart(self, transcript, path):
        boxes = transcript.boxes()
        self.assertTrue(boxes and AT_START in boxes[0][1], transcript)
        self.assertEqual(boxes[0][0], "warning ok")
        self.assertIn(str(path), boxes[0][1])
        self.assertIn("from " + self.emulator.url(REPORT).replace("%20", " "), boxes[0][1])


class KeptCopyTest(LocalCopyTest):
    # choice, whether the file is downloaded, whether the copy stays kept
    # (an opened kept copy that was never saved goes back at quit), whether
    # a document is open afterwards
    CHOICES = [
        (OPEN_KEPT, False, True, True),
        (OPEN_SERVERS, True, False, True),
        (KEEP_BOTH, True, True, True),
        (CANCEL, False, True, False),
    ]

    def test_the_next_open_offers_the_kept_copy(self):
        for choice, downloads, stays, opened in self.CHOICES:
            with self.subTest(choice=choice):
                self.reset()
                kept = self.keep_a_copy("Kept edits")
                mark = self.emulator.mark()
                transcript = self.open_doc(REPORT, ["ok", choice, "docs"])
                self.assertListedAtStart(transcript, kept)
                self.assertEqual(transcript.dialogs()[:1], [KEPT_COPY_DIALOG], transcript)
                block = transcript.dialog_block(KEPT_COPY_DIALOG)
                self.assertIn('1003 edit "Report.pdf" readonly focused', block)
                self.assertIn('1005 edit "%s" readonly' % kept, block)
                self.assertEqual(len(self.file_requests("GET", REPORT, mark)), 1 if downloads else 0)
                self.assertEqual("no documents" not in transcript.lines, opened, transcript)
                self.assertEqual(kept.exists(), stays)
                if stays:
                    self.assertIn(b"Kept edits", kept.read_bytes())
                # Nothing is left but what stays kept.
                self.assertEqual(self.varnex.local_copies(), ["tarnwick-%d/kept/Report.pdf" % os.geteuid()]
                                 if stays else [])
                self.assertEqual(self.process_folders(), [])

    def test_an_opened_kept_copy_reaches_the_server_when_saved(self):
        kept = self.keep_a_copy("Kept edits")
        transcript = self.open_doc(REPORT, ["ok", OPEN_KEPT, "docs", "save", "close", "no"])
        opened = [line for line in transcript.lines if line.startswith("1 * ")]
        self.assertEqual(len(opened), 1, transcript)
        self.assertNotIn("/kept/", opened[0], "the kept copy was opened where another process could take it")
        self.assertEqual(len(self.file_requests("PUT", REPORT)), 2)
        self.assertIn(b"Kept edits", self.server_item(REPORT)[1])
        self.assertBox(transcript, CHECK_IN_QUESTION)
        self.assertNoBox(transcript, KEPT)
        self.assertFalse(kept.exists())
        self.assertEqual(self.varnex.local_copies(), [])
        # Nothing kept, nothing said at the next start.
        later = self.varnex.run(["docs"])
        self.assertNoBox(later, AT_START)

    def test_a_refused_save_of_the_opened_copy_keeps_it_again(self):
        self.keep_a_copy("First edits")
        self.emulator.add_fault(path=REPORT, method="PUT", status=500)
        transcript = self.open_doc(REPORT, ["ok", OPEN_KEPT, "edit title Second edits", "save", "ok", "close", "ok"])
        kept = [text.split(KEPT)[1] for text in transcript.box_texts() if KEPT in text]
        self.assertEqual(len(kept), 1, transcript)
        self.assertIn(b"Second edits", Path(kept[0]).read_bytes())
        self.assertEqual(self.kept_files(), ["Report.pdf", "Report.pdf.source"])

    def test_a_kill_during_the_upload_leaves_a_kept_copy(self):
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send("click 1005", "docs")
            local = Path(host.expect(r"^1 \* (.*)$").group(1))
            # The server holds the answer, then refuses: the PUT never lands.
            self.emulator.add_fault(path=REPORT, method="PUT", delay=20, status=500)
            host.send("edit title Crash edits", "save")
            host.expect(r"^progress \d+% Uploading")
            host.kill()
        self.emulator.clear_faults()
        self.assertIn(b"Crash edits", local.read_bytes())

        transcript = self.open_doc(REPORT, ["ok", OPEN_KEPT, "save", "close", "no"])
        kept = self.user_folder() / "kept" / "Report.pdf"
        self.assertListedAtStart(transcript, kept)
        self.assertIn(KEPT_COPY_DIALOG, transcript.dialogs())
        self.assertIn(b"Crash edits", self.server_item(REPORT)[1])
        # The crashed process's folder was emptied into "kept" and removed.
        self.assertFalse(local.parent.exists())
        self.assertEqual(self.varnex.local_copies(), [])


class TwoProcessesTest(LocalCopyTest):
    def test_one_quitting_leaves_the_others_document(self):
        with self.varnex.start(url=self.emulator.url(REPORT)) as first:
            first.expect(r'^  2 button "Cancel"')
            first.send("click 1", "docs")
            mine = Path(first.expect(r"^1 \* (.*)$").group(1))

            second = self.open_doc(REPORT, ["click 1", "docs"])
            theirs = [line[4:] for line in second.lines if line.startswith("1 * ")]
            self.assertEqual(len(theirs), 1, second)
            self.assertNotEqual(Path(theirs[0]).parent, mine.parent)
            self.assertFalse(Path(theirs[0]).exists())

            self.assertTrue(mine.exists())
            first.send("reload", "docs")
            first.expect(r"^reloaded " + re.escape(str(mine)) + "$")
            transcript = first.finish()
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(self.process_folders(), [])
        self.assertEqual(self.varnex.local_copies(), [])


class PrivateFoldersTest(LocalCopyTest):
    def test_temporary_and_settings_folders_are_private(self):
        # A settings folder and database an older run left open.
        self.varnex.settings.mkdir(parents=True)
        self.varnex.run(["docs"])
        os.chmod(self.varnex.settings, 0o755)
        os.chmod(self.varnex.settings / "settings.db", 0o644)

        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send("click 1", "docs")
            local = Path(host.expect(r"^1 \* (.*)$").group(1))
            modes = {
                "temporary folder": mode(self.user_folder()),
                "process folder": mode(local.parent),
                "local copy": mode(local),
                "its record": mode(str(local) + ".source"),
                "settings folder": mode(self.varnex.settings),
                "settings database": mode(self.varnex.settings / "settings.db"),
            }
            host.finish()
        for name, found in modes.items():
            wanted = 0o700 if "folder" in name else 0o600
            self.assertEqual(found, wanted, "%s has mode %o" % (name, found))

    # what stands where the private temporary folder should be
    UNSAFE_FOLDERS = ["link", "someone else's"]

    def test_an_unsafe_temporary_folder_is_named(self):
        for kind in self.UNSAFE_FOLDERS:
            with self.subTest(kind=kind):
                self.reset()
                folder = self.user_folder()
                elsewhere = self.varnex.workdir / "elsewhere"
                elsewhere.mkdir()
                if kind == "link":
                    folder.symlink_to(elsewhere)
                else:
                    if os.geteuid() != 0:
                        self.skipTest("needs root to hand the folder to another user")
                    folder.mkdir(mode=0o700)
                    os.chown(folder, 12345, 12345)
                transcript = self.open_doc(REPORT, ["ok", "docs"])
                errors = [text for kind_, text in transcript.boxes() if kind_ == "error ok"]
                self.assertEqual(len(errors), 1, transcript)
                self.assertIn(UNSAFE, errors[0])
                self.assertIn(str(folder) + "/", errors[0])
                self.assertNotIn("error code", errors[0])
                self.assertIn("no documents", transcript.lines)
                self.assertEqual(list(elsewhere.iterdir()), [])


if __name__ == "__main__":
    unittest.main()
