"""Sizes as a person reads them: the online browser's Size column and the
version history show a file of 12,288 bytes as "12 KB", and the browser's
rows carry the listing's date; the console shows them as further cells of
each row."""

import re
import unittest

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
BIG = DEMO_DOCS + "/Big.pdf"
CELL = r'"((?:[^"\\]|\\.)*)"'


def cells(line):
    """The quoted cells of a list row line."""
    return re.findall(CELL, line)


class ReadableSizesTest(RoadTest):
    def setUp(self):
        super().setUp()
        pdf = self.emulator.fetch("GET", REPORT)[2]
        # A PDF reader takes what follows the end of the file as nothing.
        status, _, _ = self.emulator.fetch("PUT", BIG, body=pdf + b" " * (12288 - len(pdf)))
        self.assertIn(status, (200, 201))

    def test_browser_rows_carry_date_and_size(self):
        transcript = self.varnex.run(["filepage open SharePoint", "set 1036 " + self.emulator.url(DEMO_DOCS),
                                      "click 1", "cancel"])
        self.assertEqual(transcript.returncode, 0, transcript)
        block = transcript.dialog_block(1046)
        self.assertIn('1037 listview columns "Name" "Modified" "Size" focused', block)
        rows = {cells(line)[0]: cells(line)[1:] for line in block if re.match(r'^\d+ "', line)}
        date = r"^\d\d/\d\d/\d{4} \d{1,2}:\d\d [AP]M$"
        self.assertRegex(rows["Big.pdf"][0], date)
        self.assertEqual(rows["Big.pdf"][1], "12 KB")
        self.assertRegex(rows["Report.pdf"][1], r"^\d+ bytes$")
        # A folder has a date but no size.
        self.assertRegex(rows["Archive"][0], date)
        self.assertEqual(rows["Archive"][1], "")

    def test_version_history_sizes(self):
        transcript = self.varnex.run(["click 1", "run Version History", "cancel"], url=self.emulator.url(BIG))
        self.assertEqual(transcript.returncode, 0, transcript)
        versions = [cells(line) for line in transcript.dialog_block(1220) if re.match(r'^\d+ "', line)]
        self.assertTrue(versions, transcript)
        self.assertEqual(versions[0][3], "12 KB", versions)

if __name__ == "__main__":
    unittest.main()
