"""The main window's status line names the server of every document opened
from it, from the picture taken as it opens on, also for two documents
opened within the same second (whose recent-file entries share a name and
so only one stays); a document saved as a local file is a local file."""

import re
import unittest

from test_windows import PLAN, REPORT, WindowsTest


class WindowStatusTest(WindowsTest):
    def test_status_names_the_server_while_the_document_has_a_session(self):
        local = self.varnex.workdir / "local.pdf"
        folder = self.pictures("status-line")
        # Opened one right after the other, then the first saved as a local
        # file (the check-out kept: "no").
        script = ["click 1005", "open-url " + self.emulator.url(PLAN), "click 1",
                  "activate 1", "save-as " + str(local), "no", "docs"]
        transcript = self.run_windowed(REPORT, script, folder)
        self.assertEqual(transcript.returncode, 0, transcript)
        server = "Server: " + self.emulator.base.rstrip("/")
        states = [(event, state["tabs"][state["active"]].rstrip(" *"), state["status"])
                  for event, state in self.window_states(folder) if state["active"] >= 0]
        self.assertEqual([event for event, _, _ in states[:3]], ["opened", "opened", "saved"], states)
        for event, tab, status in states:
            expected = "Local file" if tab == "local.pdf" else server
            self.assertTrue(status.startswith(expected + " | "), (event, tab, status))
        self.assertTrue(re.match(r"^Local file \| No unsaved changes$", states[2][2]), states)


if __name__ == "__main__":
    unittest.main()
