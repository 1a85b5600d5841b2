"""Long choice lists: a lookup into a list of 12,000 customers narrowed with
`filter` before an entry is picked."""

import re
import unittest

from harness import RoadTest
from test_properties import CHECK_OUT_AND_OPEN, PROPERTIES, batch_fields

ARCHIVE_REPORT = "/sites/demo/Archive/Report 00001.pdf"


class LongLookupListTest(RoadTest):
    emulator_args = ("--seed", "large", "--large-docs", "50", "--large-lookups", "12000")

    def test_a_filtered_lookup_picks_the_one_matching_customer(self):
        transcript = self.open_doc(ARCHIVE_REPORT, [
            CHECK_OUT_AND_OPEN, PROPERTIES, 'dblclick 1016 "Customer"',
            "filter 11999", "select 1044 0", "click 1", "click 1"], timeout=180)
        said = transcript.lines + transcript.stderr.splitlines()
        self.assertFalse([line for line in said if line.startswith(("refused", "unknown command"))], transcript)
        # Narrowed, the lookup shows the one customer, and only it.
        narrowed = transcript.text[transcript.text.index(' filter "11999"'):]
        rows = re.findall(r'^    (\d+) "([^"]*)"', narrowed.split("\ndialog ")[0], re.M)
        self.assertEqual(rows, [("0", "Customer 11999")], narrowed[:400])
        updates = [r for r in self.emulator.requests() if r.operation == "UpdateListItems"]
        self.assertEqual(len(updates), 1, transcript)
        self.assertEqual(batch_fields(updates[0]).get("Customer"), "11999;#Customer 11999", updates[0].body)


if __name__ == "__main__":
    unittest.main()
