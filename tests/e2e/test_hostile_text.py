"""A server's names may carry terminal controls: ESC sequences that retitle
the terminal or clear it, BEL, C1 controls and a right-to-left override.
Browsed to and opened through varnex, they reach neither its console nor
the name of its local copy raw."""

import sys
import unittest

from harness import DEMO_DOCS, ROOT, RoadTest
from test_browse_save_as import rows

sys.path.insert(0, str(ROOT / "emulator"))
from spemu.pdf import make_pdf  # noqa: E402

# SharePoint refuses such names on upload; the emulator's rename control
# stands for a server that lists them anyway.
HOSTILE_NAME = "Evil \x1b]0;pwned\x07\x1b[2J\x07\u202efdp\u0085\u009b31m.pdf"
SHOWN_NAME = "Evil \\e]0;pwned\\a\\e[2J\\a\\u202Efdp\\u0085\\u009B31m.pdf"
# Every character a terminal or a bidirectional display acts on; U+FFFD
# stands for raw bytes that were not UTF-8.
RAW = ({chr(c) for c in range(0x20) if c != 0x0A} | {chr(c) for c in range(0x7F, 0xA0)} |
       {chr(c) for c in range(0x202A, 0x202F)} | {chr(c) for c in range(0x2066, 0x206A)} |
       {"\u200e", "\u200f", "\u061c", "\ufffd"})


class HostileTextTest(RoadTest):
    def setUp(self):
        super().setUp()
        uploaded = DEMO_DOCS + "/Evil.pdf"
        self.pdf = make_pdf("Title \x07rings", ["hostile"])
        status, _, _ = self.emulator.fetch("PUT", uploaded, body=self.pdf)
        self.assertIn(status, (200, 201))
        renamed = self.emulator._control("POST", "rename", {"path": uploaded, "name": HOSTILE_NAME})
        self.assertEqual(renamed["path"], DEMO_DOCS + "/" + HOSTILE_NAME)

    def assertNothingRaw(self, text):
        found = sorted({"U+%04X" % ord(c) for c in text if c in RAW})
        self.assertEqual(found, [], text)

    def test_browsed_and_opened_name_is_escaped_and_kept_out_of_the_local_name(self):
        with self.varnex.start() as host:
            host.send("filepage open SharePoint", "set 1036 " + self.emulator.url(DEMO_DOCS), "click 1")
            host.expect(r"^dialog 1046 ")
            # Row 1 of the listing (after the folder Archive); a typed ESC
            # in a refused action is written back escaped too, on stderr.
            host.send('select 1037 "\x1b[2J"', "dblclick 1037 1")
            host.expect(r"^dialog 1008 ")
            host.send("click 1", "docs", "info")
            host.expect(r"^  modified ")
            copies = {path.name: path.read_bytes() for path in self.varnex.tmpdir.rglob("*.pdf")}
            transcript = host.finish()
        self.assertEqual(transcript.returncode, 1, transcript)  # the refused action
        self.assertNothingRaw(transcript.text)
        self.assertNothingRaw(transcript.stderr)
        self.assertEqual(rows(transcript, occurrence=0)[1], SHOWN_NAME, transcript)
        self.assertIn('refused: control 1037 has no row "\\e[2J"', transcript.stderr, transcript)
        self.assertIn('  title "Title \\arings"', transcript.lines, transcript)
        # The download's file name as the server wrote it in the address.
        self.assertIn('1009 edit "Evil %1B]0;pwned%07%1B[2J%07\\u202Efdp\\u0085\\u009B31m.pdf" readonly focused',
                      transcript.dialog_block(1008), transcript)
        # The hostile file's bytes, under a name without the controls.
        self.assertEqual(list(copies.values()), [self.pdf], list(copies))
        name = next(iter(copies))
        self.assertNothingRaw(name)
        self.assertEqual(name, "Evil %1B]0;pwned%07%1B[2J%07_fdp__31m.pdf")


if __name__ == "__main__":
    unittest.main()
