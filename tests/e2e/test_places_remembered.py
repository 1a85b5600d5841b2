"""The SharePoint place remembers the sites connected through "Add a place":
the site is listed under the place at once, in the same run, and in the next
run on the same settings folder, also when opening one of its files had
made it known before. Choosing the entry shows the site's page, not the
add-a-service dialog."""

import re
import unittest

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
ADD_A_SERVICE = 1045
SITE_PAGE = 1062
BROWSER = 1046


def site_entries(transcript, page):
    """The site entries of each listing of a file page, as lists of names."""
    listings = []
    current = None
    for line in transcript.lines:
        if line.startswith("file page "):
            current = [] if line == "file page %s:" % page else None
            if current is not None:
                listings.append(current)
            continue
        m = re.match(r"^  \d+ site (\S+) ", line)
        if current is not None and m:
            current.append(m.group(1))
        elif current is not None and not re.match(r"^  \d+ place ", line):
            current = None
    return listings


class PlacesRememberedTest(RoadTest):
    def add_a_place(self):
        return ["filepage open SharePoint", "set 1036 " + self.emulator.url(DEMO_DOCS), "click 1", "cancel"]

    # Each row: how the run starts, before the site is added: nothing, or a
    # file of the site opened by its address (as scripts/run does), which
    # makes the site known without the place.
    CASES = [
        ("new site", None, []),
        ("site known from an opened file", REPORT, ["click 1"]),
    ]

    def test_site_listed_after_add_a_place_in_the_run_and_the_next(self):
        for name, opened, first_steps in self.CASES:
            with self.subTest(name):
                self.reset()
                site = self.emulator.base.rstrip("/")
                url = self.emulator.url(opened) if opened else None
                script = first_steps + self.add_a_place() + [
                    "filepage open", "2", "cancel", "filepage saveas", "2", "cancel"]
                transcript = self.varnex.run(script, url=url)
                self.assertEqual(transcript.returncode, 0, transcript)
                # Listed once on each file page, right after the browser closed.
                self.assertEqual(site_entries(transcript, "File_Main_FilePageOpen")[-1], [site], transcript)
                self.assertEqual(site_entries(transcript, "File_Main_FilePageSaveAs"), [[site]], transcript)
                # Each entry shows the site's page; add-a-service came only once.
                self.assertEqual(transcript.dialogs()[-4:], [ADD_A_SERVICE, BROWSER, SITE_PAGE, SITE_PAGE],
                                 transcript)
                shown = transcript.dialogs()
                self.assertNotIn(ADD_A_SERVICE, shown[shown.index(BROWSER):], transcript)
                self.assertIn('1018 label "%s"' % site, transcript.dialog_block(SITE_PAGE), transcript)

                # The next run on the same settings lists it from the start.
                transcript = self.varnex.run(["filepage open", "2", "select 1076 0", "cancel"])
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertEqual(site_entries(transcript, "File_Main_FilePageOpen"), [[site]], transcript)
                self.assertEqual(transcript.dialogs(), [SITE_PAGE, BROWSER], transcript)
                self.assertIn('1045 label "%s%s/"' % (site, DEMO_DOCS), transcript.dialog_block(BROWSER))


if __name__ == "__main__":
    unittest.main()
