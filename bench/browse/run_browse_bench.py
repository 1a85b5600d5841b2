#!/usr/bin/python3
"""Opening a folder of 10,000 entries in the online browser: the site is
added through the add-a-service dialog and the browser shows its folder,
through varnex against a private nginx WebDAV server (the test servers of
tests/e2e). The same run against a folder of one entry is the baseline.

    bench/browse/run_browse_bench.py BUILD_DIR [--entries 10000] [--rounds 5]

Prints, for both folders: the best wall time of the whole varnex run (start,
add, list, cancel, quit), nginx's own time for the listing, the requests by
method, and requests naming an entry of the folder (goal: none; the
requests must not grow with the folder).
"""
import argparse
import collections
import os
import re
import sys
import tempfile
import time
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
            print("  a document in a 20,000-item library: not measured (the server-realities branch is not in main)")
    finally:
        server.remove()


if __name__ == "__main__":
    main()
