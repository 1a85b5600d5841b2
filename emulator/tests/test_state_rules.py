"""Check-out ownership, uploads, version numbering and required columns."""

import unittest

from tests.support import DEMO, DOCS, Emulator, EmulatorTestCase, find

LISTS = DEMO + "/_vti_bin/Lists.asmx"
VERSIONS = DEMO + "/_vti_bin/Versions.asmx"
CONTRACTS = DEMO + "/Contracts"


class DocumentSession:
    """Calls on one document of the demo site, as the anonymous user
    (TARNWICK\\alice in the demo accounts)."""

    def __init__(self, emulator, path):
        self.emulator = emulator
        self.path = path
        self.url = emulator.url(path)

    def call(self, operation, params):
        folder = self.path.rsplit("/", 1)[0]
        return self.emulator.soap(folder + "/_vti_bin/Lists.asmx",
                                  operation, params)

    def check_out(self):
        return self.call("CheckOutFile", [("pageUrl", self.url),
                                          ("checkoutToLocal", "false")])

    def check_in(self, kind, comment=""):
        return self.call("CheckInFile", [("CheckinType", kind),
                                         ("comment", comment),
                                         ("pageUrl", self.url)])

    def undo(self):
        return self.call("UndoCheckOut", [("pageUrl", self.url)])

    def put(self, data=b"%PDF-1.4 new"):
        return self.emulator.request("PUT", self.path, data)[0]

    def current_version(self):
        web_relative = self.path[len(DEMO) + 1:]
        status, root = self.emulator.soap(VERSIONS, "GetVersions",
                                          [("fileName", web_relative)])
        results = find(root, "Body/GetVersionsResponse/GetVersionsResult/"
                             "results")
        labels = [r.get("version") for r in results
                  if r.tag.endswith("result")]
        current = [label[1:] for label in labels if label.startswith("@")]
        return current[0] if current else None, labels


def result_text(root, operation):
    return find(root, "Body/%sResponse/%sResult" % (operation,
                                                    operation)).text


def fault(root):
    detail = find(root, "Body/Fault/detail")
    code = find(detail, "errorcode")
    return (find(detail, "errorstring").text,
            code.text if code is not None else None)


class CheckOutOwnerTest(EmulatorTestCase):
    def setUp(self):
        self.doc = DocumentSession(self.emulator, DOCS + "/Quarterly Plan.pdf")
        self.emulator.control("POST", "checkout",
                              {"path": self.doc.path, "user": None})

    def test_put_refused_while_another_user_holds_the_check_out(self):
        self.emulator.control("POST", "checkout",
                              {"path": self.doc.path,
                               "user": "TARNWICK\\bob"})
        self.assertEqual(self.doc.put(), 409)
        status, root = self.doc.check_out()
        self.assertEqual(status, 500)
        self.assertEqual(fault(root)[1], "0x81020036")
        # FrontPage discovery names the owner; open service names us.
        body = ("method=getDocsMetaInfo%3a12%2e0%2e0%2e0&url_list=["
                "Shared+Documents%2fQuarterly+Plan%2epdf]"
                "&listHiddenDocs=false&listLinkInfo=false")
        text = self.emulator.request(
            "POST", DEMO + "/_vti_bin/_vti_aut/author.dll", body)[2].decode()
        self.assertIn("<li>vti_sourcecontrolcheckedoutby\n"
                      "<li>SR|TARNWICK\\bob\n", text)
        status, root = self.doc.undo()
        self.assertEqual(result_text(root, "UndoCheckOut"), "false")

    def test_owner_uploads_to_a_draft_that_check_in_publishes(self):
        status, root = self.doc.check_out()
        self.assertEqual((status, result_text(root, "CheckOutFile")),
                         (200, "true"))
        status, root = self.doc.check_out()  # again: still ours
        self.assertEqual(result_text(root, "CheckOutFile"), "true")
        self.assertEqual(self.doc.put(b"%PDF-1.4 draft"), 200)
        # Others still see the published copy until check-in.
        self.emulator.control("POST", "checkout", {"path": self.doc.path,
                                                   "user": None})
        self.assertNotEqual(self.emulator.request("GET", self.doc.path)[2],
                            b"%PDF-1.4 draft")

    def test_undo_check_out_discards_the_draft(self):
        before = self.emulator.request("GET", self.doc.path)[2]
        self.doc.check_out()
        self.doc.put(b"%PDF-1.4 discarded")
        status, root = self.doc.undo()
        self.assertEqual(result_text(root, "UndoCheckOut"), "true")
        self.assertEqual(self.emulator.request("GET", self.doc.path)[2],
                         before)

    def test_check_in_without_check_out_is_a_fault(self):
        status, root = self.doc.check_in("1")
        self.assertEqual((status, fault(root)[1]), (500, "0x8007009e"))

    def test_page_url_faults(self):
        cases = [("", "0x82000001"), ("not a url", None),
                 (self.emulator.url(DOCS + "/missing.pdf"), None)]
        for page_url, code in cases:
            with self.subTest(page_url=page_url):
                status, root = self.doc.call(
                    "CheckOutFile", [("pageUrl", page_url),
                                     ("checkoutToLocal", "false")])
                self.assertEqual(status, 500)
                self.assertEqual(fault(root)[1], code)


class VersionNumberingTest(EmulatorTestCase):
    """Documents keeps major and minor versions, Contracts major only (and
    requires check-out), Drafts none."""

    def cycle(self, path, steps):
        doc = DocumentSession(self.emulator, path)
        seen = []
        for kind in steps:
            doc.check_out()
            status, root = doc.check_in(kind, "step " + kind)
            self.assertEqual(status, 200, root)
            seen.append(doc.current_version()[0])
        return seen

    def test_numbering_per_library(self):
        cases = [
            (DOCS + "/Report.pdf", ["0", "0", "1", "0", "2"],
             ["1.1", "1.2", "2.0", "2.1", "2.1"]),
            (CONTRACTS + "/Contract B.pdf", ["1", "0", "2"],
             ["2.0", "3.0", "3.0"]),
            (DEMO + "/Drafts/Draft.pdf", ["0", "1"], ["1.0", "1.0"]),
        ]
        for path, steps, expected in cases:
            with self.subTest(path=path):
                self.assertEqual(self.cycle(path, steps), expected)

    def test_history_lists_old_versions_below_the_current_one(self):
        path = DOCS + "/Archive/Old Notes.pdf"
        self.cycle(path, ["0", "1"])
        _, labels = DocumentSession(self.emulator, path).current_version()
        self.assertEqual(labels, ["@2.0", "1.1", "1.0"])

    def test_plain_upload_adds_a_minor_version(self):
        doc = DocumentSession(self.emulator, DOCS + "/R\u00e9sum\u00e9.pdf")
        self.assertEqual(doc.put(), 200)
        self.assertEqual(doc.current_version()[0], "1.1")

    def test_new_file_in_a_library_requiring_check_out(self):
        doc = DocumentSession(self.emulator, CONTRACTS + "/New Contract.pdf")
        self.assertEqual(doc.put(), 201)
        # Created checked out to the uploader, who sees the first version
        # the check-out makes.
        self.assertEqual(doc.current_version(), ("0.1", ["@0.1"]))
        status, root = doc.check_in("2")
        self.assertEqual(status, 500)  # nothing to overwrite
        status, root = doc.call("UpdateListItems", [
            ("listName", "Contracts"),
            ("updates", '<Batch OnError="Continue"><Method ID="1" '
                        'Cmd="Update"><Field Name="FileRef">%s</Field>'
                        '<Field Name="Contract_x0020_Number">C-9</Field>'
                        '</Method></Batch>' % doc.url)])
        self.assertEqual(doc.check_in("1")[0], 200)
        self.assertEqual(doc.current_version()[0], "1.0")

    def test_put_without_check_out_refused_where_check_out_is_required(self):
        doc = DocumentSession(self.emulator, CONTRACTS + "/Contract B.pdf")
        self.assertEqual(doc.put(), 409)


class CheckedOutVersionTest(EmulatorTestCase):
    def test_owner_sees_the_version_the_check_out_makes(self):
        path = DOCS + "/Report.pdf"  # seeded at 1.0
        doc = DocumentSession(self.emulator, path)
        # check-in before the next check-out, what the owner then sees
        steps = [
            (None, ["@1.1", "1.0"]),
            ("0", ["@1.2", "1.1", "1.0"]),
            ("1", ["@2.1", "2.0", "1.1", "1.0"]),
            ("2", ["@2.1", "2.0", "1.1", "1.0"]),
        ]
        for kind, labels in steps:
            with self.subTest(kind=kind):
                if kind is not None:
                    self.assertEqual(doc.check_in(kind)[0], 200)
                doc.check_out()
                self.assertEqual(doc.current_version()[1], labels)
        # Anyone else sees the checked-in version as the current one.
        self.emulator.control("POST", "checkout",
                              {"path": path, "user": "TARNWICK\\bob"})
        self.assertEqual(doc.current_version()[1], ["@2.0", "1.1", "1.0"])


class RequiredColumnTest(EmulatorTestCase):
    def test_check_in_refused_until_required_value_is_set(self):
        doc = DocumentSession(self.emulator, CONTRACTS + "/Contract A.pdf")
        doc.check_out()
        status, root = doc.check_in("1")
        self.assertEqual(status, 500)
        self.assertIn("Contract Number", fault(root)[0])
        status, root = doc.call("UpdateListItems", [
            ("listName", "Contracts"),
            ("updates", '<Batch OnError="Continue"><Method ID="1" '
                        'Cmd="Update"><Field Name="Contract_x0020_Number">'
                        'C-0001</Field><Field Name="FileRef">%s</Field>'
                        '</Method></Batch>' % doc.url)])
        code = find(root, "Body/UpdateListItemsResponse/"
                          "UpdateListItemsResult/Results/Result/ErrorCode")
        self.assertEqual(code.text, "0x00000000")
        status, root = doc.check_in("1")
        self.assertEqual((status, result_text(root, "CheckInFile")),
                         (200, "true"))


class PersistenceTest(unittest.TestCase):
    def test_state_survives_a_restart(self):
        first = Emulator()
        try:
            self.assertEqual(first.request("PUT", DOCS + "/Kept.pdf",
                                           b"%PDF-1.4 kept")[0], 201)
        finally:
            first.stop(remove=False)
        second = Emulator(state=first.state)
        try:
            status, _, body = second.request("GET", DOCS + "/Kept.pdf")
            self.assertEqual((status, body), (200, b"%PDF-1.4 kept"))
        finally:
            second.stop()
            import shutil
            shutil.rmtree(first.state, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
