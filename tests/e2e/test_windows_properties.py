"""The properties road with windows: the 1112 road through the dialog and
one edit in each editor (single and multi, people, terms), varnex --ui
window on Qt's offscreen platform, with the request log checked against the
console run's and each dialog's picture against its template."""

import re
import unittest

from harness import soap_parameter
from test_properties import (CHECK_OUT_AND_OPEN, CHECKED_IN, GUID, IDENTITY_FIELDS, PROPERTIES,
                             PROPERTIES_MISSING, DATASHEET, batch_fields)
from test_windows import WindowsTest

GUID_PATTERN = re.compile(GUID)
REQUIRED_ROAD = [CHECK_OUT_AND_OPEN, "run Check In", "click 1", "ok",
                 'dblclick 1016 "Document Code(Required)"', "set 1017 DC-0001", "click 1", "click 1",
                 "run Check In", "click 1", "ok"]
# One edit per editor: text (1023), number, date and time, yes/no, choice,
# URL (1058), multi choice and multi lookup (1059), people (1061), terms (1060).
EDITS = [CHECK_OUT_AND_OPEN, PROPERTIES,
         'dblclick 1016 "Notes"', "set 1026 line one\\nline two", "click 1",
         'dblclick 1016 "Pages"', "set 1032 1,250", "click 1",
         'dblclick 1016 "Issued"', "set 1027 2013-05-17", "set 1029 14:30", "click 1",
         'dblclick 1016 "Reviewed"', "check 1012", "click 1",
         'dblclick 1016 "Stage"', 'select 1044 "Final"', "click 1",
         'dblclick 1016 "Source"', "set 1032 http://example.org/", "set 1033 Example", "click 1",
         'dblclick 1016 "Audience"', "toggle 1064 0", "toggle 1064 2", "click 1",
         'dblclick 1016 "Departments"', "toggle 1064 0", "toggle 1064 2", "click 1",
         'dblclick 1016 "Responsible"', "set 1032 carol", "click 1053", "click 1069", "click 1",
         'dblclick 1016 "Places"', 'select 1066 "Paris"', "click 1053", 'select 1066 "Canada"',
         "click 1053", "click 1",
         "click 1"]


def without_guids(fields):
    """The batch's edited fields with term ids blanked: each server seeds
    its own ids (and has its own address)."""
    return {name: GUID_PATTERN.sub("GUID", value) for name, value in fields.items()
            if name not in IDENTITY_FIELDS}


def operations(requests):
    return [(r.operation or r.method, r.status) for r in requests]


class WindowPropertiesTest(WindowsTest):
    def run_both(self, script, name):
        """Runs `script` on the console and then with windows, each against
        a fresh server; the windowed run must send the console's requests.
        Returns the console's requests, the windowed transcript and the
        pictures' folder."""
        self.reset()
        console = self.open_doc(DATASHEET, script, ui="console")
        console_requests = self.emulator.requests()
        self.reset()
        folder = self.pictures(name)
        windowed = self.run_windowed(DATASHEET, script, folder)
        self.assertEqual(windowed.returncode, console.returncode, windowed)
        self.assertEqual(windowed.dialogs(), console.dialogs())
        self.assertEqual(operations(self.emulator.requests()), operations(console_requests))
        return console_requests, windowed, folder

    def updates(self, requests):
        return [r for r in requests if r.operation == "UpdateListItems"]

    def test_refused_check_in_leads_through_the_dialog_with_windows(self):
        _, windowed, folder = self.run_both(REQUIRED_ROAD, "properties-required")
        self.assertBox(windowed, PROPERTIES_MISSING, times=1)
        self.assertBox(windowed, CHECKED_IN, times=1)
        requests = self.emulator.requests()
        self.assertEqual([r.status for r in requests if r.operation == "CheckInFile"], [500, 200], windowed)
        updates = self.updates(requests)
        self.assertEqual(len(updates), 1, windowed)
        fields = batch_fields(updates[0])
        self.assertEqual(fields["Document_x0020_Code"], "DC-0001")
        self.assertEqual(set(fields) - IDENTITY_FIELDS, {"Document_x0020_Code"})
        self.assertEqual(self.emulator.item_state(DATASHEET), (None, 1, 1))
        for template in (1021, 1023):
            self.assertDrawnAsTemplate(folder, template)

    def test_one_edit_in_each_editor_sends_what_the_console_sends(self):
        console_requests, windowed, folder = self.run_both(EDITS, "properties-editors")
        requests = self.emulator.requests()
        updates = self.updates(requests)
        self.assertEqual(len(updates), 1, windowed)
        fields = batch_fields(updates[0])
        self.assertEqual(without_guids(fields), without_guids(batch_fields(self.updates(console_requests)[0])))
        self.assertEqual(fields["Notes"], "line one\r\nline two")
        self.assertEqual(fields["Issued"], "2013-05-17 14:30:00")
        self.assertEqual(fields["Audience"], ";#Internal;#Public;#")
        self.assertEqual(fields["Departments"], "1;#Finance;#3;#Sales")
        self.assertRegex(fields["Author0"], r"^\d+;#Carol Chen$")
        self.assertRegex(fields["PlacesTaxHTField0"], r"^Paris\|%s;Canada\|%s$" % (GUID, GUID))
        searches = [(soap_parameter(r, "searchText"), soap_parameter(r, "principalType"))
                    for r in requests if r.operation == "SearchPrincipals"]
        self.assertEqual(searches, [("carol", "User")])
        for template in (1021, 1023, 1058, 1059, 1060, 1061):
            self.assertDrawnAsTemplate(folder, template)


if __name__ == "__main__":
    unittest.main()
