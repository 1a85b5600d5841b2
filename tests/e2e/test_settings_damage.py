"""A settings database damaged between two runs: varnex says so once, moves
the file aside as it was, and what the next run remembers is kept."""

import re
import unittest

from harness import CONTRACTS, DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
CONTRACT_B = CONTRACTS + "/Contract B.pdf"
DAMAGED = "was damaged"


def recent_lines(transcript):
    return [line for line in transcript.lines if re.match(r"^  \d http", line)]


def damage_second_page(path):
    """Garbage over page 2 (the first table's root), the header kept."""
    with open(path, "r+b") as database:
        header = database.read(100)
        page_size = int.from_bytes(header[16:18], "big")
        page_size = 65536 if page_size == 1 else page_size
        database.seek(page_size)
        database.write(b"\xa5" * page_size)


class DamagedSettingsTest(RoadTest):
    def test_a_damaged_page_is_told_once_and_later_settings_are_kept(self):
        settings = self.varnex.settings
        database = settings / "settings.db"
        first = self.open_doc(REPORT, ["click 1"])
        self.assertEqual(first.returncode, 0, first)
        self.assertEqual(len(recent_lines(self.varnex.run(["recent"]))), 1)
        self.assertFalse((settings / "settings.db-wal").exists(), "the run left its log unmerged")
        damage_second_page(database)
        damaged = database.read_bytes()

        second = self.open_doc(CONTRACT_B, ["click 1"])
        self.assertEqual(second.returncode, 0, second)
        notices = [line for line in second.lines if DAMAGED in line]
        self.assertEqual(len(notices), 1, second)
        moved = sorted(settings.glob("settings.db.damaged-*"))
        self.assertEqual(len(moved), 1, moved)
        self.assertRegex(moved[0].name, r"^settings\.db\.damaged-\d{4}-\d{2}-\d{2}$")
        self.assertIn(str(database), notices[0])
        self.assertIn("moved to %s" % moved[0], notices[0])
        self.assertEqual(moved[0].read_bytes(), damaged)

        third = self.varnex.run(["recent"])
        self.assertEqual(third.returncode, 0, third)
        self.assertFalse([line for line in third.lines if DAMAGED in line], third)
        recent = recent_lines(third)
        self.assertEqual(len(recent), 1, third)
        self.assertTrue(recent[0].startswith("  1 %s " % self.emulator.url(CONTRACT_B)), recent)


if __name__ == "__main__":
    unittest.main()
