"""varnex as `cmake --install` puts it on a machine: the files and where
they go, and the staged program run from there with nothing of the build
tree, its module found beside it, against the staged demo server: a
document opened by its address alone, local files, a start from the
desktop, and xdg-open through the desktop entry."""

import os
import re
import shutil
import signal
import tempfile
import unittest
from pathlib import Path

from staging import (BUILD, MODULE, REPORT, ROOT, Live, clean_environment, configured, is_elf, make_pdf,
                     open_by_address, png_size, run, stage, start_demo_server)

ICON_SIZES = (16, 32, 48, 64, 128, 256)


class StagedTest(unittest.TestCase):
    """The build folder installed into a staging folder: varnex, and the
    demo server's component beside it."""

    @classmethod
    def setUpClass(cls):
        if not configured():
            raise unittest.SkipTest("no configured build folder at %s (set TARNWICK_INSTALL_BUILD)" % BUILD)
        cls.work = Path(tempfile.mkdtemp(prefix="tarnwick-install-"))
        cls.stage = cls.work / "root"
        cls.files = stage(cls.stage)
        cls.demo_files = stage(cls.work / "demo-root", "demo_server")
        stage(cls.stage, "demo_server")
        cls.usr = cls.stage / "usr"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)


class InstalledFilesTest(StagedTest):
    def test_installs_the_program_its_module_and_desktop_files_only(self):
        required = ["usr/bin/varnex", MODULE, "usr/share/applications/varnex.desktop",
                    "usr/share/icons/hicolor/scalable/apps/varnex.svg", "usr/share/man/man1/varnex.1.gz",
                    "usr/share/doc/varnex/copyright", "usr/share/doc/varnex/changelog.gz"]
        required += ["usr/share/icons/hicolor/%dx%d/apps/varnex.png" % (n, n) for n in ICON_SIZES]
        if (BUILD / "lib/varnex/varnex-window").exists():
            required.append("usr/lib/varnex/varnex-window")
        for path in required:
            self.assertIn(path, self.files)
        allowed = re.compile(r"usr/bin/varnex$|usr/lib/varnex/|usr/share/(applications|icons/hicolor|man/man1"
                             r"|doc/varnex)/")
        for path in self.files:
            with self.subTest(path=path):
                self.assertRegex(path, allowed)
                self.assertNotRegex(path.lower(), r"test|bench|fuzz|gtest|gmock|emulator|spemu|demo|\.a$|\.h$")

    def test_demo_server_comes_only_when_asked_for(self):
        for path in ["usr/bin/varnex-demo-server", "usr/share/varnex-demo-server/serve",
                     "usr/share/varnex-demo-server/spemu/cli.py", "usr/share/man/man1/varnex-demo-server.1.gz",
                     "usr/share/doc/varnex-demo-server/copyright"]:
            self.assertIn(path, self.demo_files)
            self.assertNotIn(path, self.files)
        for path in self.demo_files:
            with self.subTest(path=path):
                self.assertNotRegex(path, r"__pycache__|\.pyc$|/tests?/|testrealm|varnex\.1|/varnex/")

    def test_icons_are_drawn_at_the_size_of_their_folder(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = self.usr / ("share/icons/hicolor/%dx%d/apps/varnex.png" % (size, size))
                self.assertEqual(png_size(icon), (size, size))

    def test_programs_load_their_libraries_from_beside_them(self):
        elves = [p for p in (self.usr / "bin/varnex", *sorted((self.usr / "lib/varnex").rglob("*")))
                 if p.is_file() and is_elf(p)]
        self.assertGreaterEqual(len(elves), 2)
        environment = clean_environment(self.work / "ldd")
        for path in elves:
            with self.subTest(path=str(path.relative_to(self.stage))):
                dynamic = run(["readelf", "-d", str(path)], text=True).stdout
                self.assertNotIn(str(BUILD), dynamic)
                self.assertNotIn(str(ROOT), dynamic)
                found = run(["ldd", str(path)], text=True, env=environment)
                self.assertEqual(found.returncode, 0, found.stderr)
                self.assertNotIn("not found", found.stdout)
                for name, resolved in re.findall(r"^\s*(\S+) => (\S+)", found.stdout, re.M):
                    if name.startswith("libvx"):
                        self.assertTrue(os.path.realpath(resolved).startswith(str(self.usr / "lib/varnex") + "/"),
                                        resolved)

    def test_desktop_entry_is_valid_and_takes_pdf_files_and_web_addresses(self):
        entry = self.usr / "share/applications/varnex.desktop"
        checked = run(["desktop-file-validate", str(entry)], text=True)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        fields = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
        self.assertEqual(fields["Icon"], "varnex")
        self.assertEqual(fields["Exec"].split(), ["varnex", "--no-input", "%u"])
        self.assertEqual(set(fields["MimeType"].strip(";").split(";")),
                         {"application/pdf", "x-scheme-handler/http", "x-scheme-handler/https"})

    def test_manual_pages_read_without_warnings(self):
        for page, sections in [("varnex.1.gz", ["OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES"]),
                               ("varnex-demo-server.1.gz", ["OPTIONS", "EXAMPLES"])]:
            with self.subTest(page=page):
                path = self.usr / "share/man/man1" / page
                environment = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
                shown = run(["man", "--warnings", "-E", "UTF-8", "-l", str(path)], text=True, env=environment)
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                for section in sections:
                    self.assertRegex(shown.stdout, r"(?m)^%s$" % section)


class StagedRunTest(StagedTest):
    """The staged varnex against the staged demo server."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.home = cls.work / "home"
        cls.environment = clean_environment(cls.home)
        try:
            cls.server, cls.base = start_demo_server(cls.usr / "bin/varnex-demo-server", cls.work / "state",
                                                     cls.environment, cls.work)
        except AssertionError:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.server.end()
        super().tearDownClass()

    def setUp(self):
        self.settings = Path(tempfile.mkdtemp(prefix="settings-", dir=self.home))
        self.address = self.base + REPORT

    def loaded_line(self):
        return ": loaded %s\n" % (self.stage / MODULE)

    def test_version(self):
        finished = run([str(self.usr / "bin/varnex"), "--version"], text=True, env=self.environment)
        self.assertEqual(finished.returncode, 0, finished.stderr)
        self.assertRegex(finished.stdout, r"^varnex \d+\.\d+")

    def test_opens_a_sharepoint_document_by_its_address(self):
        for args in ([self.address], ["--ViewSPDoc", self.address]):
            with self.subTest(args=args[0]):
                finished = open_by_address(self.usr / "bin/varnex", self.settings, self.address,
                                           self.environment, self.home, args)
                self.assertEqual(finished.returncode, 0, finished.stdout + finished.stderr)
                self.assertIn(self.loaded_line(), finished.stdout)
                self.assertIn("dialog 1008 ", finished.stdout)
                self.assertRegex(finished.stdout, r"(?m)^1 \* .*/Report\.pdf$")

    def test_opens_local_files_named_alone(self):
        folder = self.home / "My Documents"
        folder.mkdir(exist_ok=True)
        first, second = folder / "First Draft.pdf", folder / "Second.pdf"
        first.write_bytes(make_pdf("First"))
        second.write_bytes(make_pdf("Second"))
        address = "file://" + str(first).replace(" ", "%20")
        for args in ([str(first)], [address], [address, str(second)]):
            with self.subTest(args=args):
                command = [str(self.usr / "bin/varnex"), "--settings", str(self.settings), "--ui", "console"]
                finished = run(command + args, input="docs\nquit\n", text=True, env=self.environment,
                               cwd=str(self.home))
                self.assertEqual(finished.returncode, 0, finished.stdout + finished.stderr)
                self.assertIn(self.loaded_line(), finished.stdout)
                self.assertIn("opened %s\n" % first, finished.stdout)
                self.assertEqual("opened %s\n" % second in finished.stdout, len(args) == 2)

    def window_environment(self, home):
        environment = clean_environment(home)
        # A display for xdg-open; the windows themselves are drawn offscreen.
        environment.update(DISPLAY=":97", QT_QPA_PLATFORM="offscreen",
                           PATH=str(self.usr / "bin") + ":/usr/bin:/bin")
        return environment

    def test_started_by_a_desktop_it_waits_for_its_windows(self):
        # Standard input is /dev/null, as from a desktop: without --no-input
        # the run would end at once, at the check-out prompt.
        home = Path(tempfile.mkdtemp(prefix="desktop-", dir=self.home))
        command = [str(self.usr / "bin/varnex"), "--settings", str(self.settings), "--no-input", self.address]
        started = Live(command, self.window_environment(home), home)
        try:
            started.expect(r"^dialog 1008 ")
            self.assertIsNone(started.process.poll(), started.text())
        finally:
            status = started.end(signal.SIGTERM)
        self.assertEqual(status, 128 + signal.SIGTERM, started.text())

    def test_xdg_open_hands_documents_to_varnex(self):
        document = self.home / "Handed Over.pdf"
        document.write_bytes(make_pdf("Handed over"))
        cases = [("x-scheme-handler/http", self.address, r"^dialog 1008 "),
                 ("application/pdf", str(document), r"^opened %s$" % re.escape(str(document)))]
        for kind, target, expected in cases:
            with self.subTest(kind=kind):
                home = Path(tempfile.mkdtemp(prefix="xdg-", dir=self.home))
                environment = self.window_environment(home)
                config = home / "config"
                config.mkdir()
                # What `xdg-mime default varnex.desktop KIND` writes.
                (config / "mimeapps.list").write_text("[Default Applications]\n%s=varnex.desktop\n" % kind)
                environment.update(XDG_CONFIG_HOME=str(config), XDG_DATA_HOME=str(home / "data"),
                                   XDG_DATA_DIRS=str(self.usr / "share"))
                started = Live(["xdg-open", target], environment, home)
                try:
                    started.expect(expected)
                    self.assertIn(self.loaded_line(), started.text())
                finally:
                    started.end(signal.SIGTERM)


if __name__ == "__main__":
    unittest.main()
