#!/usr/bin/python3
"""Download and upload throughput and peak memory of the plug-in's transfer
code beside curl, both against one private nginx on loopback.

    bench/transfer/run_bench.py BUILD_DIR [--sizes 64,1024,5120] [--rounds N] [--each]

BUILD_DIR holds bench/transfer/transfer_bench. Needs Debian's nginx, curl
and time. Before each run the files of the run before are checked and
deleted, both sides' (overwriting a file costs any program on ext4 about half
its speed, and a file left behind would be written back to disk during the
next run); the page cache is written back (`sync`) between the phases.

Each round runs both programs, in alternating order, and the ratio is the
median of the rounds' curl-to-ours ratios: the two runs of a round meet the
machine in the same state, and the median passes over the rounds where one
of them met a slow spell (on a virtual machine whose freed memory goes back
to its host, whichever program next fills the page cache may wait for the
host to hand it back: up to four times its usual time) or a lucky one. The
rounds are 15 per size up to 1 GiB, 5 above. The best-to-best ratio is
printed beside it, and --each prints every run.

Throughput is bytes over the transfer's own time, from the start of the
request to its answer: curl's `time_total` and the seconds transfer_bench
prints. That leaves out what only a fresh process pays (loading libraries,
about 5 ms more for transfer_bench than for curl), which the plug-in, living
in the host, never pays per transfer; the ratio with process start-up is
printed too.

Each upload runs twice: to the WebDAV server, which stores it (the goal), and
to a server block that reads and drops it ("discarded"). The stored runs of
either program swing with the far side's writes into its page cache; the
discarded ones show the two clients' own costs.

Prints one line per transfer with MB/s (of the median run), the ratios and
peak RSS; the goals are an upload ratio of at least 0.95 and a download ratio
of at least 1.0 for 64 MiB and 1 GiB, at most 32 MiB of RSS, and the same peak
RSS (within 1 MiB) for every size in each direction: 5 GiB is judged on
memory alone (its runs spend most of their time waiting for the page cache to
be written back, a fourth to a half more from run to run). A size whose files do not fit in the free
space (three copies) is skipped with a note.
"""
import argparse
import glob
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024
RATIO_GOALS = {"download": 1.0, "upload": 0.95}
RATIO_GOAL_MAX_SIZE = 1024 * MIB
RSS_GOAL_MIB = 32
RSS_SPREAD_MIB = 1.0


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_random_file(path, size):
    block = os.urandom(4 * MIB)
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(left, len(block))
            f.write(block[:n])
            left -= n


def nginx_config(root, port, discard_port):
    user = "user root;\n" if os.geteuid() == 0 else ""
    temp = lambda name: os.path.join(root, "temp", name)
    return f"""{user}daemon off;
master_process on;
worker_processes 1;
pid {root}/nginx.pid;
error_log {root}/error.log warn;
events {{ worker_connections 64; }}
http {{
  access_log off;
  sendfile on;
  client_body_temp_path {temp('body')};
  proxy_temp_path {temp('proxy')};
  fastcgi_temp_path {temp('fastcgi')};
  uwsgi_temp_path {temp('uwsgi')};
  scgi_temp_path {temp('scgi')};
  server {{
    listen 127.0.0.1:{port};
    root {root}/www;
    client_max_body_size 0;
    location / {{
      dav_methods PUT;
      create_full_put_path on;
      dav_access user:rw;
    }}
  }}
  # Reads every PUT and drops it: what is left is the client's own cost.
  server {{
    listen 127.0.0.1:{discard_port};
    client_max_body_size 0;
    location / {{
      return 201;
    }}
  }}
}}
"""


def start_nginx(root):
    """nginx and its two ports: the WebDAV one and the discarding one."""
    for name in ("www", "temp"):
        os.makedirs(os.path.join(root, name), exist_ok=True)
    port, discard_port = free_port(), free_port()
    conf = os.path.join(root, "nginx.conf")
    with open(conf, "w") as f:
        f.write(nginx_config(root, port, discard_port))
    proc = subprocess.Popen(["/usr/sbin/nginx", "-p", root, "-c", conf, "-e", os.path.join(root, "error.log")])
    for _ in range(100):
        try:
            for p in (port, discard_port):
                with socket.create_connection(("127.0.0.1", p), timeout=0.1):
                    pass
            return proc, port, discard_port
        except OSError:
            time.sleep(0.05)
    proc.terminate()
    sys.exit("nginx did not start; see " + os.path.join(root, "error.log"))


# Both programs print what they sent and their transfer's seconds on the last
# line of stdout: transfer_bench "bytes=<n> seconds=<s>", curl its -w format.
CURL_TIME = ["-w", "bytes=%{size_upload} seconds=%{time_total}\\n"]


def read_transfer(output):
    """(bytes sent, seconds) from the last line a program printed."""
    fields = dict(word.split("=", 1) for word in output.split() if "=" in word)
    if "seconds" not in fields or "bytes" not in fields:
        sys.exit(f"no transfer figures in {output!r}")
    return int(fields["bytes"]), float(fields["seconds"])


def run_measured(argv, env=None, upload_bytes=None):
    """(transfer seconds, wall seconds, peak RSS in MiB) of one child process;
    an upload must have sent `upload_bytes`. GNU time starts the child: one
    forked from this interpreter would count the interpreter's pages in its
    own peak."""
    with tempfile.NamedTemporaryFile("r") as rss_file:
        start = time.monotonic()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_file.name] + argv, env=env,
                                stdout=subprocess.PIPE, text=True)
        wall = time.monotonic() - start
        if result.returncode != 0:
            sys.exit(f"failed: {' '.join(argv)}")
        sent, seconds = read_transfer(result.stdout)
        if upload_bytes is not None and sent != upload_bytes:
            sys.exit(f"sent {sent} bytes instead of {upload_bytes}: {' '.join(argv)}")
        return seconds, wall, int(rss_file.read().split()[-1]) / 1024.0


def remove(path):
    if os.path.exists(path):
        os.unlink(path)


def our_downloads(local_dir):
    """The copies our downloads left: each process keeps its own folder."""
    return glob.glob(os.path.join(local_dir, "process-*", "source.pdf"))


def remove_our_downloads(local_dir):
    for path in our_downloads(local_dir):
        shutil.rmtree(os.path.dirname(path), ignore_errors=True)


def check_and_remove(paths, size):
    """Removes the files a run left, after checking each holds `size` bytes."""
    for path in paths:
        if os.path.exists(path):
            if os.path.getsize(path) != size:
                sys.exit(f"{path} came out {os.path.getsize(path)} bytes instead of {size}")
            os.unlink(path)


class Runs:
    """One side's transfer and wall seconds per round, and its peak RSS."""

    def __init__(self):
        self.seconds, self.walls, self.rss = [], [], 0.0

    def add(self, measured):
        self.seconds.append(measured[0])
        self.walls.append(measured[1])
        self.rss = max(self.rss, measured[2])


def measure_both(rounds, ours, curl, upload_bytes=None):
    """Runs of each side over `rounds` rounds that alternate which side goes
    first. Each side is (prepare, argv, env)."""
    runs = (Runs(), Runs())
    sides = [ours, curl]
    for round_index in range(rounds):
        order = (0, 1) if round_index % 2 == 0 else (1, 0)
        for side in order:
            prepare, argv, env = sides[side]
            prepare()
            runs[side].add(run_measured(argv, env, upload_bytes))
    return runs


def paired_ratio(curl_values, our_values):
    """The median of the rounds' curl-to-ours ratios."""
    return statistics.median(c / o for c, o in zip(curl_values, our_values))


def report(label, size, runs, goal_of="upload", each=False):
    ours, curl = runs
    if each:
        for name, side in (("ours", ours), ("curl", curl)):
            print(f"  {label} {name}: " + " ".join(f"{s:.3f}" for s in side.seconds))
    ratio = paired_ratio(curl.seconds, ours.seconds)
    # The speed goals name 64 MiB and 1 GiB; larger sizes are run for memory.
    speed_judged = size <= RATIO_GOAL_MAX_SIZE
    fast_enough = ratio >= RATIO_GOALS[goal_of] or not speed_judged
    verdict = ("ok" if fast_enough and ours.rss <= RSS_GOAL_MIB else "MISSED") + ("" if speed_judged else " (memory)")
    mbps = lambda runs_of: size / MIB / statistics.median(runs_of.seconds)
    print(f"{label:9} {size // MIB:5} MiB  ours {mbps(ours):8.1f} MB/s  curl {mbps(curl):8.1f} MB/s"
          f"  ratio {ratio:5.2f} (best to best {min(curl.seconds) / min(ours.seconds):4.2f},"
          f" with process start {paired_ratio(curl.walls, ours.walls):4.2f})"
          f"  rss ours {ours.rss:6.1f} MiB  curl {curl.rss:6.1f} MiB  {verdict}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--sizes", default="64,1024,5120", help="file sizes in MiB")
    parser.add_argument("--rounds", type=int, help="rounds per size (15 up to 1 GiB, 5 above)")
    parser.add_argument("--each", action="store_true", help="print every run's seconds")
    args = parser.parse_args()
    bench = os.path.join(os.path.abspath(args.build_dir), "bench", "transfer", "transfer_bench")
    if not os.access(bench, os.X_OK):
        sys.exit(f"no {bench}; build the target transfer_bench first")

    root = tempfile.mkdtemp(prefix="transfer-bench-")
    nginx, port, discard_port = start_nginx(root)
    try:
        env = dict(os.environ, TMPDIR=os.path.join(root, "tmp"))
        os.makedirs(env["TMPDIR"])
        local_dir = os.path.join(env["TMPDIR"], f"tarnwick-{os.geteuid()}")
        base = f"http://127.0.0.1:{port}"
        print(f"nginx on 127.0.0.1:{port} (discarding on {discard_port}), fresh targets")
        peaks = {"download": [], "upload": []}
        for size in (int(s) * MIB for s in args.sizes.split(",")):
            # The source, our copy and curl's (then the two uploads) at once.
            if shutil.disk_usage(root).free < 3 * size + 256 * MIB:
                print(f"skipped {size // MIB} MiB: not enough free space in {root}")
                continue
            rounds = args.rounds or (15 if size <= 1024 * MIB else 5)
            print(f"{size // MIB} MiB: {rounds} rounds")
            source = os.path.join(root, "www", "source.pdf")
            write_random_file(source, size)
            os.sync()
            curl_local = os.path.join(root, "curl-download.pdf")

            # Before each run both sides' files of the run before go: a file
            # left behind would be written back to disk during the run (and
            # only one side's run would pay for it).
            def clear_downloads():
                check_and_remove(our_downloads(local_dir) + [curl_local], size)
                remove_our_downloads(local_dir)

            our_download = [bench, "download", str(port), "/source.pdf"]
            runs = measure_both(
                rounds, (clear_downloads, our_download, env),
                (clear_downloads, ["curl", "-s", "-o", curl_local] + CURL_TIME + [base + "/source.pdf"], None))
            report("download", size, runs, "download", args.each)
            peaks["download"].append(runs[0].rss)
            # Our last download is the upload's source.
            clear_downloads()
            run_measured(our_download, env)
            upload_source = our_downloads(local_dir)[0]
            check_and_remove([source], size)
            os.sync()

            ours_target = os.path.join(root, "www", "up-ours.pdf")
            curl_target = os.path.join(root, "www", "up-curl.pdf")
            clear_targets = lambda: check_and_remove([ours_target, curl_target], size)
            runs = measure_both(
                rounds, (clear_targets, [bench, "upload", str(port), "/up-ours.pdf", upload_source], env),
                (clear_targets, ["curl", "-s", "-o", "/dev/null"] + CURL_TIME + ["-T", upload_source, base + "/up-curl.pdf"], None),
                upload_bytes=size)
            clear_targets()
            report("upload", size, runs, each=args.each)
            peaks["upload"].append(runs[0].rss)
            # The same uploads to a server that drops them: no disk on the
            # far side, so the figures are the two clients' own costs.
            discarded = f"http://127.0.0.1:{discard_port}/up.pdf"
            runs = measure_both(
                rounds, (lambda: None, [bench, "upload", str(discard_port), "/up.pdf", upload_source], env),
                (lambda: None, ["curl", "-s", "-o", "/dev/null"] + CURL_TIME + ["-T", upload_source, discarded], None),
                upload_bytes=size)
            report("discarded", size, runs, each=args.each)
            remove_our_downloads(local_dir)
        for label, values in peaks.items():
            if len(values) > 1:
                spread = max(values) - min(values)
                print(f"{label:9} peak RSS spread over sizes {spread:5.2f} MiB (goal <= {RSS_SPREAD_MIB:.0f})"
                      f"  {'ok' if spread <= RSS_SPREAD_MIB else 'MISSED'}")
    finally:
        nginx.terminate()
        nginx.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
