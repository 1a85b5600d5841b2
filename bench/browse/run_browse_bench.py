#!/usr/bin/python3
"""Opening a folder of 10,000 entries in the online browser: the site is
added through the add-a-service dialog and the browser shows its folder,
through varnex against a private nginx WebDAV server (the test servers of
tests/e2e). The same run against a folder of one entry is the baseline.
Then a document opened from the browser in a library of 20,000 documents
(past the list view threshold) of the emulator, against one of 100.

    bench/browse/run_browse_bench.py BUILD_DIR [--entries 10000] [--rounds 5]

Prints, for each pair: the best wall time of the whole varnex run (start,
add, list, open or cancel, quit), the server's own time where it tells it,
the requests by method, and requests naming another entry of the folder
(goal: none; the requests must not grow with the folder).
"""
import argparse
import collections
import json
import subprocess
import urllib.parse
import os
import re
import runpy
import sys
import tempfile
import time
import types
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/e2e"))
from dav_servers import NginxDav  # noqa: E402
from harness import Varnex  # noqa: E402


def fill_folder(server, entries):
    folder = server.file("/dav/big")
    folder.mkdir()
    for number in range(entries):
        # One folder in ten, as in a library.
        if number % 10 == 0:
            (folder / ("Folder %05d" % number)).mkdir()
        else:
            (folder / ("Report %05d.pdf" % number)).write_bytes(b"%PDF-1.4\n")
    return "/dav/big/"


def browse_once(server, path, work):
    varnex = Varnex(tempfile.mkdtemp(dir=work))
    mark = len(server.requests())
    start = time.monotonic()
    transcript = varnex.run(["filepage open SharePoint", "set 1036 " + server.url(path), "click 1", "cancel"],
                            timeout=120)
    seconds = time.monotonic() - start
    if transcript.returncode != 0 or transcript.dialog_block(1046) is None:
        sys.exit("the browse failed:\n%s" % transcript)
    rows = sum(1 for line in transcript.dialog_block(1046) if re.match(r'^\d+ ".*" image \d+', line))
    return seconds, server.requests()[mark:], rows


def measure(server, path, rounds, work):
    best, requests, rows = None, None, 0
    for _ in range(rounds):
        seconds, logged, rows = browse_once(server, path, work)
        if best is None or seconds < best:
            best, requests = seconds, logged
    return best, requests, rows


def report(label, entries, seconds, requests, rows, entry_prefix):
    methods = collections.Counter(r.method for r in requests)
    listings = [r.seconds for r in requests if r.method == "PROPFIND" and r.seconds is not None]
    # The site check's look for web services is no entry.
    per_entry = [r for r in requests if r.path.startswith(entry_prefix) and "/_vti_" not in r.path and
                 r.path.rstrip("/") != entry_prefix.rstrip("/")]
    print("  %-22s %6d entries  %4d rows  varnex run %7.1f ms  nginx PROPFINDs %6.1f ms  requests %d (%s)"
          "  per-entry requests %d" % (label, entries, rows, seconds * 1000, sum(listings) * 1000,
                                       len(requests), ", ".join("%s %d" % kv for kv in sorted(methods.items())),
                                       len(per_entry)))
    return len(per_entry)


LIBRARY_FOLDER = "/sites/demo/Archive"
LIBRARY_DOCUMENT = "Report 00001.pdf"


def large_list_bench():
    """The large-list benchmark's module, for its emulator helpers."""
    return types.SimpleNamespace(**runpy.run_path(str(ROOT / "bench/large_list/run_bench.py"),
                                                  run_name="large_list_bench"))


def open_from_library(documents, rounds, work):
    """Best wall time, the requests of that run and the rows listed: the
    library's folder added and browsed, one document opened and closed."""
    bench = large_list_bench()
    folder = Path(tempfile.mkdtemp(dir=work))
    process, base, log = bench.start_emulator(folder, documents)
    try:
        address = base + urllib.parse.quote(LIBRARY_FOLDER)
        best, requests, rows = None, None, 0
        for _ in range(rounds):
            varnex = Varnex(tempfile.mkdtemp(dir=work))
            before = bench.settled_count(log)
            start = time.monotonic()
            transcript = varnex.run(["filepage open SharePoint", "set 1036 " + address, "click 1",
                                     'dblclick 1037 "%s"' % LIBRARY_DOCUMENT, "click 1", "close"], timeout=300)
            seconds = time.monotonic() - start
            if transcript.returncode != 0 or transcript.dialog_block(1046) is None:
                sys.exit("the open from the library failed:\n%s" % transcript)
            logged = bench.logged(log)[before:bench.settled_count(log)]
            if best is None or seconds < best:
                best, requests = seconds, logged
                rows = sum(1 for line in transcript.dialog_block(1046) if re.match(r'^\d+ ".*" image \d+', line))
        return best, requests, rows
    finally:
        process.terminate()
        process.wait(10)


def report_library(documents, seconds, requests, rows):
    methods = collections.Counter(r.get("operation") or r["method"] for r in requests)
    prefix = urllib.parse.quote(LIBRARY_FOLDER) + "/"
    wanted = prefix + urllib.parse.quote(LIBRARY_DOCUMENT)
    # The probe of the folder and its web services are no entries.
    others = [r for r in requests if r["path"].startswith(prefix) and "/_vti_bin/" not in r["path"] and
              r["path"].split("?")[0] not in (wanted, prefix)]
    answered = [r["answered"] for r in requests if "answered" in r]
    span = (max(answered) - min(answered)) * 1000 if answered else 0.0
    print("  %-22s %6d documents  %5d rows  varnex run %7.1f ms  first to last answer %7.1f ms  requests %d (%s)"
          "  per-entry requests %d"
          % ("library", documents, rows, seconds * 1000, span, len(requests),
             ", ".join("%s %d" % kv for kv in sorted(methods.items())), len(others)))
    return len(others)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--entries", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    os.environ.setdefault("TARNWICK_E2E_VARNEX", str(build / "bin/varnex"))
    os.environ.setdefault("TARNWICK_E2E_PLUGINS", str(build / "plugins"))
    if not NginxDav.available():
        sys.exit("nginx with the dav-ext module is not installed (scripts/install-packages)")
    server = NginxDav().start()
    try:
        with tempfile.TemporaryDirectory(prefix="tarnwick-browse-bench-") as work:
            big = fill_folder(server, args.entries)
            small_file = server.file("/dav/small")
            small_file.mkdir()
            (small_file / "Report.pdf").write_bytes(b"%PDF-1.4\n")
            print("Opening a folder in the browser through varnex against nginx, best of %d" % args.rounds)
            small = measure(server, "/dav/small/", args.rounds, work)
            large = measure(server, big, args.rounds, work)
            report("one-entry folder", 1, *small, "/dav/small/")
            found = report("large folder", args.entries, *large, big)
            same = len(small[1]) == len(large[1])
            print("  extra time for %d entries: %.1f ms; requests the same for both folders: %s; "
                  "per-entry requests: %s" % (args.entries, (large[0] - small[0]) * 1000, "yes" if same else "NO",
                                              "none (ok)" if found == 0 else "%d (ABOVE GOAL)" % found))
            print("A document opened from the browser in a library of the emulator, best of %d" % args.rounds)
            small_library = open_from_library(100, args.rounds, work)
            large_library = open_from_library(20000, args.rounds, work)
            report_library(100, *small_library)
            found = report_library(20000, *large_library)
            print("  ratio 20000/100: time %.2f, requests %d against %d; per-entry requests: %s"
                  % (large_library[0] / small_library[0], len(large_library[1]), len(small_library[1]),
                     "none (ok)" if found == 0 else "%d (ABOVE GOAL)" % found))
    finally:
        server.remove()


if __name__ == "__main__":
    main()
