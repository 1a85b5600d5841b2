"""Behaviour profiles: each switch against the default answers, chosen at
start or through the control endpoint."""

import base64
import re
import sqlite3
import unittest
from urllib.parse import quote
from xml.etree import ElementTree

from spemu.services import locale_date
from tests.support import (DEMO, DOCS, Emulator, EmulatorTestCase, find,
                           find_all)

LISTS = DEMO + "/_vti_bin/Lists.asmx"
VERSIONS = DEMO + "/_vti_bin/Versions.asmx"
PEOPLE = DEMO + "/_vti_bin/People.asmx"
AUTHOR = DEMO + "/_vti_bin/_vti_aut/author.dll"
CONTRACTS = DEMO + "/Contracts"
OPEN_SERVICE = "method=open+service%3a12%2e0%2e0%2e0"
OLD_STAMP = "2020-01-02T03:04:05Z"
OLD_HTTP_DATE = "Thu, 02 Jan 2020 03:04:05 GMT"


def meta_info(emulator, relative):
    """getDocsMetaInfo of one document below the demo site, as text."""
    body = ("method=getDocsMetaInfo%3a12%2e0%2e0%2e0&url_list=[" +
            quote(relative, safe="") + "]&listHiddenDocs=false")
    return emulator.request("POST", AUTHOR, body)[2].decode()


def meta_value(text, key):
    found = re.search(r"<li>%s\n<li>\w\w\|([^\n]*)" % key, text)
    return found.group(1) if found else None


def fault_of(root):
    detail = find(root, "Body/Fault/detail")
    code = find(detail, "errorcode")
    return find(detail, "errorstring").text, \
        code.text if code is not None else None


def set_profiles(emulator, *names):
    status, answer = emulator.control("POST", "profile",
                                      {"profiles": list(names)})
    assert status == 200, answer
    return answer


class Document:
    """One document of the demo site, seen the ways a client sees it."""

    def __init__(self, emulator, path):
        self.emulator = emulator
        self.path = path
        self.url = emulator.url(path)

    def lists(self, operation, params):
        return self.emulator.soap(LISTS, operation, params)

    def check_out(self):
        return self.lists("CheckOutFile", [("pageUrl", self.url),
                                           ("checkoutToLocal", "false")])

    def check_in(self, kind="0"):
        return self.lists("CheckInFile", [("pageUrl", self.url),
                                          ("comment", ""),
                                          ("CheckinType", kind)])

    def undo(self):
        return self.lists("UndoCheckOut", [("pageUrl", self.url)])

    def update(self, field, value):
        library = self.path[len(DEMO) + 1:].split("/", 1)[0]
        library = "Documents" if library == "Shared Documents" else library
        return self.lists("UpdateListItems", [
            ("listName", library),
            ("updates", '<Batch OnError="Continue"><Method ID="1" '
                        'Cmd="Update"><Field Name="FileRef">%s</Field>'
                        '<Field Name="%s">%s</Field></Method></Batch>'
                        % (self.url, field, value))])

    def restore(self, label):
        return self.emulator.soap(VERSIONS, "RestoreVersion", [
            ("fileName", self.path[len(DEMO) + 1:]), ("fileVersion", label)])

    def versions(self):
        _, root = self.emulator.soap(VERSIONS, "GetVersions", [
            ("fileName", self.path[len(DEMO) + 1:])])
        return [r for r in find_all(root, "result")]

    def age(self):
        """Back-dates the file, so that a change that moves its time
        shows."""
        with sqlite3.connect(self.emulator.state + "/emulator.sqlite") as db:
            db.execute("UPDATE items SET modified=?, content_modified=NULL "
                       "WHERE path=?", (OLD_STAMP, self.path))

    def seen(self):
        """ETag, Last-Modified and size from GET, and the tag as PROPFIND,
        FrontPage and the list item give it."""
        _, headers, body = self.emulator.request("GET", self.path)
        _, _, found = self.emulator.request("PROPFIND", self.path,
                                            headers={"Depth": "0"})
        getetag = ElementTree.fromstring(found).find(
            ".//{DAV:}getetag").text
        vti_etag = meta_value(meta_info(self.emulator,
                                        self.path[len(DEMO) + 1:]),
                              "vti_etag")
        return {"etag": headers["ETag"], "modified": headers["Last-Modified"],
                "size": len(body), "getetag": getetag,
                "vti_etag": vti_etag.replace("&#123;", "{")
                .replace("&#125;", "}"),
                "hidden": self._hidden_version()}

    def _hidden_version(self):
        _, root = self.lists("GetListItems", [("listName", "Documents"),
                                              ("rowLimit", "500")])
        for row in find_all(root, "row"):
            if row.get("ows_FileRef", "").endswith(self.path.lstrip("/")):
                return row.get("ows_owshiddenversion")
        return None


class ProfileSelectionTest(EmulatorTestCase):
    def tearDown(self):
        set_profiles(self.emulator, "classic")

    def test_control_endpoint_switches_and_refuses_unknown_names(self):
        self.assertEqual(self.emulator.control("GET", "profile"),
                         (200, {"profiles": ["classic"], "idp": None}))
        cases = [
            (["locale-dates", "claims-names"], 200,
             ["claims-names", "locale-dates"]),
            ("escaped-backslash,classic", 200, ["escaped-backslash"]),
            ([], 200, ["classic"]),
            (["no-such-profile"], 400, None),
            ([7], 400, None),
        ]
        for profiles, status, expected in cases:
            with self.subTest(profiles=profiles):
                got, answer = self.emulator.control(
                    "POST", "profile", {"profiles": profiles})
                self.assertEqual(got, status, answer)
                if expected is not None:
                    self.assertEqual(answer["profiles"], expected)
        # A refused switch leaves the profiles as they were.
        self.assertEqual(self.emulator.control("GET", "profile")[1]
                         ["profiles"], ["classic"])
        self.assertEqual(self.emulator.control("POST", "profile", {})[0], 400)

    def test_option_takes_several_and_refuses_unknown_names(self):
        emulator = Emulator("--profile", "strict-restore,locale-dates",
                            "--profile", "weak-etags")
        try:
            self.assertEqual(emulator.control("GET", "profile")[1]
                             ["profiles"], ["strict-restore", "locale-dates",
                                            "weak-etags"])
        finally:
            emulator.stop()
        with self.assertRaises(RuntimeError) as refused:
            Emulator("--profile", "tags-follow-item,bogus")
        self.assertIn("unknown profile bogus", str(refused.exception))


class TagsFollowItemTest(EmulatorTestCase):
    """Every change of the item gives a new tag; the file's time and size
    move only with its bytes. Classic tags only some changes."""

    def setUp(self):
        self.doc = Document(self.emulator, DOCS + "/Report.pdf")
        self.emulator.control("POST", "checkout", {"path": self.doc.path,
                                                   "user": None})

    def tearDown(self):
        set_profiles(self.emulator, "classic")

    def steps(self):
        doc = self.doc
        # name, action, whether the bytes change, new tag in classic
        return [
            ("check-out", doc.check_out, False, False),
            ("property update", lambda: doc.update("Title", "Renamed"),
             False, False),
            ("discard check-out", doc.undo, False, False),
            ("check-in without upload",
             lambda: (doc.check_out(), doc.check_in("0")), False, True),
            ("upload", lambda: self.emulator.request("PUT", doc.path,
                                                     b"%PDF-1.4 longer body"),
             True, True),
            ("restore version", lambda: doc.restore("1.0"), True, True),
            ("another user's check-out", lambda: self.emulator.control(
                "POST", "checkout", {"path": doc.path,
                                     "user": "TARNWICK\\bob"}), False, False),
        ]

    def run_steps(self, following):
        for name, action, content, classic_tag in self.steps():
            with self.subTest(step=name, profile=following):
                self.doc.age()
                before = self.doc.seen()
                action()
                after = self.doc.seen()
                new_tag = following or classic_tag
                self.assertEqual(after["etag"] != before["etag"], new_tag)
                # Every form of the tag tells the same.
                self.assertEqual(after["getetag"], after["etag"])
                self.assertEqual(after["vti_etag"], after["etag"])
                self.assertEqual(after["etag"].rsplit(",", 1)[1],
                                 after["hidden"] + '"')
                if following:
                    self.assertEqual(after["modified"] != OLD_HTTP_DATE,
                                     content)
                    if not content:
                        self.assertEqual(after["size"], before["size"])

    def test_following_every_change(self):
        set_profiles(self.emulator, "tags-follow-item")
        self.run_steps(True)

    def test_classic_tags_only_some_changes(self):
        self.run_steps(False)

    def test_check_out_by_time_compares_the_file_time(self):
        set_profiles(self.emulator, "tags-follow-item")
        self.doc.age()
        self.doc.check_out()
        self.doc.update("Title", "Changed")
        self.doc.undo()
        modified = self.doc.seen()["modified"]
        self.assertEqual(modified, OLD_HTTP_DATE)
        status, root = self.doc.lists("CheckOutFile", [
            ("pageUrl", self.doc.url), ("checkoutToLocal", "false"),
            ("lastmodified", modified)])
        self.assertEqual(status, 200, ElementTree.tostring(root))


class ClaimsNamesTest(EmulatorTestCase):
    options = ("--profile", "claims-names")
    BOB = "i:0#.w|tarnwick\\bob"

    def tearDown(self):
        set_profiles(self.emulator, "claims-names")

    def test_server_names_people_as_claims(self):
        doc = Document(self.emulator, DOCS + "/Quarterly Plan.pdf")
        status, answer = self.emulator.control(
            "POST", "checkout", {"path": doc.path, "user": self.BOB})
        self.assertEqual((status, answer["user"]), (200, "TARNWICK\\bob"))
        text = meta_info(self.emulator, "Shared Documents/Quarterly Plan.pdf")
        self.assertEqual(meta_value(text, "vti_sourcecontrolcheckedoutby"),
                         self.BOB)
        self.assertEqual(meta_value(text, "vti_author"),
                         "i:0#.w|tarnwick\\alice")
        _, _, body = self.emulator.request("POST", AUTHOR, OPEN_SERVICE)
        self.assertEqual(meta_value(body.decode(), "vti_username"),
                         "i:0#.w|tarnwick\\alice")
        # The refusal names the owner the same way.
        status, root = doc.check_out()
        self.assertEqual(status, 500)
        self.assertIn("by " + self.BOB + ".", fault_of(root)[0])
        created_by = {r.get("createdBy") for r in doc.versions()}
        self.assertEqual(created_by, {"i:0#.w|tarnwick\\alice"})
        self.emulator.control("POST", "checkout", {"path": doc.path,
                                                   "user": None})
        # Classic names the same people plainly.
        set_profiles(self.emulator, "classic")
        self.assertEqual({r.get("createdBy") for r in doc.versions()},
                         {"TARNWICK\\alice"})

    def test_people_picker_and_user_list(self):
        _, root = self.emulator.soap(PEOPLE, "SearchPrincipals", [
            ("searchText", "b"), ("maxResults", "20"),
            ("principalType", "All")])
        accounts = {find(info, "DisplayName").text:
                    find(info, "AccountName").text
                    for info in find_all(root, "PrincipalInfo")}
        self.assertEqual(accounts["Bob Baker"], self.BOB)
        self.assertEqual(accounts["Demo Members"], "Demo Members")
        # Found by the claims login too.
        _, root = self.emulator.soap(PEOPLE, "SearchPrincipals", [
            ("searchText", self.BOB), ("maxResults", "5")])
        self.assertEqual([find(i, "AccountName").text
                          for i in find_all(root, "PrincipalInfo")],
                         [self.BOB])
        _, root = self.emulator.soap(LISTS, "GetListItems", [
            ("listName", "UserInfo")])
        names = {row.get("ows_Title"): row.get("ows_Name")
                 for row in find_all(root, "row")}
        self.assertEqual(names["Alice Archer"], "i:0#.w|tarnwick\\alice")

    def test_people_values_sent_back_in_claims_form(self):
        doc = Document(self.emulator, DOCS + "/Report.pdf")
        bob_id = self._principal_id("Bob Baker")
        cases = [
            # value sent, the person it names (None: a new forms user)
            ("-1;#" + self.BOB, bob_id),
            ("-1;#I:0#.W|TARNWICK\\BOB", bob_id),
            ("-1;#TARNWICK\\bob", bob_id),
            ("-1;#i:0#.f|membership|dana@example.test", None),
        ]
        for value, person in cases:
            with self.subTest(value=value):
                status, root = doc.update("Owner", value)
                self.assertEqual(find_all(root, "ErrorCode")[0].text,
                                 "0x00000000")
                stored = find_all(root, "row")[0].get("ows_Owner")
                if person is None:
                    self.assertEqual(stored.split(";#")[1], "dana")
                else:
                    self.assertEqual(stored, "%d;#Bob Baker" % person)
        # The forms user is one person, named as forms claims name them.
        _, root = self.emulator.soap(PEOPLE, "SearchPrincipals", [
            ("searchText", "dana"), ("maxResults", "5")])
        self.assertEqual([find(i, "AccountName").text
                          for i in find_all(root, "PrincipalInfo")],
                         ["i:0#.f|membership|dana@example.test"])

    def _principal_id(self, display):
        _, root = self.emulator.soap(LISTS, "GetListItems", [
            ("listName", "UserInfo")])
        for row in find_all(root, "row"):
            if row.get("ows_Title") == display:
                return int(row.get("ows_ID"))
        raise AssertionError("no principal " + display)


class StrictRestoreTest(EmulatorTestCase):
    """Restore in a library that requires check-out needs the caller's
    check-out; elsewhere, and in classic, it works as ever."""

    options = ("--profile", "strict-restore")

    def setUp(self):
        for path in (CONTRACTS + "/Contract B.pdf", DOCS + "/Report.pdf"):
            self.emulator.control("POST", "checkout", {"path": path,
                                                       "user": None})

    def tearDown(self):
        set_profiles(self.emulator, "strict-restore")

    def with_history(self, path):
        """A document with a version 1.0 below the current one."""
        doc = Document(self.emulator, path)
        doc.check_out()
        status, root = doc.check_in("1")
        self.assertEqual(status, 200, ElementTree.tostring(root))
        return doc

    def test_restore_needs_the_callers_check_out_where_required(self):
        contract = self.with_history(CONTRACTS + "/Contract B.pdf")
        report = self.with_history(DOCS + "/Report.pdf")
        cases = [
            # document, check-out owner, status, error code
            (contract, None, 500, "0x80070005"),
            (contract, "TARNWICK\\bob", 500, "0x81020036"),
            (contract, "TARNWICK\\alice", 200, None),
            (report, None, 200, None),
        ]
        for doc, owner, status, code in cases:
            with self.subTest(path=doc.path, owner=owner):
                self.emulator.control("POST", "checkout", {"path": doc.path,
                                                           "user": owner})
                got, root = doc.restore("1.0")
                self.assertEqual(got, status)
                if code is None:
                    self.assertIsNotNone(find(
                        root, "Body/RestoreVersionResponse"))
                    continue
                self.assertEqual(find(root, "Body/Fault/faultcode").text,
                                 "soap:Server")
                message, got_code = fault_of(root)
                self.assertEqual(got_code, code)
                if owner is None:
                    self.assertIn("is not checked out", message)
        self.emulator.control("POST", "checkout", {"path": contract.path,
                                                   "user": None})
        set_profiles(self.emulator, "classic")
        self.assertEqual(contract.restore("1.0")[0], 200)


class LocaleDatesTest(EmulatorTestCase):
    options = ("--profile", "locale-dates")

    def test_formatting(self):
        cases = [("2024-05-06T10:11:12Z", "5/6/2024 10:11 AM"),
                 ("2024-12-31T00:05:59Z", "12/31/2024 12:05 AM"),
                 ("2024-01-09T12:00:00Z", "1/9/2024 12:00 PM"),
                 ("2024-07-04T23:59:00Z", "7/4/2024 11:59 PM")]
        for iso, expected in cases:
            with self.subTest(iso=iso):
                self.assertEqual(locale_date(iso), expected)

    def test_version_dates_in_the_locale_form_and_raw_ones_in_iso(self):
        doc = Document(self.emulator, DOCS + "/Report.pdf")
        doc.check_out()
        doc.check_in("1")
        results = doc.versions()
        self.assertGreaterEqual(len(results), 2)
        for result in results:
            raw = result.get("createdRaw")
            self.assertRegex(raw, r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
            self.assertEqual(result.get("created"), locale_date(raw))
        set_profiles(self.emulator, "classic")
        result = doc.versions()[0]
        self.assertEqual(result.get("created"),
                         result.get("createdRaw").replace("T", " ")[:-1])


class LowercaseHeadersTest(EmulatorTestCase):
    options = ("--auth", "basic", "--profile", "lowercase-headers")
    AUTH = {"Authorization": "Basic " + base64.b64encode(
        b"alice:alice-demo-password").decode()}

    def tearDown(self):
        set_profiles(self.emulator, "lowercase-headers")

    def names(self, method, path, headers=None):
        status, answer, _ = self.emulator.request(method, path,
                                                  headers=headers)
        return status, list(answer.keys())

    def test_every_header_name_in_lower_case(self):
        cases = [
            ("GET", DOCS + "/Report.pdf", None, 401, {"www-authenticate"}),
            ("GET", DOCS + "/Report.pdf", self.AUTH, 200,
             {"etag", "last-modified", "content-length", "server", "date"}),
            ("PROPFIND", DOCS, dict(self.AUTH, Depth="0"), 207,
             {"content-type", "microsoftsharepointteamservices"}),
        ]
        for method, path, headers, status, expected in cases:
            with self.subTest(method=method, status=status):
                got, names = self.names(method, path, headers)
                self.assertEqual(got, status)
                self.assertEqual([n for n in names if n != n.lower()], [])
                self.assertLessEqual(expected, set(names))
        set_profiles(self.emulator, "classic")
        _, names = self.names("GET", DOCS + "/Report.pdf")
        self.assertIn("WWW-Authenticate", names)

    def test_forms_markers_in_lower_case(self):
        forms = Emulator("--auth", "forms", "--profile", "lowercase-headers")
        try:
            status, answer, _ = forms.request(
                "GET", DOCS + "/Report.pdf",
                headers={"X-FORMS_BASED_AUTH_ACCEPTED": "t"})
        finally:
            forms.stop()
        self.assertEqual(status, 403)
        self.assertLessEqual({"x-forms_based_auth_required",
                              "x-forms_based_auth_return_url"},
                             set(answer.keys()))


class EscapedBackslashTest(EmulatorTestCase):
    options = ("--profile", "escaped-backslash")
    PATH = DOCS + "/Quarterly Plan.pdf"

    def setUp(self):
        self.emulator.control("POST", "checkout", {"path": self.PATH,
                                                   "user": "TARNWICK\\bob"})

    def tearDown(self):
        self.emulator.control("POST", "checkout", {"path": self.PATH,
                                                   "user": None})
        set_profiles(self.emulator, "escaped-backslash")

    def test_backslashes_travel_as_character_references(self):
        cases = [
            # profiles, checked out by, user name
            (["escaped-backslash"], "TARNWICK&#92;bob", "TARNWICK&#92;alice"),
            (["escaped-backslash", "claims-names"],
             "i:0#.w|tarnwick&#92;bob", "i:0#.w|tarnwick&#92;alice"),
            (["classic"], "TARNWICK\\bob", "TARNWICK\\alice"),
        ]
        for profiles, owner, user in cases:
            with self.subTest(profiles=profiles):
                set_profiles(self.emulator, *profiles)
                text = meta_info(self.emulator,
                                 "Shared Documents/Quarterly Plan.pdf")
                self.assertEqual(
                    meta_value(text, "vti_sourcecontrolcheckedoutby"), owner)
                _, _, body = self.emulator.request("POST", AUTHOR,
                                                   OPEN_SERVICE)
                self.assertEqual(meta_value(body.decode(), "vti_username"),
                                 user)
        # Braces keep their references; no backslash is left raw.
        set_profiles(self.emulator, "escaped-backslash")
        body = ("method=getDocsMetaInfo%3a12%2e0%2e0%2e0&url_list=["
                "Shared+Documents]&listHiddenDocs=false")
        text = self.emulator.request("POST", AUTHOR, body)[2].decode()
        self.assertRegex(meta_value(text, "vti_listname"),
                         r"^&#123;[0-9A-F-]+&#125;$")
        self.assertNotIn("\\", meta_info(
            self.emulator, "Shared Documents/Quarterly Plan.pdf"))


class FrontEndTagsAndDatesTest(EmulatorTestCase):
    """weak-etags, etags-stripped and utc-by-default, switched at run
    time."""

    PATH = DOCS + "/Quarterly Plan.pdf"

    def tearDown(self):
        set_profiles(self.emulator, "classic")

    def test_tag_forms_on_file_answers(self):
        cases = [
            # profile, ETag form, status of a PUT naming the tag as given
            ("classic", r'^"\{[0-9A-F-]+\},\d+"$', 200),
            ("weak-etags", r'^W/"\{[0-9A-F-]+\},\d+"$', 412),
            ("etags-stripped", None, None),
        ]
        for profile, form, put_status in cases:
            with self.subTest(profile=profile):
                set_profiles(self.emulator, profile)
                for method in ("GET", "HEAD"):
                    _, headers, body = self.emulator.request(method,
                                                             self.PATH)
                    self.assertIsNotNone(headers["Last-Modified"])
                    if form is None:
                        self.assertIsNone(headers["ETag"])
                    else:
                        self.assertRegex(headers["ETag"], form)
                _, headers, body = self.emulator.request("GET", self.PATH)
                _, _, found = self.emulator.request("PROPFIND", self.PATH,
                                                    headers={"Depth": "0"})
                # The body's tag stays strong: front ends leave it alone.
                self.assertRegex(
                    found.decode(), r'<D:getetag>"\{[0-9A-F-]+\},\d+"<')
                if put_status is not None:
                    status, answer, _ = self.emulator.request(
                        "PUT", self.PATH, body,
                        {"If-Match": headers["ETag"]})
                    self.assertEqual(status, put_status)
                    strong = headers["ETag"][2:] if form.startswith("^W") \
                        else None
                    if strong:
                        self.assertEqual(self.emulator.request(
                            "PUT", self.PATH, body,
                            {"If-Match": strong})[0], 200)

    def test_utc_dates_unless_the_query_says_otherwise(self):
        cases = [
            # profile, DateInUtc sent, UTC form expected
            ("classic", None, False),
            ("utc-by-default", None, True),
            ("utc-by-default", "FALSE", False),
            ("classic", "TRUE", True),
        ]
        for profile, asked, utc in cases:
            with self.subTest(profile=profile, asked=asked):
                set_profiles(self.emulator, profile)
                options = "<QueryOptions>%s</QueryOptions>" % (
                    "<DateInUtc>%s</DateInUtc>" % asked if asked else "")
                _, root = self.emulator.soap(LISTS, "GetListItems", [
                    ("listName", "Documents"), ("queryOptions", options)])
                modified = find_all(root, "row")[0].get("ows_Modified")
                form = r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$" if utc \
                    else r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$"
                self.assertRegex(modified, form)


if __name__ == "__main__":
    unittest.main()
