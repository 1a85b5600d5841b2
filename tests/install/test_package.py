"""The Debian packages scripts/package makes: they hold what the install
rules put on a machine, their Depends name the package of every library
the programs link, lintian finds nothing wrong, apt accepts them, and (as
root) varnex installed with dpkg into a throw-away root opens a document
from the demo server installed beside it."""

import os
import re
import shutil
import tempfile
import unittest
from pathlib import Path

from staging import (BUILD, MODULE, REPORT, ROOT, clean_environment, configured, is_elf, open_by_address, run,
                     stage, start_demo_server)


def control_field(package, name):
    return run(["dpkg-deb", "--field", str(package), name], text=True).stdout.strip()


def package_names(relations):
    """The package names of a Depends text, alternatives included."""
    return {re.split(r"[\s(:]", alternative.strip())[0]
            for relation in relations.split(",") for alternative in relation.split("|") if alternative.strip()}


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not configured():
            raise unittest.SkipTest("no configured build folder at %s (set TARNWICK_INSTALL_BUILD)" % BUILD)
        cls.work = Path(tempfile.mkdtemp(prefix="tarnwick-package-"))
        made = run([str(ROOT / "scripts/package"), "--no-build", "--output", str(cls.work / "out")],
                   text=True, env=dict(os.environ, TARNWICK_BUILD_DIR=str(BUILD)), timeout=300)
        if made.returncode != 0:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise AssertionError("scripts/package failed:\n" + made.stdout + made.stderr)
        cls.packages = {}
        for line in made.stdout.split():
            name = Path(line).name.split("_")[0]
            cls.packages[name] = Path(line)
        cls.architecture = run(["dpkg", "--print-architecture"], text=True).stdout.strip()
        cls.version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$",
                                (BUILD / "CMakeCache.txt").read_text(), re.M).group(1)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def unpacked(self, name):
        folder = self.work / ("unpacked-" + name)
        if not folder.exists():
            finished = run(["dpkg-deb", "-x", str(self.packages[name]), str(folder)], text=True)
            self.assertEqual(finished.returncode, 0, finished.stderr)
        return folder

    def test_makes_the_two_packages_by_their_debian_names(self):
        self.assertEqual(sorted(p.name for p in self.packages.values()),
                         sorted(["varnex_%s_%s.deb" % (self.version, self.architecture),
                                 "varnex-demo-server_%s_all.deb" % self.version]))
        for name, architecture in [("varnex", self.architecture), ("varnex-demo-server", "all")]:
            with self.subTest(package=name):
                package = self.packages[name]
                self.assertEqual(control_field(package, "Package"), name)
                self.assertEqual(control_field(package, "Version"), self.version)
                self.assertEqual(control_field(package, "Architecture"), architecture)
                self.assertTrue(control_field(package, "Maintainer"))
                description = control_field(package, "Description").splitlines()
                self.assertGreater(len(description), 2, description)

    def test_packages_hold_what_the_install_rules_put(self):
        for name, component in [("varnex", None), ("varnex-demo-server", "demo_server")]:
            with self.subTest(package=name):
                listing = run(["dpkg-deb", "--contents", str(self.packages[name])], text=True).stdout
                listed = sorted(line.split()[-1][2:] for line in listing.splitlines() if not line.startswith("d"))
                staged = stage(self.work / ("stage-" + name), component)
                self.assertEqual(listed, staged)

    def test_depends_name_the_package_of_every_library_linked(self):
        depends = package_names(control_field(self.packages["varnex"], "Depends"))
        root = self.unpacked("varnex")
        elves = [p for p in root.rglob("*") if p.is_file() and not p.is_symlink() and is_elf(p)]
        self.assertGreaterEqual(len(elves), 2)
        environment = clean_environment(self.work / "ldd")
        owners = {}
        for path in elves:
            # What the program names itself, where the loader finds it.
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(\S+)\]",
                                run(["readelf", "-d", str(path)], text=True).stdout)
            listing = run(["ldd", str(path)], text=True, env=environment).stdout
            found = dict(re.findall(r"^\s*(\S+) => (/\S+)", listing, re.M))
            # The loader is listed by its path alone.
            found.update((Path(loader).name, loader) for loader in re.findall(r"^\s*(/\S+) \(", listing, re.M))
            for name in needed:
                self.assertIn(name, found, path)
                library = os.path.realpath(found[name])
                if library.startswith(str(root) + "/"):
                    continue  # varnex's own, in the package
                owner = run(["dpkg", "--search", library], text=True).stdout or \
                    run(["dpkg", "--search", found[name]], text=True).stdout
                owners[name] = owner.split(":")[0]
        self.assertIn("libc6", depends)
        for library, owner in sorted(owners.items()):
            with self.subTest(library=library):
                # libc6 covers the loader and the C library's parts.
                self.assertTrue(owner in depends or owner.startswith("libc6"),
                                "%s (%s) not in Depends %s" % (library, owner, sorted(depends)))
        self.assertEqual(package_names(control_field(self.packages["varnex-demo-server"], "Depends")), {"python3"})

    def test_lintian_finds_no_error_or_warning(self):
        checked = run(["lintian", "--no-tag-display-limit"] + [str(p) for p in self.packages.values()],
                      text=True, timeout=300)
        complaints = [line for line in checked.stdout.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(complaints, [], checked.stdout + checked.stderr)

    def test_apt_accepts_the_packages_on_this_system(self):
        simulated = run(["apt-get", "install", "--simulate", "--no-install-recommends"]
                        + [str(p) for p in self.packages.values()], text=True,
                        env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"), timeout=300)
        self.assertEqual(simulated.returncode, 0, simulated.stdout + simulated.stderr)
        self.assertRegex(simulated.stdout, r"(?m)^Inst varnex ")

    @unittest.skipUnless(os.geteuid() == 0, "installing with dpkg needs root")
    def test_installed_with_dpkg_it_opens_a_document_from_there(self):
        root = self.work / "dpkg-root"
        for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"):
            (root / folder).mkdir(parents=True)
        for name in ("status", "available"):
            (root / "var/lib/dpkg" / name).touch()
        # The root holds no other package: the Depends are this system's.
        installed = run(["dpkg", "--root", str(root), "--log", str(self.work / "dpkg.log"), "--force-depends",
                         "--install"] + [str(p) for p in self.packages.values()], text=True)
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        status = run(["dpkg", "--root", str(root), "--status", "varnex"], text=True).stdout
        self.assertIn("Status: install ok installed", status)
        listed = run(["dpkg", "--root", str(root), "--listfiles", "varnex"], text=True).stdout.splitlines()
        self.assertIn("/" + MODULE, listed)

        home = self.work / "dpkg-home"
        environment = clean_environment(home)
        server, base = start_demo_server(root / "usr/bin/varnex-demo-server", self.work / "dpkg-state",
                                         environment, home)
        try:
            finished = open_by_address(root / "usr/bin/varnex", home / "settings", base + REPORT, environment, home)
        finally:
            server.end()
        self.assertEqual(finished.returncode, 0, finished.stdout + finished.stderr)
        self.assertIn(": loaded %s\n" % (root / MODULE), finished.stdout)
        self.assertRegex(finished.stdout, r"(?m)^1 \* .*/Report\.pdf$")


if __name__ == "__main__":
    unittest.main()
