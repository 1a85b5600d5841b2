#!/usr/bin/python3
"""Opening a document and its properties in a library of 20,000 documents
(past the list view threshold) against the same library with 100: time and
requests per run, and their ratios.

    bench/large_list/run_bench.py [BUILD_DIR] [--runs N]

Each size gets its own emulator (threshold 5,000, on loopback) and fresh
varnex runs that check the document out, open its properties and close
them. Prints one line per size and the ratios."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DOCUMENT = "/sites/demo/Archive/Report 00001.pdf"
SCRIPT = "click 1005\nrun Prepare Doc Properties\nclick 2\nquit\n"
START_SECONDS = 120
RUN_SECONDS = 120


def start_emulator(work, documents):
    log = work / "requests.log"
    command = ["/usr/bin/python3", str(ROOT / "emulator/serve"), "--state", str(work / "state"),
               "--seed", "large", "--large-docs", str(documents), "--large-lookups", str(min(documents, 12000)),
               "--threshold", "5000", "--host", "127.0.0.1", "--port", "0", "--log", str(log)]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    found = []
    reader = threading.Thread(target=lambda: found.append(process.stdout.readline()), daemon=True)
    reader.start()
    reader.join(START_SECONDS)
    base = found[0].decode().strip() if found else ""
    if not base.startswith("http"):
        process.kill()
        raise SystemExit("the emulator did not start")
    return process, base.rstrip("/"), log


def logged(log):
    if not log.exists():
        return []
    return [json.loads(line) for line in log.read_text().splitlines() if line.strip()]


def settled_count(log):
    # The emulator writes a line after it answered: wait until it stops growing.
    previous, deadline = -1, time.monotonic() + 3
    while time.monotonic() < deadline:
        count = len(logged(log))
        if count == previous:
            return count
        previous = count
        time.sleep(0.2)
    return previous


def measure(build, documents, runs):
    work = Path(tempfile.mkdtemp(prefix="tarnwick-bench-"))
    process, base, log = start_emulator(work, documents)
    try:
        url = base + urllib.parse.quote(DOCUMENT)
        times, counts, refused = [], [], 0
        for run in range(runs):
            home = work / ("run%d" % run)
            (home / "tmp").mkdir(parents=True)
            before = settled_count(log)
            started = time.monotonic()
            subprocess.run([str(build / "bin/varnex"), "--settings", str(home / "settings"),
                            "--plugins", str(build / "plugins"), "--ViewSPDoc", url],
                           input=SCRIPT.encode(), capture_output=True, timeout=RUN_SECONDS,
                           env=dict(os.environ, TMPDIR=str(home / "tmp")))
            times.append(time.monotonic() - started)
            after = settled_count(log)
            requests = logged(log)[before:after]
            counts.append(len(requests))
            refused += sum(1 for r in requests if r["status"] >= 400)
            # Back to the state the next run starts from.
            subprocess.run(["curl", "-s", "-o", "/dev/null", "-X", "POST", base + "/_emulator/checkout",
                            "-d", json.dumps({"path": DOCUMENT, "user": None})], timeout=10)
        return statistics.median(times), statistics.median(counts), refused
    finally:
        process.terminate()
        process.wait(10)
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    results = {}
    for documents in (100, 20000):
        results[documents] = measure(build, documents, args.runs)
        seconds, count, refused = results[documents]
        print("%6d documents: %.3f s per open with properties (median of %d), %d requests, %d refused"
              % (documents, seconds, args.runs, count, refused))
    small, large = results[100], results[20000]
    print("ratio 20000/100: time %.2f, requests %.2f" % (large[0] / small[0], large[1] / small[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
