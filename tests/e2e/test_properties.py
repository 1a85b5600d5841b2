"""The document properties dialog and its editors, through varnex against
the emulator's Records library (a column of every kind, Document Code
required and empty), with the request log checked."""

import html
import re
import unittest

from harness import RoadTest, soap_parameter

RECORDS = "/sites/demo/Records"
DATASHEET = RECORDS + "/Datasheet.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
PROPERTIES = "run Prepare Doc Properties"
CHECKED_IN = "The document has been checked in successfully."
PROPERTIES_MISSING = "The document could not be saved because some properties are missing."
GUID = r"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"
IDENTITY_FIELDS = {"FileRef", "ID", "ContentTypeId", "ContentType"}


def batch_fields(request):
    """The Field cells of an UpdateListItems batch, by name."""
    return {name: html.unescape(value)
            for name, value in re.findall(r'<Field Name="([^"]+)">(.*?)</Field>', request.body, re.S)}


class PropertiesTest(RoadTest):
    def updates(self, mark=0):
        return [r for r in self.emulator.requests()[mark:] if r.operation == "UpdateListItems"]

    def edit(self, script):
        """Opens the Records document checked out, runs the properties
        command with `script` inside it, and returns the transcript."""
        return self.open_doc(DATASHEET, [CHECK_OUT_AND_OPEN, PROPERTIES] + script)


class RequiredPropertyRoadTest(PropertiesTest):
    def test_refused_check_in_leads_through_the_dialog_to_a_check_in(self):
        transcript = self.open_doc(DATASHEET, [
            CHECK_OUT_AND_OPEN, "run Check In", "click 1", "ok",
            'dblclick 1016 "Document Code(Required)"', "set 1017 DC-0001", "click 1", "click 1", "ok"])
        self.assertBox(transcript, PROPERTIES_MISSING, times=1)
        self.assertBox(transcript, CHECKED_IN, times=1)
        requests = self.emulator.requests()
        checkins = [r for r in requests if r.operation == "CheckInFile"]
        self.assertEqual([r.status for r in checkins], [500, 200], transcript)
        updates = [r for r in requests if r.operation == "UpdateListItems"]
        self.assertEqual(len(updates), 1, transcript)
        self.assertLess(requests.index(checkins[0]), requests.index(updates[0]))
        self.assertLess(requests.index(updates[0]), requests.index(checkins[1]))
        fields = batch_fields(updates[0])
        self.assertEqual(fields["Document_x0020_Code"], "DC-0001")
        self.assertEqual(set(fields) - IDENTITY_FIELDS, {"Document_x0020_Code"})
        self.assertEqual(self.emulator.item_state(DATASHEET), (None, 1, 1))
        # The row said which column is required and showed the pre-1970 date as it is.
        rows = transcript.dialog_block(1021)
        self.assertIn('0 "Document Code(Required)" ""', rows)
        self.assertIn('5 "Issued" "03/02/1965 8:05 AM"', rows)


class EveryKindTest(PropertiesTest):
    def test_one_edit_of_every_kind_reaches_update_list_items(self):
        transcript = self.edit([
            'dblclick 1016 "Notes"', "set 1026 line one\\nline two", "click 1",
            'dblclick 1016 "Pages"', "set 1032 1,250", "click 1",
            'dblclick 1016 "Share"', "set 1032 25", "click 1",
            'dblclick 1016 "Cost"', "set 1032 1234.5", "click 1",
            'dblclick 1016 "Issued"', "set 1027 2013-05-17", "set 1029 14:30", "click 1",
            'dblclick 1016 "Reviewed"', "check 1012", "click 1",
            'dblclick 1016 "Stage"', 'select 1044 "Final"', "click 1",
            'dblclick 1016 "Project"', 'select 1044 "Project 142"', "click 1",
            'dblclick 1016 "Source"', "set 1032 http://example.org/", "set 1033 Example", "click 1",
            'dblclick 1016 "Audience"', "toggle 1064 0", "toggle 1064 2", "click 1",
            'dblclick 1016 "Departments"', "toggle 1064 0", "toggle 1064 2", "click 1",
            'dblclick 1016 "Responsible"', "set 1032 carol", "click 1053", "click 1069", "click 1",
            'dblclick 1016 "Approvers"', 'select 1068 "Bob Baker"', "click 1069", "click 1",
            'dblclick 1016 "Place"', 'dblclick 1066 "Germany"',
            'dblclick 1016 "Places"', 'select 1066 "Paris"', "click 1053", 'select 1066 "Canada"',
            "click 1053", "click 1",
            "click 1"])
        updates = self.updates()
        self.assertEqual(len(updates), 1, transcript)
        self.assertEqual(updates[0].status, 200)
        fields = batch_fields(updates[0])
        expected = {
            "Notes": "line one\r\nline two",
            "Pages": "1250",
            "Share": "0.25",
            "Cost": "1234.5",
            "Issued": "2013-05-17 14:30:00",
            "Reviewed": "1",
            "Stage": "Final",
            "Project": "142;#Project 142",
            "Source": "http://example.org/, Example",
            "Audience": ";#Internal;#Public;#",
            "Departments": "1;#Finance;#3;#Sales",
        }
        for name, value in expected.items():
            self.assertEqual(fields.get(name), value, name)
        self.assertRegex(fields["Author0"], r"^\d+;#Carol Chen$")
        self.assertRegex(fields["Approvers"], r"^\d+;#Bob Baker$")
        self.assertRegex(fields["PlaceTaxHTField0"], r"^Germany\|%s$" % GUID)
        self.assertRegex(fields["PlacesTaxHTField0"], r"^Paris\|%s;Canada\|%s$" % (GUID, GUID))
        self.assertNotIn("Document_x0020_Code", fields)
        # The rows show the new values in the dialog's own forms.
        text = transcript.lines_text()
        for row in ['"Share" "25%"', '"Cost" "\u00a31,234.50"', '"Issued" "05/17/2013 2:30 PM"',
                    '"Audience" "Internal; Public"', '"Places" "Paris; Canada"']:
            self.assertIn(row, text)

        requests = self.emulator.requests()
        # The lookup's values come from its own list, all 150 of them.
        lookups = [r for r in requests if r.operation == "GetListItems" and soap_parameter(r, "rowLimit") == "150"]
        self.assertEqual(len(lookups), 1)
        self.assertRegex(soap_parameter(lookups[0], "listName"), r"^\{%s\}$" % GUID)
        self.assertIn('"Project 150"', text)
        # The group-limited column asks for the group's members.
        members = [r for r in requests if r.operation == "GetListItems" and soap_parameter(r, "listName") == "UserInfo"]
        self.assertEqual(len(members), 1)
        self.assertIn('Type="SPGroup"', html.unescape(members[0].body))
        searches = [r for r in requests if r.operation == "SearchPrincipals"]
        self.assertEqual([(soap_parameter(r, "searchText"), soap_parameter(r, "principalType"),
                           soap_parameter(r, "maxResults")) for r in searches], [("carol", "User", "101")])
        # The term set is walked once per editor, one request per term with children.
        self.assertEqual([r.operation for r in requests if r.path.endswith("taxonomyclientservice.asmx")],
                         ["GetChildTermsInTermSet", "GetChildTermsInTerm", "GetChildTermsInTerm",
                          "GetChildTermsInTerm"] * 2)


class RefusedInputTest(PropertiesTest):
    # row, refused input, its message, the corrected input, the stored field
    CASES = [
        ("Document Code(Required)", "set 1017", "You must specify a value for this required field.",
         "set 1017 DC-9", ("Document_x0020_Code", "DC-9")),
        ("Pages", "set 1032 12a", "Invalid numeric value.", "set 1032 12", ("Pages", "12")),
        ("Pages", "set 1032 20000", "The value must be between 1 and 10000.", "set 1032 20", ("Pages", "20")),
        ("Source", "set 1032 not a url", "Invalid URL.", "set 1032 http://example.org/",
         ("Source", "http://example.org/")),
    ]

    def test_refused_input_keeps_the_editor_open(self):
        for row, refused, message, corrected, (field, value) in self.CASES:
            with self.subTest(row=row, refused=refused):
                self.reset()
                transcript = self.edit(['dblclick 1016 "%s"' % row, refused, "click 1", "ok", corrected,
                                        "click 1", "click 1"])
                self.assertBox(transcript, message, times=1)
                self.assertNotIn("refused:", transcript.lines_text())
                updates = self.updates()
                self.assertEqual(len(updates), 1, transcript)
                self.assertEqual(batch_fields(updates[0]).get(field), value)


class CancelTest(PropertiesTest):
    def test_cancel_after_two_edits_sends_nothing_and_keeps_the_first_value(self):
        transcript = self.edit([
            'dblclick 1016 "Stage"', 'select 1044 "Review"', "click 1",
            'dblclick 1016 "Stage"', 'select 1044 "Final"', "click 1", "click 2",
            PROPERTIES, "click 2"])
        self.assertEqual(self.updates(), [], transcript)
        # The second run of the dialog starts from the first value.
        last = None
        for occurrence in range(100):
            block = transcript.dialog_block(1021, occurrence)
            if block is None:
                break
            last = block
        self.assertIn('7 "Stage" "Draft"', last, transcript)


class ChoicesFailureTest(PropertiesTest):
    def test_a_term_set_that_cannot_be_read_is_reported_and_opens_no_editor(self):
        self.emulator.add_fault(op="GetChildTermsInTermSet", status=500)
        transcript = self.edit(['dblclick 1016 "Places"', "ok", "click 1"])
        self.assertBox(transcript, "The status code is 500.", times=1)
        self.assertNotIn(1060, transcript.dialogs())
        self.assertEqual(self.updates(), [])


if __name__ == "__main__":
    unittest.main()
