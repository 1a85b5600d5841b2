#!/usr/bin/python3
"""The whole road's cost: open, check out, save and check in one document
through varnex against the local SharePoint emulator, beside the same
requests sent by one curl process chained with --next over one connection
(the protocol floor).

    bench/road/run_road_bench.py BUILD_DIR [--rounds 7]

Both sides are timed by the emulator itself, from the answer of the first
request to the answer of the last (its request log notes when each answer
went out and on which connection), so neither program's start-up counts.
After one untimed round of each, the rounds alternate, varnex then curl,
so that both meet the same load on a shared machine. curl's conditional
requests carry the ETag the document has when its round starts, so that
its PUT is stored as varnex's is instead of being refused with 412.
Prints the requests and their answers, the connections, the median and
best span of each side, their ratios (goal: median <= 1.3) and requests
that repeat their predecessor without anything in between that could have
changed the answer.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RATIO_GOAL = 1.3
DOC = "/sites/demo/Shared%20Documents/Report.pdf"
SCRIPT = ["click 1005", "edit title Road", "save", "run Check In", "click 1", "ok", "close", "quit"]
# Header lines curl would add or that describe the connection, not the request.
NOT_REPLAYED = {"host", "content-length", "connection", "user-agent", "accept-encoding", "expect",
                "transfer-encoding"}


def start_emulator(root):
    log = root / "requests.log"
    process = subprocess.Popen([sys.executable, str(ROOT / "emulator/serve"), "--state", str(root / "state"),
                                "--seed", "demo", "--host", "127.0.0.1", "--port", "0", "--log", str(log)],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    base = process.stdout.readline().decode().strip().rstrip("/")
    if not base.startswith("http"):
        process.kill()
        sys.exit("the emulator did not start")
    return process, base, log


def read_log(log, since):
    for _ in range(40):
        lines = log.read_text(encoding="utf-8").splitlines()
        time.sleep(0.05)
        if lines == log.read_text(encoding="utf-8").splitlines():
            break
    return [json.loads(line) for line in lines[since:] if line.strip()]


def log_length(log):
    return len(log.read_text(encoding="utf-8").splitlines()) if log.exists() else 0


def span_ms(records):
    return (records[-1]["answered"] - records[0]["answered"]) * 1000.0


def run_varnex(build, base, root, round_index):
    work = root / ("varnex-%d" % round_index)
    (work / "tmp").mkdir(parents=True)
    env = dict(os.environ, TMPDIR=str(work / "tmp"))
    done = subprocess.run([str(build / "bin/varnex"), "--settings", str(work / "settings"), "--plugins",
                           str(build / "plugins"), "--ViewSPDoc", base + DOC],
                          input=("\n".join(SCRIPT) + "\n").encode(), capture_output=True, env=env, timeout=120)
    if done.returncode != 0:
        sys.exit("varnex failed:\n" + done.stdout.decode() + done.stderr.decode())
    shutil.rmtree(work, ignore_errors=True)


def current_etag(base):
    """The document's ETag as it stands, asked outside the timed span."""
    done = subprocess.run(["curl", "-s", "-I", base + DOC], capture_output=True, check=True, timeout=30)
    found = re.search(r"^etag:\s*(.+?)\s*$", done.stdout.decode("latin-1"), re.IGNORECASE | re.MULTILINE)
    return found.group(1) if found else None


def curl_command(records, base, body_dir, etag=None):
    """One curl process, one request per record, joined with --next; with
    `etag`, If-Match headers carry it instead of the recorded one."""
    command = ["curl", "-s", "-o", "/dev/null"]
    for index, record in enumerate(records):
        if index:
            command += ["--next", "-s", "-o", "/dev/null"]
        method = record["method"]
        command += ["-X", method] if method not in ("GET",) else []
        if method == "HEAD":
            command = command[:-2] + ["-I"]
        for name, value in record["headers"]:
            if name.lower() == "if-match" and etag is not None:
                value = etag
            if name.lower() not in NOT_REPLAYED:
                command += ["-H", "%s: %s" % (name, value)]
        body = body_dir / ("body-%d" % index)
        if method == "PUT":
            body = body_dir / "document.pdf"
        elif record.get("body"):
            body.write_text(record["body"], encoding="utf-8")
        else:
            body = None
        if body is not None:
            command += ["--data-binary", "@" + str(body)]
        command.append(base + record["path"])
    return command


def repeated(records):
    """Requests equal to the one before them in method, path and body."""
    found = []
    for before, after in zip(records, records[1:]):
        if (before["method"], before["path"], before.get("body")) == (after["method"], after["path"], after.get("body")):
            found.append("%s %s" % (after["method"], after["path"]))
    return found


def describe(record, theirs):
    return "%-8s %-60s %-18s %d / %d" % (record["method"], record["path"][:60], record.get("operation") or "",
                                        record["status"], theirs["status"])


def run_curl(records, base, body_dir, log):
    command = curl_command(records, base, body_dir, current_etag(base))
    mark = log_length(log)
    subprocess.run(command, check=True, timeout=120)
    return read_log(log, mark)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    build = Path(args.build_dir).resolve()
    if not (build / "bin/varnex").exists():
        sys.exit("no %s/bin/varnex; build first" % build)
    root = Path(tempfile.mkdtemp(prefix="road-bench-"))
    emulator, base, log = start_emulator(root)
    try:
        # Each round of each side leaves the document checked in again.
        mark = log_length(log)
        run_varnex(build, base, root, 0)
        first = read_log(log, mark)
        body_dir = root / "bodies"
        body_dir.mkdir()
        subprocess.run(["curl", "-s", "-o", str(body_dir / "document.pdf"), base + DOC], check=True)
        run_curl(first, base, body_dir, log)
        ours, theirs = [], []
        for round_index in range(1, args.rounds + 1):
            mark = log_length(log)
            run_varnex(build, base, root, round_index)
            ours.append(read_log(log, mark))
            theirs.append(run_curl(first, base, body_dir, log))
        ours_ms = [span_ms(records) for records in ours]
        curl_ms = [span_ms(records) for records in theirs]
        ours_records = ours[ours_ms.index(min(ours_ms))]
        curl_records = theirs[curl_ms.index(min(curl_ms))]
        print("road: open, check out, save, check in; %d rounds after one untimed, first answer to last"
              % args.rounds)
        print("  %-8s %-60s %-18s %s" % ("method", "path", "operation", "status varnex / curl"))
        for record, other in zip(ours_records, curl_records):
            print("  " + describe(record, other))
        ours_connections = len({r["port"] for r in ours_records})
        curl_connections = len({r["port"] for r in curl_records})
        print("requests: varnex %d, curl %d; connections: varnex %d, curl %d"
              % (len(ours_records), len(curl_records), ours_connections, curl_connections))
        median_ratio = statistics.median(ours_ms) / statistics.median(curl_ms)
        best_ratio = min(ours_ms) / min(curl_ms)
        print("span median: varnex %.1f ms, curl --next %.1f ms, ratio %.2f (goal <= %.1f) %s"
              % (statistics.median(ours_ms), statistics.median(curl_ms), median_ratio, RATIO_GOAL,
                 "ok" if median_ratio <= RATIO_GOAL else "MISSED"))
        print("span best:   varnex %.1f ms, curl --next %.1f ms, ratio %.2f"
              % (min(ours_ms), min(curl_ms), best_ratio))
        twice = repeated(ours_records)
        print("repeated requests: " + (", ".join(twice) if twice else "none"))
        return 0 if median_ratio <= RATIO_GOAL else 1
    finally:
        emulator.terminate()
        emulator.wait(10)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
