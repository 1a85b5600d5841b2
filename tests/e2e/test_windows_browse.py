"""The browser road with windows: the Open page's site entry drawn as a page
inside varnex's main window (not a window of its own), driven by the
transcript, its recent folder opening the online browser, a document picked
there and opened; requests as in the console run."""

import json
import re
import time
import unittest

from test_browse_save_as import DEMO_DOCS, RECORDS, REPORT
from test_windows import WindowsTest

SITE_PAGE = 1062
BROWSER = 1046


def without_port(lines):
    """Lines with the server's address made alike: each run has its own port."""
    return [re.sub(r"127\.0\.0\.1:\d+", "SERVER", line) for line in lines]


class WindowBrowseTest(WindowsTest):
    def prepare_site(self):
        """A site added from the Open page, and a document of it opened once,
        so its site page has recent folders."""
        add = ["filepage open SharePoint", "set 1036 " + self.emulator.url(DEMO_DOCS), "click 1", "cancel"]
        self.assertEqual(self.varnex.run(add).returncode, 0)
        time.sleep(1.1)  # the recent folders are ordered by the second they were used in
        self.varnex.run(["click 1"], url=self.emulator.url(RECORDS + "/Datasheet.pdf"))

    def test_site_page_in_the_main_window_opens_a_document_through_the_browser(self):
        script = ["filepage open", "2", "select 1076 1", 'dblclick 1037 "Report.pdf"', "click 1", "docs"]
        self.prepare_site()
        mark = self.emulator.mark()
        console = self.varnex.run(script, ui="console")
        console_ops = [(r.operation or r.method, r.path) for r in self.emulator.requests()[mark:]]
        console_page = without_port(console.dialog_block(SITE_PAGE))

        self.reset()
        self.prepare_site()
        mark = self.emulator.mark()
        folder = self.pictures("browse-site-page")
        transcript = self.varnex.run(script, ui="window", extra_args=["--screenshots", str(folder)])
        self.assertEqual(transcript.returncode, console.returncode, transcript)
        self.assertEqual(transcript.dialogs(), console.dialogs())
        self.assertEqual(transcript.dialogs()[:2], [SITE_PAGE, BROWSER], transcript)
        self.assertEqual(without_port(transcript.dialog_block(SITE_PAGE)), console_page)
        self.assertEqual([(r.operation or r.method, r.path) for r in self.emulator.requests()[mark:]], console_ops)
        self.assertIn(("GET", REPORT), console_ops)
        self.assertRegex(transcript.lines_text(), r"(?m)^1 \* .*/Report\.pdf$")

        # The page is drawn inside the main window at its template's places;
        # the browser is a window of its own.
        page = json.loads((folder / ("%d.json" % SITE_PAGE)).read_text(encoding="utf-8"))
        self.assertFalse(page["window"], page)
        self.assertDrawnAsTemplate(folder, SITE_PAGE)
        browser = json.loads((folder / ("%d.json" % BROWSER)).read_text(encoding="utf-8"))
        self.assertTrue(browser["window"], browser)
        # Opening the document closed the file page: the window shows the document again.
        opened = self.window_states(folder, "opened")
        self.assertEqual(len(opened), 1, transcript)
        self.assertFalse(opened[0][1]["filePage"], opened[0][1])
        self.assertGreater(opened[0][1]["ink"], 100)

    def test_leaving_the_site_page_for_a_command(self):
        self.prepare_site()
        folder = self.pictures("browse-site-page-left")
        transcript = self.varnex.run(["filepage open", "2", "cancel", "docs", "filepage close", "docs"],
                                     ui="window", extra_args=["--screenshots", str(folder)])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertIn("left the page", transcript.lines)
        self.assertEqual(transcript.lines.count("no documents"), 2, transcript)
        self.assertFalse(json.loads((folder / ("%d.json" % SITE_PAGE)).read_text(encoding="utf-8"))["window"])


if __name__ == "__main__":
    unittest.main()
