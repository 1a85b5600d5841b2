"""What goes on the wire for a document's address and name: file names
with "%" and "#" through the whole road, and addresses whose escapes must
reach the server as they were given."""

import unittest
import urllib.parse

from harness import DEMO_DOCS, RoadTest, soap_parameter

# Part of the road (not the whole) asserted for every request that names the file.
FILE_METHODS = ("GET", "HEAD", "PUT")


def form_value(body, name):
    """A value of a form-encoded RPC body, decoded the one time a server does."""
    return dict(urllib.parse.parse_qsl(body, keep_blank_values=True)).get(name)


class NamesOnTheWireTest(RoadTest):
    # "%41" would turn into "A" if any step decoded twice; "#" would cut a
    # path that is parsed again after decoding.
    NAMES = ["100% Plan #2.pdf", "50%41 #1 R\u00e9sum\u00e9.pdf"]

    def add_file(self, server_path):
        status, _, pdf = self.emulator.fetch("GET", DEMO_DOCS + "/Report.pdf")
        self.assertEqual(status, 200)
        status, _, _ = self.emulator.fetch("PUT", server_path, body=pdf)
        self.assertIn(status, (200, 201))
        self.assertEqual(self.emulator.set_item_fields("/sites/demo", "Documents", server_path,
                                                       {"Topic": "Wire"}), 200)

    def test_whole_road(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                self.reset()
                server_path = DEMO_DOCS + "/" + name
                self.add_file(server_path)
                self.assertIsNotNone(self.emulator.item_state(server_path))
                _, major_before, minor_before = self.emulator.item_state(server_path)
                mark = self.emulator.mark()
                transcript = self.open_doc(server_path, [
                    "click 1005", "docs", "recent", "edit title Wire trip", "save",
                    "run Check In", "click 1020", "click 1", "ok", "close", "docs"], use_script_file=True)
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertIn('1009 edit "%s" readonly focused' % name, transcript.dialog_block(1008))
                local = [line for line in transcript.lines if line.startswith("1 * ")]
                self.assertTrue(local and local[0].endswith("/" + name), transcript)
                address = self.emulator.url(server_path)
                self.assertIn('  1 %s "%s|' % (address, name), transcript.lines_text())
                self.assertBox(transcript, "The document has been checked in successfully.", times=1)

                requests = self.emulator.requests()[mark:]
                encoded = urllib.parse.quote(server_path)
                for method in FILE_METHODS:
                    sent = [r for r in requests if r.method == method and r.path == server_path]
                    self.assertTrue(sent, "%s of %s: %s" % (method, name, requests))
                    for request in sent:
                        self.assertEqual(request.raw_path, encoded)
                        self.assertLess(request.status, 300)
                # Nothing asked for a path cut at "#" or decoded twice.
                folder = urllib.parse.quote(DEMO_DOCS)
                for request in requests:
                    self.assertTrue(request.raw_path == encoded or "%23" not in request.raw_path, request)
                    self.assertLess(request.status, 400, request)
                self.assertIn("%s/_vti_bin/Lists.asmx" % folder,
                              [r.raw_path for r in requests if r.operation == "CheckOutFile"])

                decoded_address = self.emulator.base.rstrip("/") + server_path
                for operation in ("WebUrlFromPageUrl", "CheckOutFile", "CheckInFile"):
                    sent = [r for r in requests if r.operation == operation]
                    self.assertTrue(sent, operation)
                    self.assertEqual(soap_parameter(sent[0], "pageUrl"), decoded_address, operation)
                versions = [r for r in requests if r.operation == "GetVersions"]
                self.assertEqual(soap_parameter(versions[0], "fileName"), "Shared Documents/" + name)
                meta = [r for r in requests if r.operation == "getDocsMetaInfo"]
                self.assertEqual(form_value(meta[0].body, "url_list"),
                                 "[Shared Documents/%s]" % name)

                owner, major, minor = self.emulator.item_state(server_path)
                self.assertIsNone(owner)
                self.assertEqual((major, minor), (major_before, minor_before + 1))
                status, _, body = self.emulator.fetch("GET", server_path)
                self.assertEqual(status, 200)
                self.assertIn(b"Wire trip", body)
                self.assertEqual(self.varnex.local_copies(), [])

    def test_reopened_from_the_recent_list(self):
        # The recent entry must name the same file again, "#" and all.
        server_path = DEMO_DOCS + "/" + self.NAMES[0]
        self.add_file(server_path)
        first = self.open_doc(server_path, ["click 1", "close"], use_script_file=True)
        self.assertEqual(first.returncode, 0, first)
        mark = self.emulator.mark()
        again = self.varnex.run(["recent", "open-recent 1", "click 1", "docs", "close"])
        self.assertEqual(again.returncode, 0, again)
        self.assertIn('1009 edit "%s" readonly focused' % self.NAMES[0], again.dialog_block(1008))
        gets = [r for r in self.emulator.requests()[mark:] if r.method == "GET" and r.path == server_path]
        self.assertEqual([r.raw_path for r in gets], [urllib.parse.quote(server_path)])


class AddressAsGivenTest(RoadTest):
    """Escapes the user gave reach the server unchanged; bare characters that
    may not stand in a request target are escaped; only the local file name
    is made safe."""

    FOLDER = "/sites/demo/Shared%20Documents/"
    DOWNLOAD_REFUSED = "The document could not be downloaded due to a server error."
    PROBE_REFUSED = "Could not connect to the server."
    CASES = [
        # (address path as given, the request that names it whole, as it must
        # go out, and what the user is told)
        ("..%2F..%2F..%2Fevil.pdf", "GET", "..%2F..%2F..%2Fevil.pdf", DOWNLOAD_REFUSED),
        ("evil%00.pdf", "GET", "evil%00.pdf", DOWNLOAD_REFUSED),
        ("evil%FF.pdf", "GET", "evil%FF.pdf", DOWNLOAD_REFUSED),
        ("a\\..\\..\\evil.pdf", "GET", "a%5C..%5C..%5Cevil.pdf", DOWNLOAD_REFUSED),
        ("a%5Cb.pdf", "GET", "a%5Cb.pdf", DOWNLOAD_REFUSED),
        # The probe of the folder already names the escaped dot segments.
        ("%2E%2E/%2E%2E/evil.pdf", "OPTIONS", "%2E%2E/%2E%2E/", PROBE_REFUSED),
    ]

    def test_escapes_go_out_as_given(self):
        for given, method, sent, told in self.CASES:
            with self.subTest(address=given):
                self.reset()
                address = self.emulator.base.rstrip("/") + self.FOLDER + given
                transcript = self.varnex.run(["docs"], url=address)
                requests = self.emulator.requests()
                naming = [r.raw_path for r in requests if r.method == method
                          and r.raw_path.startswith(self.FOLDER) and r.raw_path != self.FOLDER]
                self.assertEqual(naming, [self.FOLDER + sent], transcript)
                for request in requests:
                    # Nothing was rewritten into a step up the path or a separator.
                    self.assertNotIn("/../", request.raw_path, request)
                    self.assertNotIn("\\", request.raw_path, request)
                    self.assertFalse(request.raw_path.endswith("evil.pdf")
                                     and not request.raw_path.startswith(self.FOLDER), request)
                for page_url in (soap_parameter(r, "pageUrl") for r in requests
                                 if r.operation == "WebUrlFromPageUrl"):
                    self.assertNotIn("/../", page_url)
                    self.assertNotIn("\\", page_url)
                self.assertIn(told, "\n".join(transcript.box_texts()), transcript)
                self.assertEqual(self.varnex.local_copies(), [])

    def test_lower_case_escapes_are_not_rewritten(self):
        server_path = DEMO_DOCS + "/R\u00e9sum\u00e9.pdf"
        address = self.emulator.base.rstrip("/") + "/sites/demo/Shared%20Documents/R%c3%a9sum%c3%a9.pdf"
        transcript = self.varnex.run(["click 1", "docs", "close"], url=address)
        self.assertEqual(transcript.returncode, 0, transcript)
        gets = [r for r in self.emulator.requests() if r.method == "GET" and r.path == server_path]
        self.assertEqual([r.raw_path for r in gets], ["/sites/demo/Shared%20Documents/R%c3%a9sum%c3%a9.pdf"])
        self.assertLess(gets[0].status, 300)


if __name__ == "__main__":
    unittest.main()
