#!/usr/bin/python3
"""Console start-up of varnex, whose windows live in a program of their
own, beside the same varnex built without any window code
(-DTARNWICK_WINDOW_BACKEND=OFF), measured in one run.

    bench/startup/run_startup_bench.py BUILD_DIR [--baseline DIR] [--rounds 60]

Two figures: `varnex --version`, and a console start with the module that
quits at once (`quit` from a pipe, each side with its own settings folder,
made by the untimed first run, as a user's is there from the first). Both
programs load the same Tarnwick.vpi, from BUILD_DIR/plugins. The baseline
build is configured and built in BUILD_DIR-nowin unless --baseline names
one. The rounds alternate (ours, then the baseline) so both meet the same
load; each figure is the median of the paired ratios (goal: <= 1.2), with
the medians of the times. The window program's own --version is printed
for reference: what every console run paid when varnex linked Qt.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RATIO_GOAL = 1.2


def ensure_baseline(build, baseline):
    if baseline is not None:
        return Path(baseline).resolve()
    folder = Path(str(build) + "-nowin")
    if not (folder / "build.ninja").exists():
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(folder), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTARNWICK_WINDOW_BACKEND=OFF",
                        "-DTARNWICK_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(folder), "--target", "varnex"], check=True,
                   stdout=subprocess.DEVNULL)
    return folder


def timed_ms(argv, stdin_path=None):
    """Wall time of one run of `argv`, spawned without a shell."""
    stdin = os.open(stdin_path or os.devnull, os.O_RDONLY)
    null = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, null, 1),
                                           (os.POSIX_SPAWN_DUP2, null, 2)])
        _, status = os.waitpid(pid, 0)
        elapsed = (time.perf_counter() - start) * 1000.0
    finally:
        os.close(stdin)
        os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed (%d)" % (" ".join(argv), os.waitstatus_to_exitcode(status)))
    return elapsed


def paired(rounds, ours, theirs):
    """Alternating runs; the times of each side and the paired ratios."""
    ours_ms, theirs_ms, ratios = [], [], []
    ours()
    theirs()
    for _ in range(rounds):
        a = ours()
        b = theirs()
        ours_ms.append(a)
        theirs_ms.append(b)
        ratios.append(a / b)
    return ours_ms, theirs_ms, ratios


def report(name, ours_ms, theirs_ms, ratios):
    ratio = statistics.median(ratios)
    print("  %-34s %7.2f ms %7.2f ms  ratio %.2f (goal <= %.1f) %s"
          % (name, statistics.median(ours_ms), statistics.median(theirs_ms), ratio, RATIO_GOAL,
             "ok" if ratio <= RATIO_GOAL else "MISSED"))
    return ratio <= RATIO_GOAL


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--baseline")
    parser.add_argument("--rounds", type=int, default=60)
    args = parser.parse_args()
    build = Path(args.build_dir).resolve()
    ours = build / "bin/varnex"
    plugins = build / "plugins"
    if not ours.exists() or not (plugins / "Tarnwick.vpi").exists():
        sys.exit("no %s or %s/Tarnwick.vpi; build first" % (ours, plugins))
    baseline = ensure_baseline(build, args.baseline) / "bin/varnex"
    window = build / "lib/varnex/varnex-window"
    work = Path(tempfile.mkdtemp(prefix="startup-bench-"))
    try:
        quit_file = work / "quit"
        quit_file.write_text("quit\n")

        def start_and_quit(program, settings):
            return lambda: timed_ms([str(program), "--ui", "console", "--settings", str(work / settings),
                                     "--plugins", str(plugins)], str(quit_file))

        load = os.getloadavg()
        print("startup: %d rounds, alternating; load average %.2f %.2f %.2f on %d cores"
              % (args.rounds, load[0], load[1], load[2], os.cpu_count()))
        print("  %-34s %10s %10s" % ("", "varnex", "no windows"))
        within = report("--version", *paired(args.rounds, lambda: timed_ms([str(ours), "--version"]),
                                             lambda: timed_ms([str(baseline), "--version"])))
        within &= report("start with the module, quit",
                         *paired(args.rounds, start_and_quit(ours, "ours"), start_and_quit(baseline, "baseline")))
        if window.exists():
            times = [timed_ms([str(window), "--version"]) for _ in range(max(5, args.rounds // 4))]
            print("  for reference: varnex-window --version %.2f ms (Qt 6 and Poppler loaded)"
                  % statistics.median(times))
        return 0 if within else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
