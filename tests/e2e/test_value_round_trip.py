"""Every editor of the Records library opened on Ledger.pdf's values (some
shown rounded or reformatted, a fill-in choice, terms) and closed with OK
without an edit: nothing is sent, and one edit sends only its column."""

import html
import re
import unittest

from harness import RoadTest

LEDGER = "/sites/demo/Records/Ledger.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
PROPERTIES = "run Prepare Doc Properties"
IDENTITY_FIELDS = {"FileRef", "ID", "ContentTypeId", "ContentType"}
ROWS = ("Document Code(Required)", "Notes", "Pages", "Share", "Cost", "Issued", "Reviewed", "Stage",
        "Audience", "Project", "Departments", "Responsible", "Approvers", "Source", "Place", "Places")


def batch_fields(request):
    return {name: html.unescape(value)
            for name, value in re.findall(r'<Field Name="([^"]+)">(.*?)</Field>', request.body, re.S)}


class ValueRoundTripTest(RoadTest):
    def updates(self):
        return [r for r in self.emulator.requests() if r.operation == "UpdateListItems"]

    def untouched(self, except_row=None):
        script = []
        for row in ROWS:
            if row != except_row:
                script += ['dblclick 1016 "%s"' % row, "click 1"]
        return script

    def test_ok_in_every_editor_without_an_edit_sends_nothing(self):
        transcript = self.open_doc(LEDGER, [CHECK_OUT_AND_OPEN, PROPERTIES] + self.untouched() + ["click 1"])
        # Every editor showed (none was skipped for lack of its data).
        editors = [template for template in transcript.dialogs() if template != 1021]
        self.assertGreater(len(editors), len(ROWS), transcript)
        self.assertEqual(transcript.box_texts(), [], transcript)
        self.assertEqual(self.updates(), [], transcript)

    def test_one_edit_sends_only_its_column_in_the_servers_form(self):
        transcript = self.open_doc(LEDGER, [CHECK_OUT_AND_OPEN, PROPERTIES] + self.untouched("Cost") +
                                   ['dblclick 1016 "Cost"', "set 1032 7.25", "click 1", "click 1"])
        updates = self.updates()
        self.assertEqual(len(updates), 1, transcript)
        fields = batch_fields(updates[0])
        self.assertEqual(set(fields) - IDENTITY_FIELDS, {"Cost"}, transcript)
        self.assertEqual(fields["Cost"], "7.25")


if __name__ == "__main__":
    unittest.main()
