"""A person's clicks in varnex's main window on a real (virtual) display:
the ribbon's Check In in ribbon hosts, the SharePoint menu's Check In in
classic hosts, each clicked with the X pointer where the window says it
drew the command, and the check-in that follows checked on the server.

Runs on Xvfb with xdotool; skipped when either is missing."""

import json
import os
import select
import shutil
import subprocess
import time
import unittest

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
CHECKED_IN = "checked in successfully"
DISPLAY_SECONDS = 10
WINDOW_SECONDS = 20


class VirtualDisplay:
    """An Xvfb server of its own (local socket only), ended with the test."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes the number and then a line end; a pipe closed before
        # the line end arrives makes that write fail, and Xvfb ends itself.
        written = b""
        end = time.monotonic() + DISPLAY_SECONDS
        try:
            while not written.endswith(b"\n") and time.monotonic() < end:
                ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
                chunk = os.read(read_end, 32) if ready else b""
                if not chunk:
                    break
                written += chunk
        finally:
            os.close(read_end)
        number = written.decode().strip() if written.endswith(b"\n") else ""
        if not number:
            self.stop()
            raise unittest.SkipTest("Xvfb did not start")
        self.name = ":" + number

    def environment(self):
        environment = dict(os.environ)
        environment["DISPLAY"] = self.name
        environment["QT_QPA_PLATFORM"] = "xcb"
        environment.pop("WAYLAND_DISPLAY", None)
        return environment

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.environment(),
                       check=True, timeout=DISPLAY_SECONDS, capture_output=True)

    def shown_windows(self):
        """How many windows of varnex are mapped (an open menu is one)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "varnex"], env=self.environment(),
                               timeout=DISPLAY_SECONDS, capture_output=True, text=True)
        return len(found.stdout.split())

    def wait_for_more_windows(self, than):
        end = time.monotonic() + DISPLAY_SECONDS
        while time.monotonic() < end:
            if self.shown_windows() > than:
                return True
            time.sleep(0.1)
        return False

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(DISPLAY_SECONDS)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(DISPLAY_SECONDS)


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


class ClicksTest(RoadTest):
    def setUp(self):
        for program in ("Xvfb", "xdotool"):
            if shutil.which(program) is None:
                raise unittest.SkipTest("%s is not installed" % program)
        super().setUp()
        self.display = VirtualDisplay()
        self.addCleanup(self.display.stop)

    def opened_state(self, folder):
        """The main window's state pictured when the document opened."""
        end = time.monotonic() + WINDOW_SECONDS
        while time.monotonic() < end:
            found = sorted(folder.glob("window-*-opened.json"))
            if found:
                return json.loads(found[0].read_text(encoding="utf-8"))
            time.sleep(0.1)
        self.fail("the window never showed the document")

    def command(self, state, line):
        found = [c for c in state["commands"] if c["line"] == line]
        self.assertEqual(len(found), 1, state["commands"])
        self.assertTrue(found[0]["visible"], found[0])
        return found[0]

    def check_in_by_clicking(self, classic, click):
        """Opens Report checked out, lets `click(state)` choose Check In in
        the window, answers the dialog and returns the transcript."""
        folder = self.varnex.workdir / "pictures"
        with self.varnex.start(url=self.emulator.url(REPORT), classic=classic,
                               extra_args=["--ui", "window", "--screenshots", str(folder)],
                               env=self.display.environment()) as host:
            host.expect(r"^dialog 1008")
            host.send("click 1005")
            state = self.opened_state(folder)
            self.assertNotIn("CheckInFile", self.ops())
            click(state)
            host.expect(r"^dialog 1009 \"Check In\"", timeout=WINDOW_SECONDS)
            host.send("set 1011 clicked in the window", "click 1")
            host.expect(CHECKED_IN, timeout=WINDOW_SECONDS)
            host.send("ok")
            transcript = host.finish()
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual([r.status for r in self.emulator.requests() if r.operation == "CheckInFile"], [200])
        self.assertIsNone(self.emulator.item_state(REPORT)[0])  # checked in
        return transcript

    def test_ribbon_check_in_button_runs_check_in(self):
        line = "run Ribbon_Category_Share>SPServer Panel>Check In"

        def click(state):
            button = self.command(state, line)
            self.assertEqual(button["kind"], "ribbon")
            self.display.click(*centre(button["rect"]))

        transcript = self.check_in_by_clicking(False, click)
        self.assertIn("ran " + line[4:], transcript.lines)

    def test_classic_menu_check_in_runs_check_in(self):
        line = "run SPServer>Checkin"

        def click(state):
            title = self.command(state, "menu SPServer")
            item = self.command(state, line)
            self.assertEqual(item["menu"], "SPServer")
            before = self.display.shown_windows()
            self.display.click(*centre(title["rect"]))
            # The menu opens below its title; the item sits where the menu puts it.
            self.assertTrue(self.display.wait_for_more_windows(before), "the menu did not open")
            x, y = centre(item["rect"])
            self.display.click(title["rect"][0] + x, title["rect"][1] + title["rect"][3] + y)

        transcript = self.check_in_by_clicking(True, click)
        self.assertIn("ran " + line[4:], transcript.lines)


if __name__ == "__main__":
    unittest.main()
