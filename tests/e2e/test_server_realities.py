"""What real SharePoint servers do: busy servers that ask to wait (429, 503),
lists past the list view threshold, two people editing one file, and the
version history."""

import base64
import re
import unittest

from harness import DEMO_DOCS, RoadTest, soap_parameter

REPORT = DEMO_DOCS + "/Report.pdf"
ARCHIVE_REPORT = "/sites/demo/Archive/Report 00001.pdf"
RECORDS_DATASHEET = "/sites/demo/Records/Datasheet.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
OPEN_ONLY = "click 1"
CHECK_OUT_AND_SAVE = "click 1"
BUSY_LINE = "Server busy, retrying in 1 s"
STAYED_BUSY = "is busy: it turned the request away 5 times in 15 s"
OVERWRITE_QUESTION = "Saving this document will overwrite the current version"
# The overwrite question's dialog and its buttons.
OVERWRITE_DIALOG = 1221
OVERWRITE = "click 1"
KEEP_BOTH = "click 1005"
DONT_SAVE = "click 2"


def statuses(requests):
    return [r.status for r in requests]


def assertScriptFits(test, transcript):
    said = transcript.lines + transcript.stderr.splitlines()
    test.assertFalse([line for line in said if line.startswith(("refused", "unknown command"))], transcript)


class BusyServerTest(RoadTest):
    # fault on the first request of its kind, which requests to look at
    ONCE_BUSY = [
        ("check-out", {"op": "CheckOutFile"}, lambda r: r.operation == "CheckOutFile"),
        ("download", {"path": REPORT, "method": "GET"}, lambda r: r.method == "GET" and r.path == REPORT),
        ("upload", {"path": REPORT, "method": "PUT"}, lambda r: r.method == "PUT" and r.path == REPORT),
    ]

    def test_a_429_with_retry_after_is_waited_out_once(self):
        for name, fault, chosen in self.ONCE_BUSY:
            with self.subTest(request=name):
                self.reset()
                self.emulator.add_fault(status=429, retry_after=1, times=1, **fault)
                transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Patient", "save",
                                                    "close", "no"])
                assertScriptFits(self, transcript)
                self.assertEqual(transcript.returncode, 0, transcript)
                sent = [r for r in self.emulator.requests() if chosen(r)]
                self.assertEqual(statuses(sent)[:2], [429, 200], transcript)
                # The very same request again: an upload from the first byte.
                self.assertEqual(sent[0].body, sent[1].body)
                self.assertEqual(sent[0].header("If-Match"), sent[1].header("If-Match"))
                self.assertIn(BUSY_LINE, transcript.text)
                _, body = self.server_item(REPORT)
                self.assertIn(b"Patient", body)

    def test_a_server_busy_five_times_ends_in_a_message_and_keeps_the_copy(self):
        _, before = self.server_item(REPORT)
        self.emulator.add_fault(path=REPORT, method="PUT", status=503)
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Kept", "save", "ok", "close", "ok"])
        assertScriptFits(self, transcript)
        self.assertEqual(statuses(self.file_requests("PUT", REPORT)), [503] * 5)
        self.assertBox(transcript, STAYED_BUSY, times=1)
        self.assertBox(transcript, "The status code is 503.", times=1)
        for seconds in (1, 2, 4, 8):
            self.assertIn("Server busy, retrying in %d s" % seconds, transcript.text)
        # Nothing lost: the server keeps its version, the edit a kept copy.
        _, after = self.server_item(REPORT)
        self.assertEqual(after, before)
        kept = [path for path in self.varnex.local_copies() if "/kept/" in "/" + path]
        self.assertEqual(len(kept), 1, self.varnex.local_copies())
        self.assertIn(b"Kept", (self.varnex.tmpdir / kept[0]).read_bytes())


class ListViewThresholdTest(RoadTest):
    emulator_args = ("--seed", "large")

    def test_open_properties_lookup_and_check_in_in_a_large_library(self):
        transcript = self.open_doc(ARCHIVE_REPORT, [
            CHECK_OUT_AND_OPEN,
            "run Prepare Doc Properties", 'dblclick 1016 "Customer"', 'select 1044 "Customer 11999"', "click 1",
            "click 1",
            "edit title Large", "save",
            "run Check In", "click 1", "ok"], timeout=180)
        assertScriptFits(self, transcript)
        requests = self.emulator.requests()
        self.assertEqual([r for r in requests if r.status >= 400], [], transcript)
        queries = [r for r in requests if r.operation == "GetListItems"]
        by_id = [q for q in queries if re.search(r'<Eq><FieldRef Name="ID"\s*/?>(</FieldRef>)?<Value Type="Counter">', q.body)]
        self.assertFalse([q for q in queries if "FileLeafRef" in q.body], "a file-name query in a large library")
        # The item by its id, then the 12,000 customers in pages of 2,000.
        pages = [q for q in queries if soap_parameter(q, "rowLimit")]
        self.assertEqual([int(soap_parameter(p, "rowLimit")) for p in pages], [2000] * 6)
        self.assertLessEqual(len(queries), 7, [q.body[:200] for q in queries])
        self.assertEqual(len(by_id), 1, [q.body[:600] for q in queries[:1]])
        update = [r for r in requests if r.operation == "UpdateListItems"][-1]
        self.assertIn("11999;#Customer 11999", update.body)
        self.assertIn(["CheckInFile"], [[r.operation] for r in requests if r.operation == "CheckInFile"])
        self.assertEqual(self.emulator.item_state(ARCHIVE_REPORT), (None, 1, 1))

    def test_a_lower_threshold_is_met_by_smaller_pages(self):
        # 150 projects over a threshold of 120: the single request is refused,
        # then pages of at most 120 rows go through.
        self.emulator._control("POST", "threshold", {"items": 120})
        transcript = self.open_doc(RECORDS_DATASHEET, [
            CHECK_OUT_AND_OPEN, "run Prepare Doc Properties", 'dblclick 1016 "Project"',
            'select 1044 "Project 142"', "click 1", "click 2"])
        assertScriptFits(self, transcript)
        queries = [r for r in self.emulator.requests() if r.operation == "GetListItems" and soap_parameter(r, "rowLimit")]
        limits = [(int(soap_parameter(q, "rowLimit")), q.status) for q in queries]
        self.assertEqual(limits[0], (150, 500))
        accepted = [limit for limit, status in limits if status == 200]
        self.assertEqual(sum(1 for _ in accepted), 2, limits)
        self.assertTrue(all(limit <= 120 for limit in accepted), limits)
        self.assertNoBox(transcript, "could not be completed")


class TwoEditorsTest(RoadTest):
    THEIRS = b"%PDF-1.4\n% Bob's version of the report\n" * 30

    def edit_after_bob(self, answer):
        """Alice opens the report without checking out, Bob saves his version,
        Alice edits and saves and answers the overwrite question."""
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(OPEN_ONLY, "docs")
            host.expect(r"^1 \* ")
            saved = self.emulator._control("POST", "save", {
                "path": REPORT, "user": "TARNWICK\\bob",
                "content": base64.b64encode(self.THEIRS).decode()})
            self.assertEqual(saved["version"], "1.1")
            host.send("edit title Alices", "save")
            host.expect(r'^  1 button "Check Out and Save"')
            host.send(CHECK_OUT_AND_SAVE)
            host.expect(OVERWRITE_QUESTION)
            host.send(answer)
            if answer == KEEP_BOTH:
                host.expect(r"Yours has been saved as")
                host.send("ok")
            host.send("docs")
            host.expect(r"^1 \* ")
            return host.finish()

    def test_overwrite_keep_theirs_or_keep_both(self):
        mine_name = DEMO_DOCS + "/Report (alice's changes).pdf"
        for answer in (OVERWRITE, DONT_SAVE, KEEP_BOTH):
            with self.subTest(answer=answer):
                self.reset()
                if answer == KEEP_BOTH:
                    # The first name is taken: the next number is used.
                    status, _, _ = self.emulator.fetch("PUT", mine_name, body=b"%PDF-1.4\n% an older copy\n")
                    self.assertIn(status, (200, 201))
                transcript = self.edit_after_bob(answer)
                assertScriptFits(self, transcript)
                self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
                self.assertIn('1001 label "' + OVERWRITE_QUESTION, transcript.lines_text())
                _, on_server = self.server_item(REPORT)
                if answer == OVERWRITE:
                    self.assertIn(b"Alices", on_server)
                else:
                    self.assertEqual(on_server, self.THEIRS)
                numbered = DEMO_DOCS + "/Report (alice's changes) 2.pdf"
                if answer == KEEP_BOTH:
                    status, mine = self.server_item(numbered)
                    self.assertEqual(status, 200)
                    self.assertIn(b"Alices", mine)
                    self.assertBox(transcript, "Both versions of Report.pdf are kept.", times=1)
                    # (The check-in question on close names the file too.)
                    self.assertBox(transcript, "Yours has been saved as " + self.emulator.base.rstrip("/") + numbered,
                                   times=1)
                    self.assertEqual([r.status for r in self.file_requests("PUT", REPORT)], [])
                else:
                    self.assertEqual(self.server_item(numbered)[0], 404)


class VersionHistoryTest(RoadTest):
    def check_in_three_times(self):
        script = [CHECK_OUT_AND_OPEN]
        for number in (1, 2, 3):
            script += ["edit title Edit%d" % number, "save", "run Check In", "set 1011 comment %d" % number,
                       "check 1012", "click 1", "ok"]
        return script

    def test_versions_listed_opened_read_only_and_restored(self):
        _, original = self.server_item(REPORT)
        script = self.check_in_three_times() + [
            "run Version History", 'select 1001 "1.0"', "click 1002", "docs",
            "edit title Changed", "save", "ok",
            "activate 1", "run Version History", 'select 1001 "1.0"', "click 1003", "yes", "ok", "docs"]
        transcript = self.open_doc(REPORT, script)
        assertScriptFits(self, transcript)
        for version in ("1.1", "1.2", "1.3"):
            self.assertBox(transcript, "The server now holds it as version %s." % version, times=1)
        block = transcript.dialog_block(1220)
        self.assertIsNotNone(block, transcript)
        text = "\n".join(block)
        for label in ("1.0", "1.1", "1.2", "1.3"):
            self.assertIn('"%s' % label, text)
        self.assertIn("(current)", text)
        for number in (1, 2, 3):
            self.assertIn('"comment %d"' % number, text)
        # The version opened read-only: downloaded from its own address, never
        # checked out or uploaded; its save is refused.
        requests = self.emulator.requests()
        history = [r for r in requests if "/_vti_history/" in r.path]
        self.assertEqual([(r.method, r.status) for r in history], [("GET", 200)], transcript)
        self.assertBox(transcript, "This is version 1.0 of the document, opened read-only.", times=1)
        for r in requests:
            if r.operation in ("CheckOutFile", "CheckInFile", "UndoCheckOut"):
                self.assertNotIn("_vti_history", soap_parameter(r, "pageUrl") or "")
        # Restored: 1.0's bytes are the current version, and the open copy
        # was read again from the server.
        restores = [r for r in requests if r.operation == "RestoreVersion"]
        self.assertEqual([soap_parameter(r, "fileVersion") for r in restores], ["1.0"])
        self.assertBox(transcript, "Version 1.0 has been restored as the current version.", times=1)
        _, now = self.server_item(REPORT)
        self.assertEqual(now, original)
        gets_after = [r for r in requests[requests.index(restores[0]):] if r.method == "GET" and r.path == REPORT]
        self.assertEqual(len(gets_after), 1)


if __name__ == "__main__":
    unittest.main()
