"""Forms sign-in with windows. On Qt's offscreen platform with headless
Chromium behind dialog 1054, the page's form is drawn as widgets and worked
by the transcript's numbered items as on the console. On a (virtual)
display the page is in Chromium's own window, where a person signs in, and
dialog 1054 follows it. Skipped when Chromium (or, for the display, Xvfb
and xdotool) is not installed."""

import json
import re
import shutil
import subprocess
import time
import unittest

from test_web_sign_in import (CHECKED_IN, PASSWORD, REPORT, SIGN_IN_SECONDS, USER, WRONG_PASSWORD, WRONG_TEXT,
                              headless_environment, require_chromium, sign_in)
from test_windows import WindowsTest
from test_windows_clicks import DISPLAY_SECONDS, VirtualDisplay

TYPING_ATTEMPTS = 3
ROAD = sign_in(WRONG_PASSWORD) + sign_in(PASSWORD) + [
    "click 1005", "edit title Signed", "save", "run Check In", "click 1", "ok", "close"]


class WindowSignInTest(WindowsTest):
    auth = "forms"

    def setUp(self):
        require_chromium()
        super().setUp()

    def run_host(self, script, ui, folder=None):
        extra = ["--screenshots", str(folder)] if folder else []
        return self.varnex.run(script, url=self.emulator.url(REPORT), env=headless_environment(),
                               timeout=SIGN_IN_SECONDS, ui=ui, extra_args=extra)

    def plugin_requests(self):
        return [r for r in self.emulator.requests() if r.header("User-Agent") == "Tarnwick 2.0"]

    def test_forms_road_with_windows_works_as_on_the_console(self):
        console = self.run_host(ROAD, "console")
        console_ops = [(r.name, r.status) for r in self.plugin_requests()]
        self.reset()
        folder = self.pictures("sign-in-road")
        transcript = self.run_host(ROAD, "window", folder)
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(transcript.dialogs(), console.dialogs())
        self.assertEqual(transcript.dialog_block(1054, 0), console.dialog_block(1054, 0))
        self.assertEqual(transcript.dialog_block(1054, 0), ['1 input text "username" ""',
                                                            '2 input password "password" ""',
                                                            '3 button "Sign In"'])
        self.assertIn('  text "%s"' % WRONG_TEXT, transcript.lines_text())
        self.assertRegex(transcript.lines_text(),
                         r'(?m)^dialog 1054 "http://127\.0\.0\.1:\d+/_login/default\.aspx\?ReturnUrl=')
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertIsNone(self.emulator.item_state(REPORT)[0])
        # The same requests as the console run; after the sign-in all carry its cookie.
        requests = self.plugin_requests()
        self.assertEqual([(r.name, r.status) for r in requests], console_ops)
        signed = [bool(re.search(r"(^|; )FedAuth=", r.header("Cookie") or "")) for r in requests]
        first_signed = signed.index(True)
        self.assertNotIn(False, signed[first_signed:], requests)
        logins = [r for r in self.emulator.requests() if r.method == "POST" and "/_login/" in r.path]
        self.assertEqual([r.status for r in logins], [200, 302])

        # The page's form is drawn as widgets in the dialog, the password masked.
        geometry = json.loads((folder / "1054.json").read_text(encoding="utf-8"))
        self.assertDrawnAsTemplate(folder, 1054)
        items = geometry["controls"][0]["items"]
        self.assertEqual([(item["widget"], item.get("password"), item["text"]) for item in items],
                         [("edit", False, ""), ("edit", True, ""), ("button", None, "Sign In")])
        self.assertTrue(all(item["enabled"] for item in items))

        # Neither password anywhere: transcript, request log, settings, pictures' notes.
        for secret in (PASSWORD, WRONG_PASSWORD):
            self.assertNotIn(secret, transcript.text + transcript.stderr)
            self.assertNotIn(secret, self.emulator.log_path.read_text(encoding="utf-8"))
            for path in list(self.varnex.settings.rglob("*")) + list(folder.glob("*.json")):
                if path.is_file():
                    self.assertNotIn(secret.encode(), path.read_bytes(), path)
        self.assertEqual(list(self.varnex.tmpdir.glob("tarnwick-browser-*")), [])

    def test_cancel_and_refused_items_with_windows(self):
        folder = self.pictures("sign-in-cancel")
        transcript = self.run_host(["set 7 " + USER, "click 9", "cancel"], "window", folder)
        self.assertIn(1054, transcript.dialogs())
        self.assertNotIn(1008, transcript.dialogs(), transcript)
        self.assertEqual(len(re.findall(r"(?m)^refused: ", transcript.stderr)), 2, transcript.stderr)
        self.assertTrue(all(r.status == 403 for r in self.plugin_requests()))
        self.assertEqual(self.varnex.local_copies(), [])
        self.assertEqual(list(self.varnex.tmpdir.glob("tarnwick-browser-*")), [])


class BrowserWindowSignInTest(WindowsTest):
    """The page in Chromium's own window on a display, typed into with the
    X keyboard as a person would."""

    auth = "forms"

    def setUp(self):
        require_chromium()
        for program in ("Xvfb", "xdotool"):
            if shutil.which(program) is None:
                raise unittest.SkipTest("%s is not installed" % program)
        super().setUp()
        self.display = VirtualDisplay()
        self.addCleanup(self.display.stop)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool"] + list(arguments), env=self.display.environment(), check=True,
                              timeout=DISPLAY_SECONDS, capture_output=True, text=True).stdout

    def browser_window(self):
        end = time.monotonic() + SIGN_IN_SECONDS
        while time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "chromium"],
                                   env=self.display.environment(), timeout=DISPLAY_SECONDS,
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[-1]
            time.sleep(0.2)
        self.fail("no browser window")

    def test_person_signs_in_in_the_browser_window_and_the_dialog_follows(self):
        folder = self.pictures("sign-in-browser-window")
        environment = self.display.environment()
        environment.pop("TARNWICK_BROWSER_HEADLESS", None)
        with self.varnex.start(url=self.emulator.url(REPORT), extra_args=["--ui", "window", "--screenshots",
                                                                          str(folder)], env=environment) as host:
            host.expect(r'^dialog 1054 "http://127\.0\.0\.1:\d+/_login/default\.aspx', timeout=SIGN_IN_SECONDS)
            window = self.browser_window()
            # A window just mapped may not take keys yet: then the page is
            # loaded again (F5 empties the form) and the person types again.
            for attempt in range(TYPING_ATTEMPTS):
                time.sleep(1)
                self.xdotool("windowfocus", "--sync", window)
                if attempt:
                    self.xdotool("key", "F5")
                    time.sleep(1)
                self.xdotool("key", "Tab")
                self.xdotool("type", "--delay", "10", USER)
                self.xdotool("key", "Tab")
                self.xdotool("type", "--delay", "10", PASSWORD)
                self.xdotool("key", "Return")
                try:
                    host.expect(r"^dialog 1008", timeout=DISPLAY_SECONDS)
                    break
                except AssertionError:
                    if attempt == TYPING_ATTEMPTS - 1:
                        raise
            host.send("click 1")
            transcript = host.finish()
        self.assertEqual(transcript.returncode, 0, transcript)
        # The dialog followed the browser: the page's address as its caption,
        # the form mirrored (disabled) under the note that says where to sign in.
        geometry = json.loads((folder / "1054.json").read_text(encoding="utf-8"))
        self.assertRegex(geometry["caption"], r"^http://127\.0\.0\.1:\d+/_login/default\.aspx\?ReturnUrl=")
        page = geometry["controls"][0]
        self.assertTrue(page["elsewhere"], page)
        self.assertFalse(any(item["enabled"] for item in page["items"]), page)
        # Signed in: every plug-in request after the sign-in carries the cookie.
        requests = [r for r in self.emulator.requests() if r.header("User-Agent") == "Tarnwick 2.0"]
        signed = [bool(re.search(r"(^|; )FedAuth=", r.header("Cookie") or "")) for r in requests]
        self.assertIn(True, signed, requests)
        self.assertNotIn(False, signed[signed.index(True):], requests)
        self.assertIn("GET", [r.method for r in requests[signed.index(True):]])
        self.assertNotIn(PASSWORD, transcript.text + transcript.stderr)
        self.assertNotIn(PASSWORD, self.emulator.log_path.read_text(encoding="utf-8"))
        self.assertEqual(list(self.varnex.tmpdir.glob("tarnwick-browser-*")), [])


if __name__ == "__main__":
    unittest.main()
