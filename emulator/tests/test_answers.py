"""Each kind of answer parses and carries SharePoint's shape."""

import http.client
import re
import time
import unittest
from xml.etree import ElementTree

from spemu.pdf import make_pdf
from tests.support import (DEMO, DOCS, EmulatorTestCase, find,
                           find_all)

LISTS = DEMO + "/_vti_bin/Lists.asmx"
TAXONOMY_NS = "http://schemas.microsoft.com/sharepoint/taxonomy/soap/"
AUTHOR = DEMO + "/_vti_bin/_vti_aut/author.dll"


def list_id(emulator):
    _, root = emulator.soap(DEMO + "/_vti_bin/SiteData.asmx",
                            "GetURLSegments",
                            [("strURL", emulator.url(DOCS + "/Report.pdf"))])
    return find(root, "Body/GetURLSegmentsResponse/strListID").text


class WebDavAndFrontPageTest(EmulatorTestCase):
    def test_options_headers(self):
        status, headers, _ = self.emulator.request("OPTIONS", DOCS + "/")
        self.assertEqual(status, 200)
        self.assertIn("MS-FP/4.0", headers["MS-Author-Via"])
        self.assertIn("PROPFIND", headers["Allow"])
        self.assertEqual(headers["DAV"], "1,2")

    def test_propfind_depths(self):
        status, _, body = self.emulator.request("PROPFIND", DOCS,
                                                headers={"Depth": "1"})
        self.assertEqual(status, 207)
        root = ElementTree.fromstring(body)
        entries = {}
        for response in root.findall("{DAV:}response"):
            prop = response.find("{DAV:}propstat/{DAV:}prop")
            entries[prop.findtext("{DAV:}displayname")] = (
                prop.findtext("{DAV:}isFolder"),
                prop.findtext("{urn:schemas-microsoft-com:}"
                              "Win32FileAttributes"),
                response.findtext("{DAV:}href"))
        self.assertEqual(entries["Archive"][:2], ("t", "00000010"))
        self.assertEqual(entries["Forms"][1], "00000012")
        self.assertEqual(entries["R\u00e9sum\u00e9.pdf"][0], "f")
        self.assertTrue(entries["Quarterly Plan.pdf"][2].endswith(
            "/Shared%20Documents/Quarterly%20Plan.pdf"))
        _, _, body = self.emulator.request("PROPFIND", DOCS + "/Report.pdf",
                                           headers={"Depth": "0"})
        root = ElementTree.fromstring(body)
        self.assertEqual(len(root.findall("{DAV:}response")), 1)
        length = root.findtext(".//{DAV:}getcontentlength")
        _, headers, data = self.emulator.request("GET", DOCS + "/Report.pdf")
        self.assertEqual(int(length), len(data))
        self.assertEqual(int(headers["Content-Length"]), len(data))

    def test_head_and_missing(self):
        status, headers, body = self.emulator.request("HEAD",
                                                      DOCS + "/Report.pdf")
        self.assertEqual((status, body), (200, b""))
        self.assertGreater(int(headers["Content-Length"]), 0)
        self.assertEqual(self.emulator.request("GET", DOCS + "/no.pdf")[0],
                         404)
        self.assertEqual(self.emulator.request(
            "PUT", DEMO + "/No Library/x.pdf", b"x")[0], 409)

    def test_seeded_pdfs_have_a_valid_cross_reference_table(self):
        data = self.emulator.request("GET", DOCS + "/R\u00e9sum\u00e9.pdf")[2]
        self.assertTrue(data.startswith(b"%PDF-"))  # by its non-ASCII name
        for pdf in (data, make_pdf("T (x)", ["a\\b"])):
            start = int(re.search(rb"startxref\n(\d+)", pdf).group(1))
            self.assertTrue(pdf[start:].startswith(b"xref"))
            offsets = re.findall(rb"(\d{10}) 00000 n", pdf)
            for number, offset in enumerate(offsets, start=1):
                self.assertTrue(pdf[int(offset):].startswith(
                    b"%d 0 obj" % number))

    def test_vti_inf_and_author_script(self):
        page = self.emulator.request("GET", "/_vti_inf.html")[2].decode()
        self.assertIn('FPAuthorScriptUrl="_vti_bin/_vti_aut/author.dll"',
                      page)
        self.assertIn('FPVersion="15.', page)
        body = ("method=getDocsMetaInfo%3a12%2e0%2e0%2e0&url_list=["
                + self.emulator.base.rstrip("/").replace(":", "%3a")
                .replace("/", "%2f") + "%2fsites%2fdemo%2fShared+Documents"
                ";Shared+Documents%2fReport%2epdf;missing%2epdf]"
                "&listHiddenDocs=false&listLinkInfo=false")
        text = self.emulator.request("POST", AUTHOR, body)[2].decode()
        self.assertIn("<li>document_name=Shared Documents/Report.pdf", text)
        self.assertIn("<li>vti_canmaybeedit\n<li>BX|true\n", text)
        self.assertIn("<li>vti_listname\n<li>SR|&#123;%s&#125;\n"
                      % list_id(self.emulator).strip("{}"), text)
        self.assertIn("<p>failedUrls=\n<ul>\n<li>missing.pdf", text)
        unknown = self.emulator.request("POST", AUTHOR,
                                        "method=remove+documents")[2]
        self.assertIn(b"<li>status=", unknown)


class SoapAnswersTest(EmulatorTestCase):
    def setUp(self):
        self.list_id = list_id(self.emulator)

    def test_web_url_and_segments(self):
        _, root = self.emulator.soap(
            DOCS + "/_vti_bin/Webs.asmx", "WebUrlFromPageUrl",
            [("pageUrl", self.emulator.url(DOCS + "/Report.pdf"))])
        self.assertEqual(find(root, "Body/WebUrlFromPageUrlResponse/"
                                    "WebUrlFromPageUrlResult").text,
                         self.emulator.url(DEMO))
        self.assertRegex(self.list_id, r"^\{[0-9A-F-]{36}\}$")

    def test_get_list_fields_of_every_kind(self):
        status, root = self.emulator.soap(LISTS, "GetList",
                                          [("listName", self.list_id)])
        self.assertEqual(status, 200)
        fields = {f.get("StaticName"): f for f in find_all(root, "Field")}
        kinds = {f.get("Type") for f in fields.values()}
        for kind in ("Text", "Note", "Number", "Currency", "DateTime",
                     "Boolean", "Choice", "MultiChoice", "Lookup",
                     "LookupMulti", "User", "UserMulti", "URL",
                     "TaxonomyFieldType", "TaxonomyFieldTypeMulti"):
            self.assertIn(kind, kinds)
        self.assertEqual(fields["Progress"].get("Percentage"), "TRUE")
        self.assertEqual(fields["Budget"].get("LCID"), "1033")
        self.assertEqual(fields["Topic"].get("Required"), "TRUE")
        self.assertNotEqual(fields["Reviewers"].get("UserSelectionScope"),
                            "0")
        note = fields["RegionTaxHTField0"]
        self.assertEqual((note.get("Type"), note.get("Hidden"),
                          note.get("DisplayName")), ("Note", "TRUE",
                                                     "Region_0"))
        names = list(fields)
        self.assertLess(names.index("Region"),
                        names.index("RegionTaxHTField0"))
        properties = {find(p, "Name").text: find(p, "Value").text
                      for p in find_all(fields["Region"], "Property")}
        self.assertEqual(properties["TextField"], note.get("ID"))
        choices = [c.text for c in find_all(fields["Status"], "CHOICE")]
        self.assertEqual(choices, ["Draft", "Review", "Final"])

    def test_get_list_items_item_query(self):
        status, root = self.emulator.soap(LISTS, "GetListItems", [
            ("listName", self.list_id),
            ("query", '<Query><Where><Eq><FieldRef Name="FileLeafRef"/>'
                      '<Value Type="File">Old Notes.pdf</Value></Eq></Where>'
                      '</Query>'),
            ("queryOptions", "<QueryOptions><IncludeMandatoryColumns>FALSE"
                             "</IncludeMandatoryColumns><Folder>Shared "
                             "Documents/Archive</Folder></QueryOptions>"),
            ("viewFields", '<ViewFields><FieldRef Name="ContentType"/>'
                           '<FieldRef Name="ID"/><FieldRef Name="Topic"/>'
                           '</ViewFields>'),
            ("viewName", "")])
        data = find(root, "Body/GetListItemsResponse/GetListItemsResult/"
                          "listitems/data")
        rows = list(data)
        self.assertEqual(data.get("ItemCount"), "1")
        self.assertEqual(rows[0].tag, "{#RowsetSchema}row")
        self.assertEqual(rows[0].get("ows_Topic"), "History")
        self.assertRegex(rows[0].get("ows_FileRef"),
                         r"^\d+;#sites/demo/Shared Documents/Archive/")

    def test_get_list_items_scope_and_row_limit(self):
        def names(limit):
            _, root = self.emulator.soap(LISTS, "GetListItems", [
                ("listName", self.list_id),
                ("queryOptions", '<QueryOptions><ViewAttributes '
                                 'Scope="RecursiveAll"/></QueryOptions>'),
                ("rowLimit", limit),
                ("viewFields", '<ViewFields><FieldRef Name="ID"/>'
                               '<FieldRef Name="Title"/></ViewFields>')])
            data = find(root, "Body/GetListItemsResponse/GetListItemsResult/"
                              "listitems/data")
            return [r.get("ows_FileLeafRef").split(";#")[1] for r in data]
        everything = names("100")
        self.assertIn("Archive", everything)
        self.assertIn("Old Notes.pdf", everything)
        self.assertEqual(len(names("2")), 2)

    def test_group_membership_query(self):
        def people(where):
            _, root = self.emulator.soap(LISTS, "GetListItems", [
                ("listName", "UserInfo"),
                ("query", '<Query><OrderBy><FieldRef Name="ID"/></OrderBy>'
                          '<Where>%s</Where></Query>' % where),
                ("viewFields", '<ViewFields><FieldRef Name="ID"/><FieldRef '
                               'Name="Name"/><FieldRef Name="ContentType"/>'
                               '</ViewFields>')])
            return [r.get("ows_Name") for r in find_all(root, "row")]
        _, root = self.emulator.soap(DEMO + "/_vti_bin/People.asmx",
                                     "SearchPrincipals", [
                                         ("maxResults", "101"),
                                         ("principalType", "SharePointGroup"),
                                         ("searchText", "Demo Members")])
        group = find_all(root, "UserInfoID")[0].text
        member = '<Membership Type="SPGroup" ID="%s"><FieldRef Name="ID"/>' \
                 '</Membership>' % group
        person = '<Eq><FieldRef Name="ContentType"/><Value Type="Text">' \
                 'Person</Value></Eq>'
        search = ('<Or><BeginsWith><FieldRef Name="EMail"/><Value Type='
                  '"Text">bo</Value></BeginsWith><Or><BeginsWith><FieldRef '
                  'Name="Title"/><Value Type="Text">bo</Value></BeginsWith>'
                  '<Contains><FieldRef Name="Name"/><Value Type="Text">bo'
                  '</Value></Contains></Or></Or>')
        cases = [
            (member, ["TARNWICK\\alice", "TARNWICK\\bob", "TARNWICK\\staff"]),
            ("<And>%s%s</And>" % (person, member),
             ["TARNWICK\\alice", "TARNWICK\\bob"]),
            ("<And><And>%s%s</And>%s</And>" % (person, search, member),
             ["TARNWICK\\bob"]),
        ]
        for where, expected in cases:
            with self.subTest(where=where[:40]):
                self.assertEqual(people(where), expected)

    def test_update_list_items_results(self):
        batch = ('<Batch OnError="Return">'
                 '<Method ID="1" Cmd="Update"><Field Name="ID">1</Field>'
                 '<Field Name="Status">Final</Field>'
                 '<Field Name="Owner">2</Field></Method>'
                 '<Method ID="2" Cmd="Update"><Field Name="ID">999</Field>'
                 '</Method>'
                 '<Method ID="3" Cmd="Update"><Field Name="ID">1</Field>'
                 '</Method></Batch>')
        _, root = self.emulator.soap(LISTS, "UpdateListItems", [
            ("listName", self.list_id), ("updates", batch)])
        results = find_all(root, "Result")
        self.assertEqual([r.get("ID") for r in results],
                         ["1,Update", "2,Update", "3,Update"])
        self.assertEqual([find(r, "ErrorCode").text for r in results],
                         ["0x00000000", "0x81020016", "0x800704c7"])
        row = find(results[0], "row")
        self.assertEqual(row.get("ows_Status"), "Final")
        self.assertEqual(row.get("ows_Owner"), "2;#Bob Baker")

    def test_list_collection_and_content_types(self):
        _, root = self.emulator.soap(LISTS, "GetListCollection", [])
        lists = {l.get("ID"): l for l in find_all(root, "List")}
        docs = lists[self.list_id]
        self.assertEqual((docs.get("EnableVersioning"),
                          docs.get("EnableMinorVersion"),
                          docs.get("RequireCheckout")),
                         ("True", "True", "False"))
        _, root = self.emulator.soap(LISTS, "GetListContentTypes", [
            ("contentTypeId", "None"), ("listName", self.list_id)])
        first = find_all(root, "ContentType")[0]
        self.assertTrue(first.get("ID").startswith("0x0101"))
        _, root = self.emulator.soap(LISTS, "GetListContentType", [
            ("contentTypeId", first.get("ID")), ("listName", self.list_id)])
        names = [f.get("StaticName") for f in find_all(root, "Field")]
        self.assertIn("Topic", names)
        status, root = self.emulator.soap(LISTS, "GetList", [
            ("listName", "{00000000-0000-0000-0000-000000000000}")])
        self.assertEqual(status, 500)
        self.assertEqual(find_all(root, "errorcode")[0].text, "0x82000006")

    def test_versions_and_taxonomy(self):
        _, root = self.emulator.soap(DEMO + "/_vti_bin/Versions.asmx",
                                     "GetVersions",
                                     [("fileName", "Shared Documents/x.pdf")])
        self.assertIsNotNone(find(root, "Body/Fault"))
        _, root = self.emulator.soap(LISTS, "GetList",
                                     [("listName", self.list_id)])
        region = [f for f in find_all(root, "Field")
                  if f.get("StaticName") == "Region"][0]
        props = {find(p, "Name").text: find(p, "Value").text
                 for p in find_all(region, "Property")}
        service = DEMO + "/_vti_bin/taxonomyclientservice.asmx"
        _, root = self.emulator.soap(service, "GetChildTermsInTermSet", [
            ("lcid", "1033"), ("sspId", props["SspId"]),
            ("termSetId", props["TermSetId"])], namespace=TAXONOMY_NS)
        result = find(root, "Body/GetChildTermsInTermSetResponse/"
                            "GetChildTermsInTermSetResult").text
        terms = ElementTree.fromstring(result)
        labels = [t.find("LS/TL").get("a32") for t in terms]
        self.assertEqual(labels, ["Europe", "Americas", "Asia"])
        europe = terms[0]
        self.assertEqual(europe.find("TMS/TM").get("a69"), "true")
        _, root = self.emulator.soap(service, "GetChildTermsInTerm", [
            ("lcid", "1033"), ("sspId", props["SspId"]),
            ("termId", europe.get("a9")),
            ("termSetId", props["TermSetId"])], namespace=TAXONOMY_NS)
        children = ElementTree.fromstring(find(
            root, "Body/GetChildTermsInTermResponse/"
                  "GetChildTermsInTermResult").text)
        self.assertEqual([(t.find("LS/TL").get("a32"),
                           t.find("TMS/TM").get("a40")) for t in children],
                         [("France", "Europe"), ("Germany", "Europe")])


class CommandLineFaultTest(EmulatorTestCase):
    options = ("--fault", "op=GetVersions,status=503,times=1")

    def test_rule_fires_once(self):
        call = ("GetVersions", [("fileName", "Shared Documents/Report.pdf")])
        service = DEMO + "/_vti_bin/Versions.asmx"
        status, _, _ = self.emulator.request(
            "POST", service, b"",
            {"SOAPAction": '"http://schemas.microsoft.com/sharepoint/soap/'
                           'GetVersions"'})
        self.assertEqual(status, 503)
        self.assertEqual(self.emulator.soap(service, *call)[0], 200)


class FaultInjectionTest(EmulatorTestCase):
    def tearDown(self):
        self.emulator.control("DELETE", "faults")

    def test_broken_bodies(self):
        path = DOCS + "/Report.pdf"
        self.emulator.control("POST", "faults", {"path": path,
                                                 "close_after": 10})
        with self.assertRaises(http.client.IncompleteRead):
            self.emulator.request("GET", path)
        self.emulator.control("DELETE", "faults")
        self.emulator.control("POST", "faults", {"path": path,
                                                 "wrong_length": 100})
        with self.assertRaises(http.client.IncompleteRead):
            self.emulator.request("GET", path)
        self.emulator.control("DELETE", "faults")
        self.emulator.control("POST", "faults", {"op": "GetListCollection",
                                                 "malformed": True})
        with self.assertRaises(ElementTree.ParseError):
            self.emulator.soap(LISTS, "GetListCollection", [])

    def test_delay_and_status_from_control_endpoint(self):
        status, rules = self.emulator.control(
            "POST", "faults", {"method": "OPTIONS", "status": 404,
                               "delay": 0.3})
        self.assertEqual(status, 200)
        started = time.monotonic()
        self.assertEqual(self.emulator.request("OPTIONS", DOCS)[0], 404)
        self.assertGreaterEqual(time.monotonic() - started, 0.25)
        self.assertEqual(self.emulator.control("POST", "faults",
                                               {"bogus": 1})[0], 400)

    def test_request_log_records_the_wire(self):
        self.emulator.request("PUT", DOCS + "/Logged.pdf", b"%PDF-1.4 log",
                              {"X-Test": "yes"})
        # Records are written as requests finish, after the answer went
        # out, and an earlier slow request may be logged after this one:
        # wait (bounded) for the record and find it by its path.
        records = []
        deadline = time.monotonic() + 5
        while not records and time.monotonic() < deadline:
            records = [r for r in self.emulator.log_records()
                       if r["path"].endswith("/Logged.pdf")]
            if not records:
                time.sleep(0.05)
        self.assertTrue(records, "the PUT was never logged")
        record = records[-1]
        self.assertEqual((record["method"], record["status"],
                          record["body"]), ("PUT", 201, "%PDF-1.4 log"))
        self.assertIn(["X-Test", "yes"], record["headers"])
        self.assertEqual(record["path"], "/sites/demo/Shared%20Documents/"
                                         "Logged.pdf")


if __name__ == "__main__":
    unittest.main()
