"""Faults on the wire: a download cut short, a refused upload, sign-in by
credential prompt and by Kerberos tickets."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import DEMO_DOCS, PYTHON, ROOT, RoadTest, Varnex

REPORT = DEMO_DOCS + "/Report.pdf"
KEPT = "could not be saved to the SharePoint server.\\nYour local copy has been kept here:\\n"


class BrokenDownloadTest(RoadTest):
    # fault on the file's GET: the connection drops after some bytes of the
    # body, or the server declares more bytes than it sends
    FAULTS = [
        {"close_after": 200},
        {"wrong_length": 4096},
        {"status": 500},
    ]

    def test_no_session_and_no_half_file(self):
        for fault in self.FAULTS:
            with self.subTest(fault=fault):
                self.reset()
                self.emulator.add_fault(path=REPORT, method="GET", **fault)
                transcript = self.open_doc(REPORT, ["ok", "docs", "ui", "open-url " + self.emulator.url(REPORT),
                                                    "ok", "docs"])
                self.assertEqual(transcript.returncode, 1, transcript)  # an error box was shown
                self.assertNotIn(1008, transcript.dialogs(), "the check-out prompt came after a failed download")
                self.assertGreaterEqual(len([b for b in transcript.boxes() if b[0] == "error ok"]), 1, transcript)
                self.assertEqual(transcript.lines.count("no documents"), 2, transcript)
                self.assertNotIn("  frame ", transcript.lines_text())
                self.assertIn('Check Out "Check Out" disabled', transcript.lines_text())
                self.assertEqual(self.varnex.local_copies(), [])
                # The second open starts a new session: prepared and downloaded again.
                self.assertEqual(len(self.file_requests("GET", REPORT)), 2)
                self.assertEqual(self.ops().count("WebUrlFromPageUrl"), 2)
                self.assertNotIn("CheckOutFile", self.ops())


class FailedUploadTest(RoadTest):
    # server answer to the PUT, what the message says
    ANSWERS = [
        (500, "could not be uploaded due to a server error"),
        (409, None),
    ]

    def test_local_copy_kept_with_a_message(self):
        for status, message in self.ANSWERS:
            for ending in (["close"], []):  # closed, or still open at quit
                with self.subTest(status=status, ending=ending):
                    self.reset()
                    self.emulator.add_fault(path=REPORT, method="PUT", status=status)
                    transcript = self.open_doc(REPORT, ["click 1005", "edit title Not on the server", "save", "ok"]
                                               + ending + ["ok"])
                    self.assertTrue(any(line.startswith("saved ") for line in transcript.lines), transcript)
                    errors = [text for kind, text in transcript.boxes() if kind == "error ok"]
                    self.assertEqual(len(errors), 1, transcript)
                    if message:
                        self.assertIn(message, errors[0])
                    self.assertNoBox(transcript, "Do you want to check in the file before closing")
                    kept = [text for text in transcript.box_texts() if KEPT in text]
                    self.assertEqual(len(kept), 1, transcript)
                    self.assertTrue(kept[0].startswith("The changes to Report.pdf"), kept[0])
                    path = Path(kept[0].split(KEPT)[1])
                    self.assertTrue(path.is_file(), path)
                    self.assertIn(b"Not on the server", path.read_bytes())
                    self.assertTrue(str(path).startswith(str(self.varnex.tmpdir)))

    def test_upload_that_works_later_drops_the_copy(self):
        self.emulator.add_fault(path=REPORT, method="PUT", status=500, times=1)
        transcript = self.open_doc(REPORT, ["click 1005", "edit title One", "save", "ok",
                                            "edit title Two", "save", "close", "no"])
        self.assertEqual(len(self.file_requests("PUT", REPORT)), 2)
        self.assertEqual([t for t in transcript.box_texts() if KEPT in t], [])
        self.assertEqual(self.varnex.local_copies(), [])


class CredentialPromptTest(RoadTest):
    # Basic is never chosen, so it is not here.
    SCHEMES = ["ntlm", "digest", "negotiate,ntlm"]

    def test_prompt_and_retry(self):
        for scheme in self.SCHEMES:
            with self.subTest(scheme=scheme):
                self.reset_with_auth(scheme)
                transcript = self.open_doc(REPORT, [
                    "user TARNWICK\\bob", "password wrong-password", "ok",
                    "ok",  # the user name or password is incorrect
                    "user TARNWICK\\bob", "password bob-demo-password", "ok",
                    "click 1005", "docs"])
                prompts = [line for line in transcript.lines if line.startswith("[credentials] ")]
                self.assertEqual(prompts, ["[credentials] Connecting to 127.0.0.1."] * 2, transcript)
                self.assertIn(1008, transcript.dialogs())
                requests = self.emulator.requests()
                self.assertEqual(requests[0].status, 401)
                self.assertEqual({r.user for r in requests if r.status < 400}, {"TARNWICK\\bob"})
                self.assertEqual(self.emulator.item_state(REPORT)[0], "TARNWICK\\bob")
                # The password never crosses the wire in the clear.
                self.assertNotIn("bob-demo-password", self.emulator.log_path.read_text())

    def test_cancel_opens_nothing(self):
        self.reset_with_auth("ntlm")
        transcript = self.open_doc(REPORT, ["cancel", "docs"])
        self.assertIn("no documents", transcript.lines)
        self.assertEqual(self.file_requests("GET", REPORT), [])
        self.assertEqual(self.varnex.local_copies(), [])

    def reset_with_auth(self, scheme):
        self.auth = scheme
        self.reset()


class KerberosTest(RoadTest):
    def setUp(self):
        testrealm = ROOT / "emulator/testrealm"
        missing = [tool for tool in ("krb5kdc", "kdb5_util", "kadmin.local", "kinit")
                   if not shutil.which(tool) and not any(os.access(os.path.join(d, tool), os.X_OK)
                                                         for d in ("/usr/sbin", "/sbin"))]
        if missing:
            self.skipTest("Kerberos test realm needs %s (Debian krb5-kdc, krb5-admin-server, krb5-user)"
                          % ", ".join(missing))
        try:
            import gssapi  # noqa: F401  (the emulator verifies tickets with it)
        except ImportError:
            self.skipTest("the emulator's Negotiate needs python3-gssapi")
        realm = Path(tempfile.mkdtemp(prefix="tarnwick-e2e-realm-"))
        self.addCleanup(shutil.rmtree, realm, True)
        started = subprocess.run([PYTHON, str(testrealm), "start", str(realm / "realm")], capture_output=True,
                                 timeout=60)
        self.addCleanup(subprocess.run, [PYTHON, str(testrealm), "stop", str(realm / "realm")],
                        capture_output=True, timeout=30)
        if started.returncode != 0:
            self.skipTest("the test realm did not start: " + started.stderr.decode(errors="replace"))
        values = dict(line.split("=", 1) for line in started.stdout.decode().splitlines() if "=" in line)
        self.kerberos_env = dict(os.environ, KRB5_CONFIG=values["KRB5_CONFIG"], KRB5CCNAME=values["KRB5CCNAME"])
        self.keytab = values["KEYTAB"]
        super().setUp()

    def start_emulator(self, **options):
        options.update(auth="negotiate", extra_args=["--keytab", self.keytab], env=self.kerberos_env,
                       url_host="localhost")
        return super().start_emulator(**options)

    def test_signs_in_without_a_prompt(self):
        transcript = self.varnex.run(["click 1005", "docs"], url=self.emulator.url(REPORT), env=self.kerberos_env)
        self.assertFalse([line for line in transcript.lines if line.startswith("[credentials]")], transcript)
        self.assertIn(1008, transcript.dialogs())
        self.assertNotIn("no documents", transcript.lines)
        requests = self.emulator.requests()
        signed_in = [r for r in requests if r.status < 400]
        self.assertTrue(signed_in)
        self.assertEqual({r.user for r in signed_in}, {"TARNWICK\\alice"})
        self.assertTrue(any((r.header("Authorization") or "").startswith("Negotiate ") for r in requests))
        self.assertEqual(self.emulator.item_state(REPORT)[0], "TARNWICK\\alice")


if __name__ == "__main__":
    unittest.main()
