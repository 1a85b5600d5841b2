"""File names that need encoding, through the whole road: open with
check-out, edit, save (upload), check in, close."""

import unittest
import urllib.parse

from harness import DEMO_DOCS, RoadTest, soap_parameter

CHINESE = DEMO_DOCS + "/\u4e2d\u6587.pdf"


class FileNameRoadTest(RoadTest):
    NAMES = ["Quarterly Plan.pdf", "R\u00e9sum\u00e9.pdf", "\u4e2d\u6587.pdf"]

    def add_chinese_file(self):
        # Not in the demo seed: an anonymous PUT of a new file creates it.
        status, _, pdf = self.emulator.fetch("GET", DEMO_DOCS + "/Report.pdf")
        self.assertEqual(status, 200)
        status, _, _ = self.emulator.fetch("PUT", CHINESE, body=pdf)
        self.assertIn(status, (200, 201))
        self.assertIsNotNone(self.emulator.item_state(CHINESE))
        # The library's required column, so that the check-in is accepted.
        self.assertEqual(self.emulator.set_item_fields("/sites/demo", "Documents", CHINESE,
                                                       {"Topic": "\u8def"}), 200)

    def test_whole_road(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                self.reset()
                self.add_chinese_file()
                server_path = DEMO_DOCS + "/" + name
                mark = self.emulator.mark()
                _, major_before, minor_before = self.emulator.item_state(server_path)
                transcript = self.open_doc(server_path, [
                    "click 1005", "docs", "recent", "edit title Road trip", "save",
                    "run Check In", "click 1020", "click 1", "ok", "close", "docs"], use_script_file=True)
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertIn('1009 edit "%s" readonly focused' % name, transcript.dialog_block(1008))
                self.assertIn("/tarnwick-", transcript.lines_text())
                local = [line for line in transcript.lines if line.startswith("1 * ")]
                self.assertTrue(local and local[0].endswith("/" + name), transcript)
                # Kept as requested, so that reopening names the same file; shown decoded.
                self.assertIn("  1 %s \"%s|" % (self.emulator.url(server_path), name), transcript.lines_text())
                requests = self.emulator.requests()[mark:]
                encoded = urllib.parse.quote(server_path)
                for method in ("GET", "PUT"):
                    sent = [r for r in requests if r.method == method and r.path == server_path]
                    self.assertEqual(len(sent), 1, "%s of %s: %s" % (method, name, requests))
                    self.assertEqual(sent[0].raw_path, encoded)
                    self.assertLess(sent[0].status, 300)
                for operation in ("CheckOutFile", "CheckInFile"):
                    sent = [r for r in requests if r.operation == operation]
                    self.assertEqual(len(sent), 1, operation)
                    self.assertLess(sent[0].status, 300)
                    self.assertEqual(soap_parameter(sent[0], "pageUrl"), self.emulator.url(server_path)
                                     .replace(encoded, server_path))
                self.assertBox(transcript, "The document has been checked in successfully.", times=1)
                owner, major, minor = self.emulator.item_state(server_path)
                self.assertIsNone(owner)
                self.assertEqual((major, minor), (major_before, minor_before + 1))
                status, _, body = self.emulator.fetch("GET", server_path)
                self.assertEqual(status, 200)
                self.assertIn(b"Road trip", body)
                self.assertEqual(self.varnex.local_copies(), [])


if __name__ == "__main__":
    unittest.main()
