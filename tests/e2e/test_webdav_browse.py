"""Plain WebDAV servers as places: the add-a-service check finds no
SharePoint and remembers the site as a WebDAV place; the online browser
lists it, opens from it and saves into it (a PUT alone: no properties, no
list update, no check-in), also after a restart. Against Apache (locks) and
nginx (no locks); a SharePoint site (the emulator) costs no extra request."""

import sys
import tempfile
import unittest

from harness import ROOT, RoadTest, Varnex
from dav_servers import ApacheDav, NginxDav, start_server
from test_browse_save_as import rows, settings_values

sys.path.insert(0, str(ROOT / "emulator"))
from spemu.pdf import make_pdf  # noqa: E402

DOC = "/dav/Report.pdf"
SAVED_QUESTION = "has been saved successfully"
PROPERTIES_DIALOGS = (1021, 1009)  # properties, check-in


class WebDavPlaceTest(unittest.TestCase):
    server_kind = None

    def setUp(self):
        self.server = start_server(self.server_kind)
        self.addCleanup(self.server.remove)
        self.work = tempfile.TemporaryDirectory(prefix="tarnwick-dav-browse-")
        self.addCleanup(self.work.cleanup)
        self.varnex = Varnex(self.work.name)
        self.original = make_pdf("Report", ["On a WebDAV place"])
        self.server.put_file(DOC, self.original)
        sub = self.server.file("/dav/Sub")
        sub.mkdir()
        self.server._give_to_server(sub)

    def site(self):
        return "http://127.0.0.1:%d" % self.server.port

    def open_answer(self):
        """What the open from the browser is answered with: Apache offers a
        check-out (a lock), nginx has nothing to ask."""
        return ["click 1005"] if self.server.locks else []

    def add_site(self, more):
        return ["filepage open SharePoint", "set 1036 " + self.server.url("/dav/"), "click 1"] + more

    def browse_site_page(self, page):
        """The site's page, then its newest recent folder (/dav/)."""
        return ["filepage %s 2" % page, "select 1076 0"]

    def run_script(self, script):
        transcript = self.varnex.run(script)
        said = transcript.lines + transcript.stderr.splitlines()
        self.assertFalse([line for line in said if line.startswith(("refused", "unknown command"))], transcript)
        return transcript

    def since(self, mark):
        return self.server.requests()[mark:]

    def assertNoSharePointRequests(self, requests):
        self.assertEqual([r for r in requests if r.method == "POST" or "_vti" in r.path], [], requests)

    def test_add_browse_open_save_and_save_as(self):
        script = self.add_site(['dblclick 1037 "Report.pdf"'] + self.open_answer() + [
            "edit title Edited on a place", "save",
            "filepage saveas SharePoint", "set 1036 " + self.server.url("/dav/"), "click 1",
            "set 1072 Copy", "click 1", "no", "close"])
        transcript = self.run_script(script)
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(rows(transcript, occurrence=0), ["Sub", "Report.pdf"], transcript)
        self.assertEqual(settings_values(self.varnex, "SharePoint\\Sites\\" + self.site()).get("ServerKind"),
                         "WebDAV")
        log = self.server.requests()
        # The site check, once per add: no information page, no web services.
        self.assertEqual([(r.method, r.path) for r in log if r.method == "POST" or "_vti" in r.path],
                         [("GET", "/_vti_inf.html"), ("POST", "/dav/_vti_bin/Webs.asmx")] * 2, log)
        self.assertIn(("GET", DOC), [(r.method, r.path) for r in log])
        self.assertIn(b"Edited on a place", self.server.file(DOC).read_bytes())
        puts = [r for r in log if r.method == "PUT"]
        self.assertEqual([(p.path, p.status) for p in puts], [(DOC, 204), ("/dav/Copy.pdf", 201)], log)
        self.assertTrue(puts[0].if_match, puts[0])
        # A new name is only created: never over a file made meanwhile.
        self.assertEqual(puts[1].if_none_match, "*")
        self.assertEqual(puts[1].if_match, "")
        self.assertIn(b"Edited on a place", self.server.file("/dav/Copy.pdf").read_bytes())
        self.assertFalse(set(PROPERTIES_DIALOGS) & set(transcript.dialogs()), transcript)
        self.assertTrue(any(SAVED_QUESTION in box for box in transcript.box_texts()), transcript)

    def test_remembered_across_a_restart(self):
        transcript = self.run_script(self.add_site(["cancel"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        mark = len(self.server.requests())
        # A new process: from the site's page, open, then Save As a new name
        # and open what was saved.
        transcript = self.run_script(
            self.browse_site_page("open") + ['dblclick 1037 "Report.pdf"'] + self.open_answer() +
            self.browse_site_page("saveas") + ["set 1072 Second", "click 1", "yes"] + self.open_answer() +
            ["docs", "close", "close"])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertIn("  2 site %s \"%s\"" % (self.site(), self.site()), transcript.lines, transcript)
        requests = self.since(mark)
        self.assertNoSharePointRequests(requests)
        self.assertEqual([(r.path, r.status) for r in requests if r.method == "PUT"],
                         [("/dav/Second.pdf", 201)], requests)
        self.assertEqual(self.server.file("/dav/Second.pdf").read_bytes(), self.original)
        # Yes opened the saved copy from the local file: no download of it.
        self.assertNotIn(("GET", "/dav/Second.pdf"), [(r.method, r.path) for r in requests])
        self.assertTrue(any(line.endswith("Second.pdf") for line in transcript.lines), transcript)

    def test_save_as_over_an_existing_file_asks_first(self):
        self.server.put_file("/dav/Other.pdf", b"%PDF-1.4 theirs\n")
        transcript = self.run_script(self.add_site(['dblclick 1037 "Report.pdf"'] + self.open_answer() + [
            "filepage saveas 2", "select 1076 0", "set 1072 Other", "click 1", "no", "click 1", "yes", "no",
            "close"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(sum("\u2018Other.pdf\u2019 already exists" in box for box in transcript.box_texts()), 2,
                         transcript)
        puts = [r for r in self.server.requests() if r.method == "PUT"]
        self.assertEqual([p.path for p in puts], ["/dav/Other.pdf"], puts)
        self.assertEqual(puts[0].if_none_match, "")
        self.assertEqual(self.server.file("/dav/Other.pdf").read_bytes(), self.original)


class ApachePlaceTest(WebDavPlaceTest):
    server_kind = ApacheDav

    def test_save_as_over_a_file_locked_by_another(self):
        from test_webdav import BOB_LOCK, curl
        self.server.put_file("/dav/Other.pdf", b"%PDF-1.4 theirs\n")
        curl("-X", "LOCK", "-H", "Content-Type: text/xml", "--data-binary", BOB_LOCK,
             self.server.url("/dav/Other.pdf"))
        transcript = self.run_script(self.add_site(['dblclick 1037 "Report.pdf"', "click 1005",
                                                    "filepage saveas 2", "select 1076 0", "set 1072 Other",
                                                    "click 1", "yes", "ok", "close"]))
        self.assertTrue(any("checked out by another user" in box for box in transcript.box_texts()), transcript)
        self.assertEqual([r for r in self.server.requests() if r.method == "PUT"], [])


class NginxPlaceTest(WebDavPlaceTest):
    server_kind = NginxDav


class SharePointSiteTest(RoadTest):
    def test_site_check_costs_a_sharepoint_site_nothing(self):
        url = self.emulator.url("/sites/demo/Shared Documents").replace(" ", "%20")
        transcript = self.varnex.run(["filepage open SharePoint", "set 1036 " + url, "click 1", "cancel"])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual({r.method for r in self.emulator.requests()}, {"PROPFIND"})
        site = self.emulator.base.rstrip("/")
        self.assertNotIn("ServerKind", settings_values(self.varnex, "SharePoint\\Sites\\" + site))


del WebDavPlaceTest

if __name__ == "__main__":
    unittest.main()
