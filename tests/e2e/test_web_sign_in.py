"""Forms sign-in through the browser, headless, driven from the transcript:
the emulator in forms mode, Chromium behind the sign-in dialog (1054).
Skipped when Chromium is not installed (scripts/test installs it)."""

import os
import re
import unittest

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
CHROMIUM = os.environ.get("TARNWICK_CHROMIUM") or "/usr/bin/chromium"
USER = "alice"
PASSWORD = "alice-demo-password"
WRONG_PASSWORD = "not-the-Passw0rd"
WRONG_TEXT = "The user name or password is incorrect."
CHECKED_IN = "The document has been checked in successfully."
# Each sign-in starts a browser; a slow machine gets time for it.
SIGN_IN_SECONDS = 120


def headless_environment():
    environment = dict(os.environ)
    environment["TARNWICK_BROWSER_HEADLESS"] = "1"
    return environment


def require_chromium():
    if not os.access(CHROMIUM, os.X_OK):
        raise unittest.SkipTest("Chromium is not installed (%s)" % CHROMIUM)


def sign_in(password):
    return ["set 1 " + USER, "set 2 " + password, "click 3"]


class WebSignInTest(RoadTest):
    auth = "forms"

    def setUp(self):
        require_chromium()
        super().setUp()

    def run_host(self, script):
        return self.varnex.run(script, url=self.emulator.url(REPORT), env=headless_environment(),
                               timeout=SIGN_IN_SECONDS)

    def plugin_requests(self):
        return [r for r in self.emulator.requests() if r.header("User-Agent") == "Tarnwick 2.0"]

    def test_wrong_then_right_password_signs_in_and_runs_the_road(self):
        transcript = self.run_host(
            sign_in(WRONG_PASSWORD) + sign_in(PASSWORD) +
            ["click 1005", "edit title Signed", "save", "run Check In", "click 1", "ok", "close"])
        text = transcript.lines_text()
        # The page's form, then the page saying the password was wrong while
        # the dialog stays; then the road.
        first = transcript.dialog_block(1054, 0)
        self.assertEqual(first, ['1 input text "username" ""', '2 input password "password" ""',
                                 '3 button "Sign In"'], transcript)
        self.assertRegex(text, r'(?m)^dialog 1054 "http://127\.0\.0\.1:\d+/_login/default\.aspx\?ReturnUrl=')
        self.assertIn('  text "%s"' % WRONG_TEXT, text)
        self.assertEqual(transcript.dialogs().count(1008), 1, transcript)
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertIsNone(self.emulator.item_state(REPORT)[0])  # checked in
        self.assertEqual([r.status for r in self.file_requests("PUT", REPORT)], [200])

        # Every request of the plug-in after the sign-in carries the
        # browser's session cookie, and none before it.
        requests = self.plugin_requests()
        signed = [bool(re.search(r"(^|; )FedAuth=", r.header("Cookie") or "")) for r in requests]
        self.assertIn(True, signed)
        first_signed = signed.index(True)
        self.assertNotIn(False, signed[first_signed:], requests)
        self.assertNotIn(True, signed[:first_signed])
        self.assertTrue(all(r.status == 403 for r in requests[:first_signed]), requests)
        operations = [r.name for r in requests[first_signed:]]
        for name in ("CheckOutFile", "PUT", "CheckInFile"):
            self.assertIn(name, operations)
        # The browser signed in with the right password, once.
        logins = [r for r in self.emulator.requests() if r.method == "POST" and "/_login/" in r.path]
        self.assertEqual(len(logins), 2)
        self.assertEqual([r.status for r in logins], [200, 302])

        # Nothing of either password in the transcript, the request log or
        # the settings.
        for secret in (PASSWORD, WRONG_PASSWORD):
            self.assertNotIn(secret, transcript.text + transcript.stderr)
            self.assertNotIn(secret, self.emulator.log_path.read_text(encoding="utf-8"))
            for path in self.varnex.settings.rglob("*"):
                if path.is_file():
                    self.assertNotIn(secret.encode(), path.read_bytes(), path)
        # The browser's throw-away profile is gone.
        self.assertEqual(list(self.varnex.tmpdir.glob("tarnwick-browser-*")), [])

    def test_cancel_at_the_sign_in_page_ends_quietly(self):
        transcript = self.run_host(["cancel"])
        self.assertIn(1054, transcript.dialogs())
        self.assertNotIn(1008, transcript.dialogs(), transcript)
        self.assertEqual(transcript.boxes(), [], transcript)
        self.assertTrue(all(r.status == 403 for r in self.plugin_requests()))
        self.assertEqual(self.varnex.local_copies(), [])
        self.assertEqual(list(self.varnex.tmpdir.glob("tarnwick-browser-*")), [])


class AccessDeniedTest(RoadTest):
    """A 403 without forms headers under Windows sign-in is access denied."""

    auth = "ntlm"

    def test_plain_forbidden_says_access_denied_and_stops(self):
        self.emulator.add_fault(path=REPORT.rsplit("/", 1)[0] + "*", status=403)
        transcript = self.varnex.run(["user TARNWICK\\alice", "password " + PASSWORD, "ok"],
                                     url=self.emulator.url(REPORT), env=headless_environment())
        boxes = transcript.boxes()
        denied = [text for kind, text in boxes if "was denied" in text]
        self.assertEqual(len(denied), 1, transcript)
        self.assertTrue(denied[0].startswith("Access to %s was denied by the server %s" % (
            self.emulator.base + REPORT.lstrip("/"), self.emulator.base.rstrip("/"))), denied[0])
        self.assertNotIn(1054, transcript.dialogs())
        self.assertNotIn(1008, transcript.dialogs())
        # One refused probe, nothing retried after the message.
        refused = [r for r in self.emulator.requests() if r.status == 403]
        self.assertEqual(len(refused), 1, self.emulator.requests())
        self.assertEqual(self.varnex.local_copies(), [])


if __name__ == "__main__":
    unittest.main()
