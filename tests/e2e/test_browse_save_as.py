"""Browsing and Save As: the Open and Save As places, the add-a-service
dialog, the online file browser and the save into a library, through varnex
against the emulator with its request log."""

import re
import sqlite3
import time
import unittest
import urllib.parse

from harness import DEMO_DOCS, RoadTest, names

REPORT = DEMO_DOCS + "/Report.pdf"
PLAN = DEMO_DOCS + "/Quarterly Plan.pdf"
RECORDS = "/sites/demo/Records"
CONTRACTS = "/sites/demo/Contracts"
ODD_NAME = "100% Plan #2 R\u00e9sum\u00e9.pdf"


def rows(transcript, dialog_id=1046, occurrence=-1):
    """The list rows of the last (or given) showing of the browser."""
    blocks = []
    occurrence_index = 0
    while True:
        block = transcript.dialog_block(dialog_id, occurrence_index)
        if block is None:
            break
        blocks.append(block)
        occurrence_index += 1
    if not blocks:
        return None
    block = blocks[occurrence]
    found = []
    for line in block:
        # The name is the first of the row's cells; the date and size follow.
        m = re.match(r'^\d+ "((?:[^"\\]|\\.)*)"(?: "(?:[^"\\]|\\.)*")* image \d+', line)
        if m:
            found.append(m.group(1))
    return found


def last_block(transcript, dialog_id):
    index = 0
    while transcript.dialog_block(dialog_id, index + 1) is not None:
        index += 1
    return transcript.dialog_block(dialog_id, index)


def settings_values(varnex, section_path):
    """The values of one settings section of a varnex environment."""
    db_path = varnex.settings / "settings.db"
    if not db_path.exists():
        return {}
    with sqlite3.connect(db_path.as_uri() + "?mode=ro", uri=True) as db:
        sections = {row[0]: (row[1], row[2]) for row in db.execute("SELECT id, parent, name FROM sections")}
        for number in sections:
            parts, walk = [], number
            while walk in sections:
                parent, name = sections[walk]
                parts.insert(0, name)
                walk = parent
            if "\\".join(parts) == section_path:
                return {name: bytes(data).decode("utf-16-le") for name, data in db.execute(
                    "SELECT name, data FROM setting_values WHERE section = ?", (number,))}
    return {}


class BrowseTest(RoadTest):
    def settings_values(self, section_path):
        return settings_values(self.varnex, section_path)

    def put(self, server_path, body):
        status, _, _ = self.emulator.fetch("PUT", server_path, body=body)
        self.assertIn(status, (200, 201))

    def pdf_bytes(self):
        return self.emulator.fetch("GET", REPORT)[2]

    def add_site(self, address, more=()):
        """The first steps of a run that adds the site at `address` from the
        Open page."""
        return ["filepage open SharePoint", "set 1036 " + address, "click 1"] + list(more)

    def docs_url(self):
        return self.emulator.url(DEMO_DOCS)

    # -- the places ------------------------------------------------------

    def test_without_sites_only_add_a_place_and_save_as_needs_a_document(self):
        transcript = self.varnex.run(["ui", "filepage open", "", "filepage saveas", ""])
        self.assertIn("  1 place \"SharePoint\"", transcript.lines)
        self.assertFalse(any(re.match(r"^  \d+ site ", line) for line in transcript.lines), transcript)
        transcript = self.varnex.run(["run SharePoint>Open>Add a place", "cancel",
                                      "run \"SharePoint\">\"Save As\">\"Add a place\""], classic=True)
        self.assertIn("dialog 1045 \"Add\"", transcript.lines)
        self.assertIn("SharePoint>Open>Add a place", " ".join(transcript.lines))
        refused = transcript.lines + transcript.stderr.splitlines()
        self.assertIn('"SharePoint">"Save As">"Add a place" is disabled', refused, transcript)
        # The classic look draws its own heading band.
        self.assertIn('1085 label "Add a service"', transcript.dialog_block(1045))
        self.assertEqual(self.ops(), [])

    def test_address_without_scheme_gets_https_then_http_lands_in_the_browser(self):
        base = self.emulator.base.rstrip("/")
        bare = base[len("http://"):] + DEMO_DOCS.replace(" ", "%20")
        # TLS against the plain-http emulator: the certificate question, declined.
        transcript = self.varnex.run(self.add_site(bare) + ["no", "set 1036 " + self.docs_url(), "click 1",
                                                            "cancel"])
        self.assertEqual(transcript.returncode, 0, transcript)
        # The https:// attempt failed and brought the dialog back with it.
        self.assertIn('  1036 combo "https://%s" focused' % bare, transcript.lines, transcript)
        self.assertIn("1045 label \"%s%s/\"" % (base, DEMO_DOCS), transcript.dialog_block(1046) or [], transcript)
        self.assertEqual(rows(transcript), ["Archive", "Quarterly Plan.pdf", "R\u00e9sum\u00e9.pdf", "Report.pdf"])
        propfinds = [r for r in self.emulator.requests() if r.method == "PROPFIND"]
        self.assertTrue(propfinds)
        self.assertTrue(all(r.raw_path == "/sites/demo/Shared%20Documents" for r in propfinds), propfinds)
        remembered = self.settings_values("SharePoint\\LastEnterLocation")
        # Both within one second share one value name: the newest replaced it.
        self.assertEqual(remembered[max(remembered, key=int)], self.docs_url())
        self.assertEqual(list(self.settings_values("SharePoint\\Sites").values()), [base])

    def test_walk_filter_and_open_two(self):
        self.put(DEMO_DOCS + "/Notes.txt", b"plain text")
        script = self.add_site(self.docs_url(), [
            'dblclick 1037 "Archive"',
            "dblclick 1037 0",
            'dblclick 1037 "Notes.txt"', "ok",
            "select 1054 1",
            "select 1054 0",
            "select 1037 2 4",
            "click 1",
            "click 1", "click 1",
            "docs"])
        mark = self.emulator.mark()
        transcript = self.varnex.run(script)
        # The 1089 error box makes a scripted run end with a failure status.
        self.assertEqual(transcript.returncode, 1, transcript)
        all_rows = ["Archive", "Notes.txt", "Quarterly Plan.pdf", "R\u00e9sum\u00e9.pdf", "Report.pdf"]
        self.assertEqual(rows(transcript, occurrence=0), all_rows)
        self.assertEqual(rows(transcript, occurrence=1), ["..parent folder", "Old Notes.pdf"])
        self.assertEqual(rows(transcript, occurrence=2), all_rows)
        self.assertBox(transcript, "This file could not be opened as it is not a pdf file.", times=1)
        # PDF Files(*.pdf): folders stay, the text file goes; All Files brings it back.
        self.assertEqual(rows(transcript, occurrence=-3), ["Archive", "Quarterly Plan.pdf", "R\u00e9sum\u00e9.pdf",
                                                           "Report.pdf"])
        self.assertEqual(rows(transcript, occurrence=-2), all_rows)
        # Notes.txt has its own file-type image, Archive the folder image.
        block = transcript.dialog_block(1046)
        self.assertTrue(any(re.match(r'0 "Archive" "[^"]+" "" image 1 selected$', line) for line in block), block)
        self.assertTrue(any(re.match(r'1 "Notes.txt" "[^"]+" "10 bytes" image ([2-9])', line) for line in block),
                        block)
        log = self.emulator.requests_since(mark)
        listed = [r.raw_path for r in log if r.method == "PROPFIND"]
        self.assertIn("/sites/demo/Shared%20Documents/Archive", listed)
        self.assertEqual(listed[-1], "/sites/demo/Shared%20Documents")
        gets = [r.path for r in log if r.method == "GET" and r.path.endswith(".pdf")]
        self.assertEqual(gets, [PLAN, REPORT])
        self.assertTrue(any(line.endswith("Quarterly Plan.pdf") for line in transcript.lines))
        self.assertTrue(any(line.endswith("/Report.pdf") for line in transcript.lines), transcript)

    def test_odd_names_round_trip(self):
        self.put(DEMO_DOCS + "/" + ODD_NAME, self.pdf_bytes())
        transcript = self.varnex.run(self.add_site(self.docs_url(), [
            'dblclick 1037 "%s"' % ODD_NAME, "click 1", "docs"]))
        self.assertIn(ODD_NAME, rows(transcript, occurrence=0))
        gets = [r for r in self.emulator.requests() if r.method == "GET" and "Plan" in r.path]
        self.assertEqual([r.raw_path for r in gets],
                         [urllib.parse.quote(DEMO_DOCS + "/" + ODD_NAME)], transcript)

    def test_unlistable_folder_gives_1120(self):
        self.emulator.add_fault(path=DEMO_DOCS + "/Archive", method="PROPFIND", status=500)
        transcript = self.varnex.run(self.add_site(self.docs_url(), ['dblclick 1037 "Archive"', "ok"]))
        self.assertBox(transcript, "The status code is 500.", times=1)
        self.assertBox(transcript, "server error", times=1)
        self.assertNotIn("dialog 1046> ", transcript.text.split("The status code is 500.")[1])

    def test_remembered_addresses_keep_ten_newest(self):
        bogus = ["http://127.0.0.1:9/site%02d" % number for number in range(11)]
        with self.varnex.start() as live:
            live.send("filepage open SharePoint")
            for address in bogus:
                live.expect(r'^dialog 1045 "Add"')
                live.send("set 1036 " + address, "click 1")
                live.expect(r"\[error ok\]")
                live.send("ok")
                time.sleep(1.1)  # values are named by the second
            live.expect(r'^dialog 1045 "Add"')
            live.send("cancel", "filepage open SharePoint")
            live.expect(r'^dialog 1045 "Add"')
            live.send("cancel")
            transcript = live.finish()
        remembered = self.settings_values("SharePoint\\LastEnterLocation")
        self.assertEqual(sorted(remembered.values()), bogus[1:])
        self.assertEqual(remembered[max(remembered, key=int)], bogus[-1])
        last = last_block(transcript, 1045)
        self.assertIn('1036 combo "%s" focused' % bogus[-1], last, transcript)
        listed = [line for line in last if re.match(r'^\d+ "http', line)]
        self.assertEqual(listed, ['%d "%s"' % (i, a) for i, a in enumerate(bogus[1:])])
        # Entering a remembered address again moves it to the newest place.
        self.varnex.run(["filepage open SharePoint", "set 1036 " + bogus[3], "click 1", "ok", "cancel"])
        remembered = self.settings_values("SharePoint\\LastEnterLocation")
        self.assertEqual(len(remembered), 10)
        self.assertEqual(remembered[max(remembered, key=int)], bogus[3])

    def test_site_page_recent_folders_after_restart(self):
        transcript = self.varnex.run(self.add_site(self.docs_url(), ["cancel"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        time.sleep(1.1)
        self.varnex.run(["click 1"], url=self.emulator.url(RECORDS + "/Datasheet.pdf"))
        base = self.emulator.base.rstrip("/")
        transcript = self.varnex.run(["filepage open", "2", "select 1076 1", "cancel"])
        page = transcript.dialog_block(1062)
        self.assertIn('1018 label "%s"' % base, page)
        recent = [line for line in page if re.match(r'^\d+ "', line)]
        self.assertTrue(recent[0].startswith('0 "Records\\n%s%s/' % (base, RECORDS)), page)
        self.assertTrue(recent[1].startswith('1 "Shared Documents\\n%s%s/' % (base, DEMO_DOCS)), page)
        # No active document: no current folder.
        self.assertNotIn('1077 label "Current Folder"', page)
        self.assertIn("1045 label \"%s%s/\"" % (base, DEMO_DOCS), transcript.dialog_block(1046) or [], transcript)

    # -- Save As ---------------------------------------------------------

    def save_as_script(self, folder, name, after):
        return (["click 1005", "filepage saveas SharePoint", "set 1036 " + self.emulator.url(folder), "click 1",
                 "set 1072 " + name, "click 1"] + after)

    def test_save_as_new_name_into_library_with_required_column(self):
        mark = self.emulator.mark()
        # Contracts keeps a new file checked out until its first check-in.
        transcript = self.open_doc(REPORT, self.save_as_script(CONTRACTS, "report.PDF", [
            'dblclick 1016 "Contract Number(Required)"', "set 1017 DC-7", "click 1", "click 1",
            "yes", "click 1", "docs"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        saved = CONTRACTS + "/report.PDF.pdf"
        log = self.emulator.requests_since(mark)
        after_put = [r for r in log if r.method == "PUT"]
        self.assertEqual([r.path for r in after_put], [saved], log)
        tail = names(log[log.index(after_put[0]):])
        # Between the properties and the check-in the server is asked
        # whether it holds the new file checked out.
        self.assertEqual(tail[:7], ["PUT", "GetListItems", "UpdateListItems", "GET", "getDocsMetaInfo",
                                    "open service", "CheckInFile"], log)
        update = [r for r in log if r.name == "UpdateListItems"][0]
        self.assertIn("DC-7", update.body)
        checkin = [r for r in log if r.name == "CheckInFile"][0]
        self.assertIn("<CheckinType>0</CheckinType>", checkin.body)
        self.assertBox(transcript, "The document \u2018report.PDF.pdf\u2019 has been saved successfully.", times=1)
        self.assertEqual(self.server_item(saved)[0], 200)
        self.assertEqual(self.emulator.item_state(saved)[0], None)
        # Opening it uses the local file: no download of the saved copy.
        self.assertEqual([r for r in log if r.method == "GET" and r.path == saved], [])
        self.assertTrue(any(line.startswith("2 * ") and line.endswith("report.PDF.pdf") for line in transcript.lines),
                        transcript)

    def test_save_as_over_existing_asks_and_replaces(self):
        transcript = self.open_doc(REPORT, self.save_as_script(DEMO_DOCS, "Quarterly Plan", [
            "no", "click 1", "yes", "click 1", "no"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertBox(transcript, "The file \u2018Quarterly Plan.pdf\u2019 already exists.", times=2)
        log = self.emulator.requests()
        self.assertEqual([r.path for r in log if r.method == "PUT"], [PLAN])
        self.assertNotIn("CheckInFile", names(log))
        self.assertEqual(self.server_item(PLAN)[1], self.server_item(REPORT)[1])

    def test_save_as_over_file_checked_out_by_another(self):
        self.emulator.set_checkout(PLAN, "TARNWICK\\bob")
        transcript = self.open_doc(REPORT, self.save_as_script(DEMO_DOCS, "Quarterly Plan", ["yes"]))
        self.assertBox(transcript, "The document could not be saved as it is checked out by another user.", times=1)
        self.assertEqual([r for r in self.emulator.requests() if r.method == "PUT"], [])


if __name__ == "__main__":
    unittest.main()
