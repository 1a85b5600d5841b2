"""Documents on plain WebDAV servers: Apache with mod_dav (class 2, locks) and
nginx with its dav modules (no locks). Open is a GET, save a PUT carrying
If-Match with the opened version's ETag, check-out a LOCK where the server
offers one, check-in and discard an UNLOCK; the SharePoint-only commands are
off and say why."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from harness import ROOT, Varnex
from dav_servers import ApacheDav, NginxDav, start_server

sys.path.insert(0, str(ROOT / "emulator"))
from spemu.pdf import make_pdf  # noqa: E402

DOC = "/dav/Report.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
OPEN_ONLY = "click 1"
OVERWRITE_QUESTION = "Saving this document will overwrite the current version"
# The overwrite question's buttons.
OVERWRITE = "click 1"
DONT_SAVE = "click 2"
LOCKED_BY_BOB_QUESTION = " has been checked out by bob."
UNLOCKED = "The lock on the document has been released."
NOT_FOR_WEBDAV = {
    "Check In": "Check In is not available: this document is on a plain WebDAV server",
    "Discard Check Out": "Discard Check Out is not available: this document is on a plain WebDAV server",
    "Check Out": "Check Out is not available: this document is on a plain WebDAV server that offers no locks",
    "Prepare Doc Properties": "Document properties are not available: this document is on a plain WebDAV server",
}
BOB_LOCK = ('<?xml version="1.0" encoding="utf-8"?><D:lockinfo xmlns:D="DAV:"><D:lockscope><D:exclusive/>'
            '</D:lockscope><D:locktype><D:write/></D:locktype><D:owner>bob</D:owner></D:lockinfo>')


def curl(*args):
    done = subprocess.run(["curl", "-s", "--max-time", "10"] + list(args), capture_output=True, timeout=20)
    return done.stdout.decode("utf-8", "replace")


class WebDavTest(unittest.TestCase):
    server_kind = None

    def setUp(self):
        self.server = start_server(self.server_kind)
        self.addCleanup(self.server.remove)
        self.work = tempfile.TemporaryDirectory(prefix="tarnwick-dav-e2e-")
        self.addCleanup(self.work.cleanup)
        self.varnex = Varnex(self.work.name)
        self.original = make_pdf("Report", ["On a WebDAV server"])
        self.server.put_file(DOC, self.original)

    def run_doc(self, script):
        return self.varnex.run(script, url=self.server.url(DOC))

    def methods(self):
        return [r.method for r in self.server.requests() if r.path == DOC]

    def assertScriptFits(self, transcript):
        said = transcript.lines + transcript.stderr.splitlines()
        self.assertFalse([line for line in said if line.startswith(("refused", "unknown command"))], transcript)

    def assertBox(self, transcript, fragment):
        self.assertTrue(any(fragment in text for text in transcript.box_texts()), transcript)

    def assertNoBox(self, transcript, fragment):
        self.assertFalse(any(fragment in text for text in transcript.box_texts()), transcript)

    def server_copy(self):
        return self.server.file(DOC).read_bytes()

    def lock_as_bob(self):
        answer = curl("-X", "LOCK", "-H", "Content-Type: text/xml", "-H", "Timeout: Second-600",
                      "--data-binary", BOB_LOCK, "-D", "-", self.server.url(DOC))
        token = [line.split(":", 1)[1].strip() for line in answer.splitlines()
                 if line.lower().startswith("lock-token:")]
        self.assertTrue(token, answer)
        return token[0]


class NginxTest(WebDavTest):
    server_kind = NginxDav

    def test_open_edit_save(self):
        transcript = self.run_doc(["edit title Edited on nginx", "save", "close"])
        self.assertScriptFits(transcript)
        self.assertEqual(transcript.dialogs(), [], transcript)  # nothing to check out
        self.assertIn(b"Edited on nginx", self.server_copy())
        puts = [r for r in self.server.requests() if r.method == "PUT"]
        self.assertEqual([p.status for p in puts], [204], transcript)
        # The version opened is the one the PUT may replace.
        self.assertTrue(puts[0].if_match.startswith('"') or puts[0].if_match.startswith('\\x22'), puts[0].if_match)
        self.assertEqual(puts[0].if_header, "")
        self.assertNotIn("LOCK", self.methods())

    def test_commands_off_with_reasons(self):
        transcript = self.run_doc(["tip %s" % name for name in NOT_FOR_WEBDAV] + ["close"])
        for name, reason in NOT_FOR_WEBDAV.items():
            self.assertIn('%s disabled "%s' % (name, reason), transcript.text)

    def test_changed_by_someone_else_asks(self):
        for answer, ours_wins in ((DONT_SAVE, False), (OVERWRITE, True)):
            with self.subTest(answer=answer):
                self.server.put_file(DOC, self.original)
                # A fresh host: the refused save's kept copy would be offered.
                self.varnex = Varnex(tempfile.mkdtemp(dir=self.work.name))
                with self.varnex.start(url=self.server.url(DOC)) as host:
                    host.send("docs")
                    host.expect(r"^1 \* ")
                    self.server.put_file(DOC, self.original + b"%THEIRS\n")
                    host.send("edit title Mine", "save")
                    host.expect(OVERWRITE_QUESTION)
                    host.send(answer, "close", "no" if not ours_wins else "")
                    transcript = host.finish()
                copy = self.server_copy()
                self.assertEqual(b"Mine" in copy, ours_wins, transcript)
                self.assertEqual(copy.endswith(b"%THEIRS\n"), not ours_wins, transcript)


class ApacheTest(WebDavTest):
    server_kind = ApacheDav

    def test_check_out_save_check_in(self):
        transcript = self.run_doc([CHECK_OUT_AND_OPEN, "edit title Edited on Apache", "save",
                                   "run Check In", "ok", "close"])
        self.assertScriptFits(transcript)
        self.assertBox(transcript, UNLOCKED)
        self.assertIn(b"Edited on Apache", self.server_copy())
        methods = self.methods()
        self.assertLess(methods.index("LOCK"), methods.index("PUT"))
        self.assertLess(methods.index("PUT"), methods.index("UNLOCK"))
        put = [r for r in self.server.requests() if r.method == "PUT"][0]
        self.assertEqual(put.status, 204)
        self.assertRegex(put.if_header, r"^\(<opaquelocktoken:[^>]+>\)$")
        self.assertTrue(put.if_match, put)
        # Released: someone else may lock it now.
        self.assertTrue(self.lock_as_bob())

    def test_unlock_on_close(self):
        transcript = self.run_doc([CHECK_OUT_AND_OPEN, "tip Check In", "close"])
        self.assertScriptFits(transcript)
        self.assertIn('Check In enabled "Check in the current document', transcript.text)
        self.assertEqual([m for m in self.methods() if m in ("LOCK", "UNLOCK")], ["LOCK", "UNLOCK"])
        self.assertTrue(self.lock_as_bob())

    def test_properties_off_but_locks_on(self):
        transcript = self.run_doc([OPEN_ONLY, "tip Prepare Doc Properties", "tip Check Out", "close"])
        self.assertIn('Prepare Doc Properties disabled "%s' % NOT_FOR_WEBDAV["Prepare Doc Properties"],
                      transcript.text)
        self.assertIn('Check Out enabled "Check out this document', transcript.text)
        self.assertNotIn("LOCK", self.methods())

    def test_locked_by_another_client_at_open(self):
        token = self.lock_as_bob()
        transcript = self.run_doc(["no"])
        self.assertBox(transcript, LOCKED_BY_BOB_QUESTION)
        self.assertNotIn("GET", self.methods())
        # Yes opens a copy to read; check-out is refused and names bob.
        transcript = self.run_doc(["yes", "run Check Out", "ok", "close"])
        self.assertIn("GET", self.methods())
        self.assertBox(transcript, "has been checked out by another user")
        curl("-X", "UNLOCK", "-H", "Lock-Token: " + token, self.server.url(DOC))

    def test_locked_by_another_client_at_check_out(self):
        with self.varnex.start(url=self.server.url(DOC)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(OPEN_ONLY, "docs")
            host.expect(r"^1 \* ")
            self.lock_as_bob()
            host.send("run Check Out")
            host.expect("is locked by bob")
            host.send("ok", "edit title Mine", "save", "cancel", "close", "no")
            transcript = host.finish()
        self.assertNotIn("PUT", self.methods(), transcript)
        self.assertEqual(self.server_copy(), self.original)

    def test_changed_by_someone_else_asks(self):
        with self.varnex.start(url=self.server.url(DOC)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(CHECK_OUT_AND_OPEN, "docs")
            host.expect(r"^1 \* ")
            # Behind the lock's back, on the server's own disk.
            self.server.put_file(DOC, self.original + b"%THEIRS\n")
            host.send("edit title Mine", "save")
            host.expect(OVERWRITE_QUESTION)
            host.send(DONT_SAVE, "close", "no")
            transcript = host.finish()
        self.assertTrue(self.server_copy().endswith(b"%THEIRS\n"), transcript)
        self.assertNotIn("PUT", self.methods(), transcript)
        self.assertEqual(self.methods().count("UNLOCK"), 1)


if __name__ == "__main__":
    unittest.main()
