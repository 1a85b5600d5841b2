"""Forms sign-in with windows: varnex --ui window on Qt's offscreen platform
with headless Chromium behind dialog 1054, whose page form is drawn as
widgets and worked by the transcript's numbered items as on the console.
Skipped when Chromium is not installed."""

import json
import re
import unittest

from test_web_sign_in import (CHECKED_IN, PASSWORD, REPORT, SIGN_IN_SECONDS, USER, WRONG_PASSWORD, WRONG_TEXT,
                              headless_environment, require_chromium, sign_in)
from test_windows import WindowsTest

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


if __name__ == "__main__":
    unittest.main()
