"""The road with windows: varnex --ui window on Qt's offscreen platform,
driven by the same transcript actions, with its pictures checked.

The pictures stay under the build folder (screenshots/<test>/), or under
$TARNWICK_E2E_SCREENSHOTS when set."""

import json
import os
import shutil
import struct
import unittest
from pathlib import Path

from harness import DEMO_DOCS, RoadTest, soap_parameter

REPORT = DEMO_DOCS + "/Report.pdf"
PLAN = DEMO_DOCS + "/Quarterly Plan.pdf"
RESUME = DEMO_DOCS + "/R\u00e9sum\u00e9.pdf"
CHECKED_IN = "The document has been checked in successfully."
CHECK_IN_ROAD = ["click 1005", "edit title Windowed", "save", "run Check In", "click 1021",
                 "set 1011 from the window", "click 1", "ok"]


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class WindowsTest(RoadTest):
    def pictures(self, name):
        root = Path(os.environ.get("TARNWICK_E2E_SCREENSHOTS") or Path.cwd() / "screenshots")
        folder = root / name
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        return folder

    def run_windowed(self, server_path, script, folder, **options):
        return self.open_doc(server_path, script, ui="window",
                             extra_args=["--screenshots", str(folder)], **options)

    def window_states(self, folder, event=None):
        """The main window's states pictured, in order, as (event, state)."""
        found = []
        for path in folder.glob("window-*.json"):
            number, what = path.stem.split("-", 2)[1:]
            found.append((int(number), what, json.loads(path.read_text(encoding="utf-8"))))
        found.sort(key=lambda entry: entry[0])
        return [(what, state) for _, what, state in found if event is None or what == event]

    def assertDrawnAsTemplate(self, folder, template):
        """The dialog's picture has its client size and every widget sits
        on the rectangle the template gives its control, within a pixel; a
        combo's template height is its dropped-down list's."""
        geometry = json.loads((folder / ("%d.json" % template)).read_text())
        self.assertEqual(list(png_size(folder / ("%d.png" % template))), geometry["client"][2:])
        self.assertTrue(geometry["controls"])
        for control in geometry["controls"]:
            view, widget = control["view"], control["widget"]
            if "list" in control:
                self.assertEqual(control["list"], [widget[0], widget[1] + widget[3], widget[2], view[3]], control)
                view, widget = view[:3], widget[:3]
            for wanted, drawn in zip(view, widget):
                self.assertLessEqual(abs(wanted - drawn), 1, "%d: %s" % (template, control))


class WindowRoadTest(WindowsTest):
    def test_check_in_road_with_windows_sends_what_the_console_sends(self):
        # how the actions arrive: a pipe or a --script file
        for source, use_script_file in [("pipe", False), ("script", True)]:
            with self.subTest(source=source):
                self.reset()
                console = self.open_doc(REPORT, CHECK_IN_ROAD, ui="console")
                console_ops = self.ops()
                self.reset()
                folder = self.pictures("check-in-" + source)
                transcript = self.run_windowed(REPORT, CHECK_IN_ROAD, folder, use_script_file=use_script_file)
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertBox(transcript, CHECKED_IN, times=1)
                self.assertEqual(transcript.dialogs(), console.dialogs())
                self.assertEqual(self.ops(), console_ops)
                checkin = [r for r in self.emulator.requests() if r.operation == "CheckInFile"]
                self.assertEqual(len(checkin), 1, transcript)
                self.assertEqual(soap_parameter(checkin[0], "CheckinType"), "1")
                self.assertEqual(soap_parameter(checkin[0], "comment"), "from the window")
                self.assertEqual(self.emulator.item_state(REPORT), (None, 2, 0))
                for picture in ("1008.png", "1009.png", "message-1.png"):
                    self.assertTrue((folder / picture).exists(), picture)
                self.assertDrawnAsTemplate(folder, 1008)
                self.assertDrawnAsTemplate(folder, 1009)
                statuses = [state["status"] for _, state in self.window_states(folder)]
                self.assertTrue(any("Checked out" in status for status in statuses), statuses)

    def test_cancel_in_the_check_out_prompt_opens_nothing(self):
        folder = self.pictures("check-out-cancel")
        transcript = self.run_windowed(REPORT, ["click 2", "docs"], folder)
        self.assertIn("no documents", transcript.lines)
        self.assertNotIn("CheckOutFile", self.ops())
        self.assertEqual(self.window_states(folder, "opened"), [])


class PdfViewTest(WindowsTest):
    def test_demo_documents_first_pages_are_drawn(self):
        folder = self.pictures("demo-pages")
        script = ["click 1"]
        for other in (PLAN, RESUME):
            script += ["open-url " + self.emulator.url(other), "click 1"]
        transcript = self.run_windowed(REPORT, script + ["docs"], folder)
        opened = self.window_states(folder, "opened")
        self.assertEqual(len(opened), 3, transcript)
        for _, state in opened:
            self.assertEqual(state["page"], 1)
            self.assertGreater(state["pages"], 0)
            self.assertGreater(state["ink"], 100, state)  # the page is not blank
        self.assertEqual(len(opened[-1][1]["tabs"]), 3)

    def test_view_follows_edit_title_and_reload(self):
        folder = self.pictures("title-and-reload")
        transcript = self.run_windowed(REPORT, ["click 1005", "edit title Retitled", "save", "reload"], folder)
        self.assertIn("reloaded", transcript.lines_text())
        events = [event for event, _ in self.window_states(folder)]
        self.assertEqual(events[0], "opened")
        first = self.window_states(folder)[0][1]
        self.assertNotIn("Retitled", first["caption"])
        before_save = self.window_states(folder, "before-save")[0][1]
        self.assertIn("Retitled *", before_save["caption"])
        self.assertIn("Unsaved changes", before_save["status"])
        reopened = self.window_states(folder, "opened")[-1][1]
        self.assertGreater(len(self.window_states(folder, "opened")), 1, events)
        self.assertIn("Retitled", reopened["caption"])
        self.assertNotIn("*", reopened["caption"])
        self.assertGreater(reopened["ink"], 100)


if __name__ == "__main__":
    unittest.main()
