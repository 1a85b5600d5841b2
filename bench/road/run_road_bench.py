#!/usr/bin/python3
"""The whole road's cost: open, check out, save and check in one document
through varnex against the local SharePoint emulator, beside the same
requests sent by one curl process chained with --next over one connection
(the protocol floor).

    bench/road/run_road_bench.py BUILD_DIR [--rounds 7]

Two figures. The process: varnex started with the document's address,
the road's commands from a pipe, until it has quit, against curl started
and ended, both timed from spawn to exit. The span: the emulator's own
times, from the answer of the first request to the answer of the last (its
request log notes when each answer went out and on which connection), so
neither program's start-up counts. Every timed run meets a fresh server;
the rounds alternate which side goes first, so both meet the same load on
a shared machine, and each figure is the median of the paired ratios
(goals: process <= 1.5, span <= 1.3). varnex keeps the user's data safe:
its local copies are synced to disk and its settings commits are durable.
The fair floor for that is printed too: curl's process plus writing and
syncing the document as often as one road of varnex syncs (counted once
with strace), measured in each round on the same disk.

curl's conditional requests carry the ETag the document has on the fresh
server, so that its PUT is stored as varnex's is instead of being refused
with 412. Also prints the requests and their answers, the connections and
requests that repeat their predecessor without anything in between that
could have changed the answer.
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
PROCESS_GOAL = 1.5
# Syncs of one road when strace cannot count them: the downloaded copy,
# the saved one and a settings commit.
DEFAULT_SYNCS = 3
DOC = "/sites/demo/Shared%20Documents/Report.pdf"
SCRIPT = ["click 1005", "edit title Road", "save", "run Check In", "click 1", "ok", "close", "quit"]
# Header lines curl would add or that describe the connection, not the request.
NOT_REPLAYED = {"host", "content-length", "connection", "user-agent", "accept-encoding", "expect",
                "transfer-encoding"}


def start_emulator(root):
    """A fresh server: a new state folder and log under `root`."""
    root.mkdir(parents=True)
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


def span_ms(records):
    return (records[-1]["answered"] - records[0]["answered"]) * 1000.0


def timed_run(argv, stdin_path, output_path, env=None):
    """Wall time in ms of `argv` from spawn to exit, its output to a file."""
    stdin = os.open(stdin_path, os.O_RDONLY)
    out = os.open(output_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, env or os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, out, 1),
                                            (os.POSIX_SPAWN_DUP2, out, 2)])
        _, status = os.waitpid(pid, 0)
        elapsed = (time.perf_counter() - start) * 1000.0
    finally:
        os.close(stdin)
        os.close(out)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed:\n%s" % (argv[0], Path(output_path).read_text(errors="replace")))
    return elapsed


def run_varnex(build, base, work, settings, wrapper=()):
    """One road through varnex; its process time. The settings folder is
    the user's, kept from run to run; the temporary folder is new."""
    work.mkdir(parents=True)
    (work / "tmp").mkdir()
    script = work / "script"
    script.write_text("\n".join(SCRIPT) + "\n")
    env = dict(os.environ, TMPDIR=str(work / "tmp"))
    took = timed_run(list(wrapper) + [str(build / "bin/varnex"), "--ui", "console", "--settings", str(settings),
                                      "--plugins", str(build / "plugins"), "--ViewSPDoc", base + DOC],
                     str(script), str(work / "output"), env)
    shutil.rmtree(work / "tmp", ignore_errors=True)
    return took


def count_syncs(build, base, work, settings):
    """How often one road syncs a file or folder to disk (the document's
    copies, the settings commits, their folders), counted by strace; None
    without strace."""
    strace = shutil.which("strace")
    if strace is None:
        return None
    trace = work.parent / (work.name + ".syncs")
    run_varnex(build, base, work, settings, [strace, "-f", "-e", "trace=fsync,fdatasync", "-o", str(trace)])
    return sum(1 for line in trace.read_text().splitlines() if re.search(r"\b(fsync|fdatasync)\(", line))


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


def run_curl(records, base, body_dir, work, log):
    """The same requests through one curl process; its process time and
    the log records of its requests."""
    command = curl_command(records, base, body_dir, current_etag(base))
    work.mkdir(parents=True)
    mark = len(read_log(log, 0))
    took = timed_run(command, os.devnull, str(work / "output"))
    return took, read_log(log, mark)


def durable_writes_ms(folder, document, syncs):
    """What varnex's durability costs on this disk: the document written
    and synced as often as varnex syncs (a SQLite commit with
    synchronous=FULL in WAL mode is one such write and sync of its log)."""
    folder.mkdir(parents=True, exist_ok=True)
    data = document.read_bytes()
    start = time.perf_counter()
    for index in range(syncs):
        with open(folder / ("copy-%d.pdf" % index), "wb") as copy:
            copy.write(data)
            copy.flush()
            os.fsync(copy.fileno())
    took = (time.perf_counter() - start) * 1000.0
    shutil.rmtree(folder, ignore_errors=True)
    return took


def paired_median(ours, theirs):
    return statistics.median(a / b for a, b in zip(ours, theirs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    build = Path(args.build_dir).resolve()
    if not (build / "bin/varnex").exists():
        sys.exit("no %s/bin/varnex; build first" % build)
    root = Path(tempfile.mkdtemp(prefix="road-bench-"))
    settings = root / "settings"
    servers = iter(range(10 ** 6))

    def fresh_server():
        return start_emulator(root / ("server-%d" % next(servers)))

    def stop(emulator):
        emulator.terminate()
        emulator.wait(10)

    try:
        # One untimed road: the user's settings folder, and the requests
        # curl sends.
        emulator, base, log = fresh_server()
        try:
            run_varnex(build, base, root / "varnex-0", settings)
            first = read_log(log, 0)
            counted = count_syncs(build, base, root / "varnex-syncs", settings)
            syncs = counted if counted is not None else DEFAULT_SYNCS
            body_dir = root / "bodies"
            body_dir.mkdir()
            subprocess.run(["curl", "-s", "-o", str(body_dir / "document.pdf"), base + DOC], check=True)
        finally:
            stop(emulator)
        emulator, base, log = fresh_server()
        try:
            run_curl(first, base, body_dir, root / "curl-0", log)
        finally:
            stop(emulator)

        ours, theirs = [], []
        ours_ms, curl_ms, durable_ms = [], [], []
        for round_index in range(1, args.rounds + 1):
            def varnex_side():
                emulator, base, log = fresh_server()
                try:
                    # The same untimed question curl's side asks first.
                    current_etag(base)
                    ours_ms.append(run_varnex(build, base, root / ("varnex-%d" % round_index), settings))
                    ours.append(read_log(log, 1))
                finally:
                    stop(emulator)

            def curl_side():
                emulator, base, log = fresh_server()
                try:
                    took, records = run_curl(first, base, body_dir, root / ("curl-%d" % round_index), log)
                    curl_ms.append(took)
                    theirs.append(records)
                finally:
                    stop(emulator)

            sides = (varnex_side, curl_side) if round_index % 2 else (curl_side, varnex_side)
            for side in sides:
                side()
            durable_ms.append(durable_writes_ms(root / ("durable-%d" % round_index), body_dir / "document.pdf",
                                                syncs))

        ours_span = [span_ms(records) for records in ours]
        curl_span = [span_ms(records) for records in theirs]
        ours_records = ours[ours_span.index(min(ours_span))]
        curl_records = theirs[curl_span.index(min(curl_span))]
        load = os.getloadavg()
        print("road: open, check out, save, check in; %d rounds after one untimed, a fresh server each run; "
              "load average %.2f %.2f %.2f on %d cores" % (args.rounds, load[0], load[1], load[2], os.cpu_count()))
        print("  %-8s %-60s %-18s %s" % ("method", "path", "operation", "status varnex / curl"))
        for record, other in zip(ours_records, curl_records):
            print("  " + describe(record, other))
        ours_connections = len({r["port"] for r in ours_records})
        curl_connections = len({r["port"] for r in curl_records})
        print("requests: varnex %d, curl %d; connections: varnex %d, curl %d"
              % (len(ours_records), len(curl_records), ours_connections, curl_connections))

        process_ratio = paired_median(ours_ms, curl_ms)
        floor_ms = [c + d for c, d in zip(curl_ms, durable_ms)]
        floor_ratio = paired_median(ours_ms, floor_ms)
        span_ratio = paired_median(ours_span, curl_span)
        print("process median: varnex %.1f ms, curl --next %.1f ms, paired ratio %.2f (goal <= %.1f) %s"
              % (statistics.median(ours_ms), statistics.median(curl_ms), process_ratio, PROCESS_GOAL,
                 "ok" if process_ratio <= PROCESS_GOAL else "MISSED"))
        print("  fair floor with varnex's durability: curl + %d x (write and sync the %d-byte document%s) "
              "%.1f ms = %.1f ms, paired ratio %.2f"
              % (syncs, (body_dir / "document.pdf").stat().st_size,
                 "; syncs counted by strace" if counted is not None else "; strace missing, syncs assumed",
                 statistics.median(durable_ms), statistics.median(floor_ms), floor_ratio))
        print("span median:    varnex %.1f ms, curl --next %.1f ms, paired ratio %.2f (goal <= %.1f) %s"
              % (statistics.median(ours_span), statistics.median(curl_span), span_ratio, RATIO_GOAL,
                 "ok" if span_ratio <= RATIO_GOAL else "MISSED"))
        print("span best:      varnex %.1f ms, curl --next %.1f ms, ratio %.2f"
              % (min(ours_span), min(curl_span), min(ours_span) / min(curl_span)))
        twice = repeated(ours_records)
        print("repeated requests: " + (", ".join(twice) if twice else "none"))
        return 0 if span_ratio <= RATIO_GOAL and process_ratio <= PROCESS_GOAL else 1
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
