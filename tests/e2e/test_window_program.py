"""varnex and its window program: the console program hands a windowed run
to lib/varnex/varnex-window beside its bin/, with the plug-in folder it
would use, and says so when that program is missing."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import require_programs


class WindowProgramTest(unittest.TestCase):
    def run_varnex(self, program, arguments, work):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TMPDIR=str(work))
        return subprocess.run([str(program), "--settings", str(work / "settings")] + arguments,
                              input=b"quit\n", capture_output=True, env=env, timeout=60)

    def test_windowed_runs_load_the_module_and_quit(self):
        # (what is asked, the options): --plugins left out, so the window
        # program takes the folder the console program hands it.
        varnex, plugins, _ = require_programs()
        cases = [
            ("--ui window", ["--ui", "window"]),
            ("a display and no --ui", []),
            ("--ui window and --plugins", ["--ui", "window", "--plugins", plugins]),
        ]
        for name, arguments in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                done = self.run_varnex(varnex, arguments, Path(work))
                out = done.stdout.decode(errors="replace")
                self.assertEqual(done.returncode, 0, out + done.stderr.decode(errors="replace"))
                self.assertIn("loaded " + os.path.join(plugins, "Tarnwick.vpi"), out)
                self.assertIn("bye", out)

    def test_a_missing_window_program_is_told_and_console_still_runs(self):
        varnex, plugins, _ = require_programs()
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            # A copy of the console program with no lib/varnex beside its bin/.
            (work / "bin").mkdir()
            alone = work / "bin" / "varnex"
            shutil.copy2(varnex, alone)
            # Both ask for windows: the program to run them is looked for.
            for name, arguments in [("--ui window", ["--ui", "window"]), ("a display and no --ui", [])]:
                with self.subTest(name):
                    done = self.run_varnex(alone, arguments + ["--plugins", plugins], work)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn("window program", done.stderr.decode(errors="replace"))
                    self.assertIn("--ui console", done.stderr.decode(errors="replace"))
            done = self.run_varnex(alone, ["--ui", "console", "--plugins", plugins], work)
            self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
            self.assertIn("bye", done.stdout.decode(errors="replace"))


if __name__ == "__main__":
    unittest.main()
