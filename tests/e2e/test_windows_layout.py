"""Every dialog of the road drawn with windows on Qt's offscreen platform,
each picture's notes checked for what a person would see as unfinished: two
controls drawn over each other where the template keeps them apart, a
control that runs over the window's edge, a text cut where the template
gives it room, a list column cut while another has room to spare.

The dialogs: the check-out prompt (1008), check-in (1009), the properties
(1021) with each editor of the road (1023 text, note, number, percent,
currency, date and time, yes/no, choice, lookup; 1058 link; 1059 multiple
choices and lookups; 1060 terms; 1061 people), Check Out and Save (1036),
Add a place (1045), the online browser to open and to save as (1046), the
web sign-in (1054, when Chromium is installed), the kept copy question
(1133), the version history (1220), the overwrite question (1221), and the
message boxes of those roads."""

import json
import unittest

from harness import DEMO_DOCS
from test_properties import CHECK_OUT_AND_OPEN, DATASHEET, PROPERTIES
from test_web_sign_in import SIGN_IN_SECONDS, WRONG_PASSWORD, headless_environment, require_chromium, sign_in
from test_windows import WindowsTest

REPORT = DEMO_DOCS + "/Report.pdf"

# One edit in each editor the Records library offers, a people search that
# fills the people list, and a check-in.
PROPERTIES_ROAD = [
    CHECK_OUT_AND_OPEN, PROPERTIES,
    'dblclick 1016 "Document Code(Required)"', "set 1017 DC-0001", "click 1",
    'dblclick 1016 "Notes"', "set 1026 line one\\nline two", "click 1",
    'dblclick 1016 "Pages"', "set 1032 1,250", "click 1",
    'dblclick 1016 "Share"', "set 1032 25", "click 1",
    'dblclick 1016 "Cost"', "set 1032 12.50", "click 1",
    'dblclick 1016 "Issued"', "set 1027 2013-05-17", "set 1029 14:30", "click 1",
    'dblclick 1016 "Reviewed"', "check 1012", "click 1",
    'dblclick 1016 "Stage"', 'select 1044 "Final"', "click 1",
    'dblclick 1016 "Project"', 'select 1044 "Project 002"', "click 1",
    'dblclick 1016 "Source"', "set 1032 http://example.org/", "set 1033 Example", "click 1",
    'dblclick 1016 "Audience"', "toggle 1064 0", "click 1",
    'dblclick 1016 "Departments"', "toggle 1064 0", "click 1",
    'dblclick 1016 "Responsible"', "set 1032 carol", "click 1053", "click 1069", "click 1",
    'dblclick 1016 "Approvers"', "set 1032 a", "click 1053", "click 2",
    'dblclick 1016 "Places"', 'select 1066 "Paris"', "click 1053", "click 1",
    "click 1",
    "run Check In", "set 1011 from the window", "click 1", "ok"]


def place_road(address):
    """Add a place and browse it to open, cancelled; again to save a copy
    into the library whose properties ask for a topic; then the copy's
    version history."""
    return [CHECK_OUT_AND_OPEN,
            "filepage open SharePoint", "set 1036 " + address, "click 1", "cancel",
            "filepage saveas SharePoint", "set 1036 " + address, "click 1", "set 1072 Copy of Report", "click 1",
            'dblclick 1016 "Topic(Required)"', "set 1017 Plans", "click 1", "click 1", "no",
            "edit title Again", "save", "run Check In", "click 1", "ok",
            "run Version History", "click 2"]


# What the platform's own chrome takes beside a text in each kind of
# control: the template sizes a control for its text and this much more.
CHROME = {"label": 0, "button": 6, "checkbox": 18, "radio": 18, "edit": 8, "combo": 26, "dropdown": 26,
          "datepicker": 26, "timepicker": 26}
TOLERANCE = 1  # pixels: edges are rounded one by one


def intersects(a, b):
    """Two [left, top, width, height] rectangles share more than an edge."""
    return (min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]) > TOLERANCE and
            min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]) > TOLERANCE)


def inside(inner, outer):
    return (inner[0] >= outer[0] - TOLERANCE and inner[1] >= outer[1] - TOLERANCE and
            inner[0] + inner[2] <= outer[0] + outer[2] + TOLERANCE and
            inner[1] + inner[3] <= outer[1] + outer[3] + TOLERANCE)


class LayoutChecks(WindowsTest):
    """The checks of a picture's notes; the roads are the subclasses'."""

    def closed_template(self, control, geometry):
        """The rectangle the template gives a control as it is closed: a
        combo's template height is its dropped-down list's, closed it is as
        tall as the platform draws one."""
        view = control["view"]
        if "list" not in control:
            return view
        return view[:3] + [min(view[3], geometry["closedHeights"][control["kind"]])]

    def assertControlsApart(self, name, geometry):
        shown = [c for c in geometry["controls"] if c["visible"]]
        client = geometry["client"]
        for control in shown:
            self.assertTrue(inside(control["widget"], client), "%s: over the window's edge: %s" % (name, control))
            if "list" in control:
                # Closed at the platform's height, dropping as tall as the template.
                self.assertEqual(control["widget"][3], geometry["closedHeights"][control["kind"]], (name, control))
                self.assertEqual(control["list"][3], control["view"][3], (name, control))
        for i, first in enumerate(shown):
            for second in shown[i + 1:]:
                if intersects(first["widget"], second["widget"]):
                    self.assertTrue(
                        intersects(self.closed_template(first, geometry), self.closed_template(second, geometry)),
                        "%s: %d and %d are drawn over each other:\n%s\n%s" % (name, first["id"], second["id"],
                                                                             first, second))
        for extra in geometry["extras"]:
            if not extra["visible"]:
                continue
            self.assertTrue(inside(extra["widget"], client), (name, extra))
            for control in shown:
                self.assertFalse(intersects(extra["widget"], control["widget"]), (name, extra, control))

    def assertTextsWhole(self, name, geometry):
        for control in geometry["controls"]:
            fit = control.get("fit")
            if not control["visible"] or fit is None:
                continue
            view = control["view"]
            # A label is drawn on its template's rectangle in the dialog font,
            # so what does not fit there has no room in the template either.
            room = fit["width"] + CHROME.get(control["kind"], 0) <= view[2] or control["kind"] == "label"
            if room:
                self.assertFalse(fit["cut"], "%s: the text of %d is cut: %s" % (name, control["id"], control))
            for item in control.get("items", []):
                self.assertTrue(inside(item["rect"], control["widget"]), (name, item))
                if "fit" in item:
                    self.assertFalse(item["fit"]["cut"], (name, item))

    def assertColumnsFit(self, name, geometry):
        for control in geometry["controls"]:
            columns = control.get("columns")
            if not control["visible"] or not columns:
                continue
            widths = [column["width"] for column in columns]
            needs = [column["needed"] for column in columns]
            where = "%s: %d %s (room %d)" % (name, control["id"], columns, control["rowRoom"])
            self.assertLessEqual(sum(widths), control["rowRoom"] + TOLERANCE, where)
            if sum(needs) <= control["rowRoom"]:
                for width, need in zip(widths, needs):
                    self.assertGreaterEqual(width + TOLERANCE, need, where)
            else:
                cut = any(width + TOLERANCE < need for width, need in zip(widths, needs))
                spare = any(width > need + TOLERANCE for width, need in zip(widths, needs))
                self.assertFalse(cut and spare, where)

    def assertWindowWhole(self, name, notes):
        """A window Qt lays out itself: its widgets apart, inside, their texts whole."""
        widgets = notes["widgets"]
        for i, widget in enumerate(widgets):
            self.assertTrue(inside(widget["widget"], notes["client"]), (name, widget))
            if "fit" in widget:
                self.assertFalse(widget["fit"]["cut"], (name, widget))
            for other in widgets[i + 1:]:
                self.assertFalse(intersects(widget["widget"], other["widget"]), (name, widget, other))

    def assertLaidOut(self, folder):
        """Every picture's notes in `folder` pass; returns the dialogs and
        the number of message boxes pictured."""
        dialogs, boxes = set(), 0
        for path in sorted(folder.glob("*.json")):
            notes = json.loads(path.read_text(encoding="utf-8"))
            if "controls" in notes:
                dialogs.add(notes["template"])
                with self.subTest(picture=path.name):
                    self.assertControlsApart(path.name, notes)
                    self.assertTextsWhole(path.name, notes)
                    self.assertColumnsFit(path.name, notes)
            elif "widgets" in notes:
                boxes += path.name.startswith("message-")
                with self.subTest(picture=path.name):
                    self.assertWindowWhole(path.name, notes)
        return dialogs, boxes

    def run_road(self, name, server_path, script, **options):
        folder = self.pictures("layout-" + name)
        transcript = self.run_windowed(server_path, script, folder, **options)
        self.assertEqual(transcript.returncode, 0, transcript)
        return self.assertLaidOut(folder)


class LayoutTest(LayoutChecks):

    def test_properties_and_each_editor(self):
        dialogs, boxes = self.run_road("properties", DATASHEET, PROPERTIES_ROAD)
        self.assertEqual(dialogs, {1008, 1009, 1021, 1023, 1058, 1059, 1060, 1061})
        self.assertGreater(boxes, 0)

    def test_places_browser_save_as_and_versions(self):
        dialogs, boxes = self.run_road("places", REPORT, place_road(self.emulator.url(DEMO_DOCS)))
        self.assertEqual(dialogs, {1008, 1009, 1021, 1023, 1045, 1046, 1220})
        self.assertGreater(boxes, 0)

    def test_questions_of_saving(self):
        # road, what the server does first, the dialog it shows
        cases = [
            ("check-out-and-save", ["click 1", "edit title Unchecked", "save", "click 1", "close"], None, 1036),
            ("overwrite", ["click 1005", "edit title Windowed", "save", "click 2", "close", "no", "ok"],
             dict(path=REPORT, method="PUT", touch=True, times=1), 1221),
        ]
        for name, script, fault, dialog in cases:
            with self.subTest(road=name):
                self.reset()
                if fault:
                    self.emulator.add_fault(**fault)
                dialogs, _ = self.run_road(name, REPORT, script)
                self.assertIn(dialog, dialogs)

    def test_kept_copy_question(self):
        self.emulator.add_fault(path=REPORT, method="PUT", status=500)
        kept = self.open_doc(REPORT, ["click 1005", "edit title Kept", "save", "ok", "close", "ok"])
        self.assertEqual(kept.returncode, 1, kept)  # the refused upload is an error box
        self.emulator.clear_faults()
        dialogs, boxes = self.run_road("kept-copy", REPORT, ["ok", "click 2"])
        self.assertIn(1133, dialogs)
        self.assertGreater(boxes, 0)


class SignInLayoutTest(LayoutChecks):
    auth = "forms"

    def setUp(self):
        require_chromium()
        super().setUp()

    def test_sign_in_page(self):
        folder = self.pictures("layout-sign-in")
        transcript = self.varnex.run(sign_in(WRONG_PASSWORD) + ["cancel"], url=self.emulator.url(REPORT),
                                     env=headless_environment(), timeout=SIGN_IN_SECONDS, ui="window",
                                     extra_args=["--screenshots", str(folder)])
        self.assertIn(1054, transcript.dialogs(), transcript)
        dialogs, _ = self.assertLaidOut(folder)
        self.assertIn(1054, dialogs)


if __name__ == "__main__":
    unittest.main()
