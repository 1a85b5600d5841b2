"""File names with "%", "#", blanks and non-ASCII are stored and served as
they are, decoded exactly once; odd request targets are logged as sent."""

import time
from unittest.mock import ANY
from urllib.parse import quote
from xml.etree import ElementTree

from tests.support import DEMO, DOCS, EmulatorTestCase, find

LISTS = DEMO + "/_vti_bin/Lists.asmx"
NAME = "100% Plan #2 R\u00e9sum\u00e9.pdf"
DAV = "{DAV:}"


class NamesTest(EmulatorTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        status, _, _ = cls.emulator.request("PUT", quote(DOCS + "/" + NAME), b"%PDF-1.4 named")
        assert status == 201, status

    def records_for(self, raw_path):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            found = [r for r in self.emulator.log_records() if r["path"] == raw_path]
            if found:
                return found
            time.sleep(0.05)
        return []

    def test_stored_under_the_name_decoded_once(self):
        status, _, body = self.emulator.request("GET", quote(DOCS + "/" + NAME))
        self.assertEqual((status, body), (200, b"%PDF-1.4 named"))
        # "%41" decoded a second time would be "A".
        status, _, _ = self.emulator.request("PUT", quote(DOCS + "/50%41.pdf"), b"%PDF-1.4 x")
        self.assertEqual(status, 201)
        self.assertEqual(self.emulator.request("GET", quote(DOCS + "/50%41.pdf"))[0], 200)
        self.assertEqual(self.emulator.request("GET", quote(DOCS + "/50A.pdf"))[0], 404)

    def test_listing_escapes_the_name_once(self):
        status, _, body = self.emulator.request("PROPFIND", quote(DOCS), headers={"Depth": "1"})
        self.assertEqual(status, 207)
        entries = {find(r, "propstat/prop/displayname").text: find(r, "href").text
                   for r in ElementTree.fromstring(body).iter(DAV + "response")
                   if find(r, "propstat/prop/displayname") is not None}
        self.assertEqual(entries[NAME], self.emulator.url(DOCS + "/" + NAME))
        self.assertIn("100%25%20Plan%20%232", entries[NAME])

    def test_page_urls_decoded_or_encoded_name_the_file(self):
        decoded = self.emulator.base.rstrip("/") + DOCS + "/" + NAME
        for page_url in (decoded, self.emulator.url(DOCS + "/" + NAME)):
            with self.subTest(page_url=page_url):
                status, root = self.emulator.soap(LISTS, "CheckOutFile",
                                                  [("pageUrl", page_url), ("checkoutToLocal", "false")])
                self.assertEqual(status, 200)
                self.assertEqual(find(root, "Body/CheckOutFileResponse/CheckOutFileResult").text, "true")
                status, _ = self.emulator.soap(LISTS, "UndoCheckOut", [("pageUrl", page_url)])
                self.assertEqual(status, 200)
        # A step up the path names nothing, whichever way it is written.
        status, _ = self.emulator.soap(LISTS, "CheckOutFile", [
            ("pageUrl", self.emulator.base.rstrip("/") + DOCS + "/..%2F..%2FReport.pdf"),
            ("checkoutToLocal", "false")])
        self.assertEqual(status, 500)

    def test_unreadable_targets_are_refused_and_logged_as_sent(self):
        for target, status in ((quote(DOCS) + "/..%2F..%2Fevil.pdf", 400),
                               (quote(DOCS) + "/evil%FF.pdf", 400),
                               (quote(DOCS) + "/evil%00.pdf", 404)):
            with self.subTest(target=target):
                self.assertEqual(self.emulator.request("GET", target)[0], status)
                records = self.records_for(target)
                self.assertTrue(records, "never logged: " + target)
                self.assertEqual(records[-1]["status"], status)

    def test_names_sharepoint_refuses_are_refused(self):
        for name in ("a%5Cb.pdf", "a%3Ab.pdf", "a%00b.pdf", "a%7Cb.pdf"):
            with self.subTest(name=name):
                self.assertEqual(self.emulator.request("PUT", quote(DOCS) + "/" + name, b"%PDF")[0], 400)

    def test_rename_control_lists_a_name_sharepoint_refuses(self):
        status, _, _ = self.emulator.request("PUT", quote(DOCS + "/Plain.pdf"), b"%PDF-1.4 plain")
        self.assertEqual(status, 201)
        hostile = "Evil \x1b]0;x\x07\u202e.pdf"
        status, answer = self.emulator.control("POST", "rename", {"path": DOCS + "/Plain.pdf", "name": hostile})
        self.assertEqual((status, answer), (200, {"path": DOCS + "/" + hostile}))
        self.assertEqual(self.emulator.request("GET", quote(DOCS + "/" + hostile)), (200, ANY, b"%PDF-1.4 plain"))
        self.assertEqual(self.emulator.request("GET", quote(DOCS + "/Plain.pdf"))[0], 404)
        # The listing carries the name as stored: raw in the display name.
        status, _, body = self.emulator.request("PROPFIND", quote(DOCS), headers={"Depth": "1"})
        self.assertIn(hostile.encode(), body)
        for payload, refused in (({"path": DOCS + "/Nothing.pdf", "name": "x.pdf"}, 404),
                                 ({"path": DOCS + "/Report.pdf", "name": "a/b.pdf"}, 400),
                                 ({"path": DOCS + "/Report.pdf", "name": hostile}, 409)):
            with self.subTest(payload=payload):
                self.assertEqual(self.emulator.control("POST", "rename", payload)[0], refused)


if __name__ == "__main__":
    import unittest
    unittest.main()
