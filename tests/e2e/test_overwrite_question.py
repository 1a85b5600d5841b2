"""The question asked when the server's copy changed while the user edited:
answered in windows as on the console, its dialog drawn as its template."""

import unittest

from harness import DEMO_DOCS
from test_windows import WindowsTest

REPORT = DEMO_DOCS + "/Report.pdf"
OVERWRITE_DIALOG = 1221
OVERWRITE = "click 1"
KEEP_BOTH = "click 1005"
DONT_SAVE = "click 2"
MINE = DEMO_DOCS + "/Report (alice's changes).pdf"


class WindowedOverwriteQuestionTest(WindowsTest):
    def test_each_button_in_windows_does_what_it_does_on_the_console(self):
        # button, the answers after it; the server's copy then holds ours,
        # and our version lies next to it
        cases = [(OVERWRITE, ["close", "no"], True, False),
                 # the document is then the new file, not checked out:
                 # closing asks nothing
                 (KEEP_BOTH, ["ok", "close"], False, True),
                 # the document stays changed: closing asks, No keeps the
                 # local copy
                 (DONT_SAVE, ["close", "no", "ok"], False, False)]
        for button, after, ours_on_server, mine_next_to_it in cases:
            with self.subTest(button=button):
                # Someone saves while the upload is on its way: the server
                # refuses it as changed and the question is asked.
                script = ["click 1005", "edit title Windowed", "save", button] + after
                outcomes = []
                for ui in ("console", "window"):
                    self.reset()
                    self.emulator.add_fault(path=REPORT, method="PUT", touch=True, times=1)
                    folder = self.pictures("overwrite-%s-%s" % (button.split()[1], ui))
                    transcript = self.open_doc(REPORT, script, ui=ui, extra_args=["--screenshots", str(folder)]
                                               if ui == "window" else [])
                    self.assertEqual(transcript.returncode, 0, transcript)
                    self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
                    if ui == "window":
                        self.assertDrawnAsTemplate(folder, OVERWRITE_DIALOG)
                    _, on_server = self.server_item(REPORT)
                    status, mine = self.server_item(MINE)
                    self.assertEqual(b"Windowed" in on_server, ours_on_server, transcript)
                    self.assertEqual(status == 200 and b"Windowed" in mine, mine_next_to_it, transcript)
                    # The same requests: a refused PUT is logged when its
                    # connection is done with, so its place may move.
                    outcomes.append((sorted(self.ops()), transcript.dialogs()))
                self.assertEqual(outcomes[0], outcomes[1])


if __name__ == "__main__":
    unittest.main()
