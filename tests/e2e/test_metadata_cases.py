"""Term columns of the Regions Library through the properties dialog: the
hidden note "Region 10_0" belongs to the term column "Region 10" and never
to the Text column "Region 1", and a multi-value column shown as paths
keeps its stored term when a second one is added."""

import html
import re
import sqlite3
import unittest

from harness import RoadTest

ATLAS = "/sites/demo/Regions Library/Atlas.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
PROPERTIES = "run Prepare Doc Properties"
IDENTITY_FIELDS = {"FileRef", "ID", "ContentTypeId", "ContentType"}
REGION_1 = "Region_x0020_1"
REGION_10 = "Region_x0020_10"
REGION_10_NOTE = "Region_x0020_10TaxHTField0"
ROUTE_NOTE = "RouteTaxHTField0"


def batch_fields(request):
    return {name: html.unescape(value)
            for name, value in re.findall(r'<Field Name="([^"]+)">(.*?)</Field>', request.body, re.S)}


class MetadataCaseTest(RoadTest):
    def updates(self):
        return [r for r in self.emulator.requests() if r.operation == "UpdateListItems"]

    def term_id(self, label):
        uri = (self.emulator.state / "emulator.sqlite").as_uri() + "?mode=ro"
        with sqlite3.connect(uri, uri=True, timeout=10) as db:
            return db.execute("SELECT guid FROM terms WHERE label = ?", (label,)).fetchone()[0]

    def edit(self, script):
        return self.open_doc(ATLAS, [CHECK_OUT_AND_OPEN, PROPERTIES] + script)

    def only_update(self, transcript):
        updates = self.updates()
        self.assertEqual(len(updates), 1, transcript)
        self.assertEqual(updates[0].status, 200, transcript)
        return batch_fields(updates[0])


class NoteCompanionTest(MetadataCaseTest):
    def test_text_column_keeps_its_own_value_beside_a_note_named_like_it(self):
        transcript = self.edit(['dblclick 1016 "Region 1"', "set 1017 South coast", "click 1", "click 1"])
        rows = transcript.dialog_block(1021)
        self.assertIn('0 "Region 1" "North coast"', rows)
        self.assertIn('1 "Region 10" "Germany"', rows)
        # The editor opened on the column's own text, not on the term.
        self.assertIn('1017 edit "North coast" focused', transcript.dialog_block(1023), transcript)
        fields = self.only_update(transcript)
        self.assertEqual(set(fields) - IDENTITY_FIELDS, {REGION_1}, transcript)
        self.assertEqual(fields[REGION_1], "South coast")

    def test_term_column_writes_through_its_note(self):
        transcript = self.edit(['dblclick 1016 "Region 10"', 'dblclick 1066 "France"', "click 1"])
        fields = self.only_update(transcript)
        self.assertEqual(set(fields) - IDENTITY_FIELDS, {REGION_10_NOTE}, transcript)
        self.assertEqual(fields[REGION_10_NOTE], "France|%s" % self.term_id("France"))
        self.assertIn('"Region 1" "North coast"', transcript.lines_text())


class PathRenderedTermTest(MetadataCaseTest):
    def test_stored_term_is_ticked_and_kept_when_a_second_is_added(self):
        transcript = self.edit(['dblclick 1016 "Route"', 'select 1066 "Canada"', "click 1053", "click 1",
                                "click 1"])
        self.assertIn('2 "Route" "Europe:France"', transcript.dialog_block(1021))
        editor = transcript.dialog_block(1060)
        # Only the stored term is ticked in the tree.
        self.assertEqual([row for row in editor if row.endswith(" selected")],
                         ['2 "France" image 1 expanded selected'], transcript)
        self.assertIn('1032 edit "Europe:France" readonly', editor)
        fields = self.only_update(transcript)
        self.assertEqual(set(fields) - IDENTITY_FIELDS, {ROUTE_NOTE}, transcript)
        self.assertEqual(fields[ROUTE_NOTE], "Europe:France|%s;Americas:Canada|%s"
                         % (self.term_id("France"), self.term_id("Canada")))
        self.assertIn('"Route" "Europe:France; Americas:Canada"', transcript.lines_text())


if __name__ == "__main__":
    unittest.main()
