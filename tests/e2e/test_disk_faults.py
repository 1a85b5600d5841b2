"""The local disk: a full disk during a save, a Save As or a download loses
nothing and says so, and a process killed during a download leaves no
"kept copy" behind. The full disk is a small tmpfs mounted as varnex's
TMPDIR, so these cases run as root only."""

import errno
import os
import signal
import subprocess
import time
import unittest
from pathlib import Path

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
DRAFTS = "/sites/demo/Drafts"
DISK_FULL = "the document could not be saved: the disk holding "
DOWNLOAD_DISK_FULL = "The document could not be downloaded: the disk holding "
AT_START = "These local copies hold changes that never reached the SharePoint server"
KEPT = "Your local copy has been kept here"


def mount_tmpfs(path, size):
    """A tmpfs of `size` at `path`; False where mounting is not allowed."""
    if os.geteuid() != 0:
        return False
    path.mkdir(parents=True, exist_ok=True)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0700" % size, "tmpfs", str(path)],
                          capture_output=True)
    return done.returncode == 0


def fill(folder):
    """Fills the file system of `folder`; returns the filler's path."""
    filler = folder / "filler"
    block = b"\0" * 65536
    with open(filler, "wb", buffering=0) as out:
        for _ in range(100000):  # bounded: a tmpfs of a few MiB fills long before
            try:
                out.write(block)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
                break
        # The last pieces a block would not take.
        for _ in range(65536):
            try:
                out.write(b"\0" * 512)
            except OSError:
                break
    return filler


class FullDiskTest(RoadTest):
    def setUp(self):
        super().setUp()
        self.tmpdir = self.varnex.tmpdir
        if not mount_tmpfs(self.tmpdir, "4m"):
            self.skipTest("needs root to mount a small tmpfs as TMPDIR")
        self.addCleanup(subprocess.run, ["umount", "-l", str(self.tmpdir)], capture_output=True)

    def server_bytes(self):
        status, body = self.server_item(REPORT)
        self.assertEqual(status, 200)
        return body

    def test_a_save_on_a_full_disk_keeps_both_copies_and_the_edit(self):
        before = self.server_bytes()
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'dialog 1008 ')
            host.send("click 1005")
            host.send("info")
            found = host.expect(r'^document (\S+)')
            local = Path(found.group(1))
            good = local.read_bytes()
            mark = self.emulator.mark()
            filler = fill(self.tmpdir)
            host.send("edit title Written on a full disk", "save", "info")
            host.expect(r'modified yes')
            self.assertNotIn("saved " + str(local), host.text())
            # Nothing went to the server, and both copies are as they were.
            self.assertEqual([r for r in self.emulator.requests_since(mark) if r.method == "PUT"], [])
            self.assertEqual(self.server_bytes(), before)
            self.assertEqual(local.read_bytes(), good)
            self.assertEqual(sorted(p.name for p in local.parent.iterdir() if p.name.startswith(".")), [])
            # With room again the same edit is saved and uploaded.
            filler.unlink()
            host.send("save", "info")
            host.expect(r'modified no')
            host.send("close", "no")
            transcript = host.finish()
        self.assertIn(DISK_FULL + str(local.parent) + " is full", transcript.stderr)
        self.assertEqual(len([r for r in self.emulator.requests_since(mark) if r.method == "PUT"]), 1)
        self.assertIn(b"Written on a full disk", self.server_bytes())

    def save_as(self, host, name):
        host.send("filepage saveas SharePoint")
        host.expect(r'dialog 1045 ')
        host.send("set 1036 " + self.emulator.url(DRAFTS), "click 1")
        host.expect(r'dialog 1046 ')
        host.send("set 1072 " + name, "click 1")
        host.expect(r'dialog 1021 ')
        host.send("click 1")

    def test_save_as_after_a_failed_save_sends_the_last_good_copy(self):
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'dialog 1008 ')
            host.send("click 1005", "info")
            local = Path(host.expect(r'^document (\S+)').group(1))
            good = local.read_bytes()
            filler = fill(self.tmpdir)
            host.send("edit title Lost to the full disk", "save", "info")
            host.expect(r'modified yes')
            filler.unlink()
            mark = self.emulator.mark()
            self.save_as(host, "Elsewhere")
            # Whatever the library says after the upload.
            box = host.expect(r'^\[(\w+) (ok|yes/no)\]').group(2)
            host.send("ok" if box == "ok" else "no")
            host.send("close", "no")
            transcript = host.finish()
        puts = [r for r in self.emulator.requests_since(mark) if r.method == "PUT"]
        self.assertEqual(len(puts), 1, transcript)
        self.assertEqual(self.server_item(DRAFTS + "/Elsewhere.pdf"), (200, good))

    def test_a_local_copy_cut_short_is_never_uploaded(self):
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'dialog 1008 ')
            host.send("click 1005", "info")
            local = Path(host.expect(r'^document (\S+)').group(1))
            # What a writer that ignored a full disk left behind.
            whole = local.read_bytes()
            local.write_bytes(whole[: len(whole) // 2])
            mark = self.emulator.mark()
            self.save_as(host, "Half")
            host.expect(r'was not uploaded: its local copy is not a complete PDF document')
            host.send("close", "no")
            transcript = host.finish()
        self.assertEqual([r for r in self.emulator.requests_since(mark) if r.method == "PUT"], [], transcript)
        self.assertEqual(self.server_item(DRAFTS + "/Half.pdf")[0], 404)

    def test_a_download_onto_a_full_disk_names_the_disk(self):
        fill(self.tmpdir)
        transcript = self.open_doc(REPORT, ["click 1"])
        self.assertBox(transcript, DOWNLOAD_DISK_FULL + str(self.tmpdir))
        self.assertNoBox(transcript, "network")
        self.assertEqual([p for p in self.varnex.local_copies() if p.endswith(".pdf")], [])


class KilledDownloadTest(RoadTest):
    def test_a_download_killed_half_way_leaves_nothing_to_offer(self):
        # The answer never ends: varnex is still downloading when it dies.
        self.emulator.add_fault(path=REPORT, method="GET", endless=True)
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'dialog 1008 ')
            host.send("click 1")
            # Until the copy is on the disk and growing.
            deadline = time.monotonic() + 20
            copies = []
            while time.monotonic() < deadline and not copies:
                copies = [p for p in self.varnex.tmpdir.rglob("*.pdf") if p.stat().st_size > 0]
                time.sleep(0.1)
            self.assertTrue(copies, host.text())
            host.kill()
        self.emulator.clear_faults()
        transcript = self.open_doc(REPORT, ["click 1", "close"])
        self.assertNoBox(transcript, AT_START)
        self.assertIsNone(transcript.dialog_block(1133), transcript)
        self.assertNoBox(transcript, KEPT)
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(self.varnex.local_copies(), [])

    def test_a_copy_shorter_than_announced_is_no_kept_copy(self):
        # The server announces more than it sends, then closes.
        self.emulator.add_fault(path=REPORT, method="GET", wrong_length=5000, times=1)
        self.open_doc(REPORT, ["click 1", "close"])
        transcript = self.open_doc(REPORT, ["click 1", "close"])
        self.assertNoBox(transcript, AT_START)
        self.assertIsNone(transcript.dialog_block(1133), transcript)
        self.assertEqual(self.varnex.local_copies(), [])


if __name__ == "__main__":
    unittest.main()
