#!/usr/bin/python3
"""Download and upload throughput and peak memory of the plug-in's transfer
code beside curl, both against one private nginx on loopback.

    bench/transfer/run_bench.py BUILD_DIR [--sizes 64,1024,5120] [--rounds 5]

BUILD_DIR holds bench/transfer/transfer_bench. Needs Debian's nginx, curl
and time. Every target is deleted before each run (overwriting a file costs any
program on ext4 about half its speed), and the rounds alternate which program
goes first. Prints one line per transfer with
MB/s, the ratio to curl and peak RSS; the goals are an upload ratio of at
least 0.95, a download ratio of at least 1.0, at most 32 MiB of RSS, and the
same peak RSS (within 1 MiB) for every size in each direction. A size whose
files do not fit in the free space (three copies) is skipped with a note.
"""
import argparse
import glob
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024
RATIO_GOALS = {"download": 1.0, "upload": 0.95}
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


def nginx_config(root, port):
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
}}
"""


def start_nginx(root):
    for name in ("www", "temp"):
        os.makedirs(os.path.join(root, name), exist_ok=True)
    port = free_port()
    conf = os.path.join(root, "nginx.conf")
    with open(conf, "w") as f:
        f.write(nginx_config(root, port))
    proc = subprocess.Popen(["/usr/sbin/nginx", "-p", root, "-c", conf, "-e", os.path.join(root, "error.log")])
    for _ in range(100):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.1):
                return proc, port
        except OSError:
            time.sleep(0.05)
    proc.terminate()
    sys.exit("nginx did not start; see " + os.path.join(root, "error.log"))


def run_measured(argv, env=None):
    """Wall seconds and peak RSS (MiB) of one child process. GNU time starts
    it: a child forked from this interpreter would count the interpreter's
    pages in its own peak."""
    with tempfile.NamedTemporaryFile("r") as rss_file:
        start = time.monotonic()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_file.name] + argv, env=env,
                                stdout=subprocess.DEVNULL)
        seconds = time.monotonic() - start
        if result.returncode != 0:
            sys.exit(f"failed: {' '.join(argv)}")
        return seconds, int(rss_file.read().split()[-1]) / 1024.0


def remove(path):
    if os.path.exists(path):
        os.unlink(path)


def our_downloads(local_dir):
    """The copies our downloads left: each process keeps its own folder."""
    return glob.glob(os.path.join(local_dir, "process-*", "source.pdf"))


def remove_our_downloads(local_dir):
    for path in our_downloads(local_dir):
        shutil.rmtree(os.path.dirname(path), ignore_errors=True)


def best_of_both(rounds, ours, curl):
    """Best wall seconds and peak RSS of each side, over `rounds` rounds that
    alternate which side goes first. Each side is (prepare, argv, env). Run
    one side's rounds all before the other's and the first side always meets
    the page cache still writing back what the step before it wrote; that
    alone cost whichever went first about a tenth of its ratio."""
    results = [[None, 0.0], [None, 0.0]]
    sides = [ours, curl]
    for round_index in range(rounds):
        order = (0, 1) if round_index % 2 == 0 else (1, 0)
        for side in order:
            prepare, argv, env = sides[side]
            prepare()
            seconds, rss = run_measured(argv, env)
            best = results[side]
            best[0] = seconds if best[0] is None else min(best[0], seconds)
            best[1] = max(best[1], rss)
    return tuple(results[0]), tuple(results[1])


def report(label, size, ours, curl):
    (our_s, our_rss), (curl_s, curl_rss) = ours, curl
    ratio = curl_s / our_s
    verdict = "ok" if ratio >= RATIO_GOALS[label] and our_rss <= RSS_GOAL_MIB else "MISSED"
    print(f"{label:9} {size // MIB:5} MiB  ours {size / MIB / our_s:8.1f} MB/s  curl {size / MIB / curl_s:8.1f} MB/s"
          f"  ratio {ratio:5.2f}  rss ours {our_rss:6.1f} MiB  curl {curl_rss:6.1f} MiB  {verdict}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--sizes", default="64,1024,5120", help="file sizes in MiB")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    bench = os.path.join(os.path.abspath(args.build_dir), "bench", "transfer", "transfer_bench")
    if not os.access(bench, os.X_OK):
        sys.exit(f"no {bench}; build the target transfer_bench first")

    root = tempfile.mkdtemp(prefix="transfer-bench-")
    nginx, port = start_nginx(root)
    try:
        env = dict(os.environ, TMPDIR=os.path.join(root, "tmp"))
        os.makedirs(env["TMPDIR"])
        local_dir = os.path.join(env["TMPDIR"], f"tarnwick-{os.geteuid()}")
        base = f"http://127.0.0.1:{port}"
        print(f"nginx on 127.0.0.1:{port}, best of {args.rounds} rounds, fresh targets")
        peaks = {"download": [], "upload": []}
        for size in (int(s) * MIB for s in args.sizes.split(",")):
            # The source, our copy and curl's (then the two uploads) at once.
            if shutil.disk_usage(root).free < 3 * size + 256 * MIB:
                print(f"skipped {size // MIB} MiB: not enough free space in {root}")
                continue
            source = os.path.join(root, "www", "source.pdf")
            write_random_file(source, size)
            curl_local = os.path.join(root, "curl-download.pdf")
            ours, curl = best_of_both(
                args.rounds, (lambda: remove_our_downloads(local_dir), [bench, "download", str(port), "/source.pdf"], env),
                (lambda: remove(curl_local), ["curl", "-s", "-o", curl_local, base + "/source.pdf"], None))
            downloads = our_downloads(local_dir)
            ours_local = downloads[0] if len(downloads) == 1 else ""
            if not ours_local or os.path.getsize(ours_local) != size:
                sys.exit("download came out the wrong size")
            report("download", size, ours, curl)
            peaks["download"].append(ours[1])
            remove(curl_local)
            remove(source)

            upload_source = ours_local
            ours_target = os.path.join(root, "www", "up-ours.pdf")
            curl_target = os.path.join(root, "www", "up-curl.pdf")
            ours, curl = best_of_both(
                args.rounds, (lambda: remove(ours_target), [bench, "upload", str(port), "/up-ours.pdf", upload_source], env),
                (lambda: remove(curl_target), ["curl", "-s", "-T", upload_source, base + "/up-curl.pdf"], None))
            if os.path.getsize(ours_target) != size:
                sys.exit("upload came out the wrong size")
            report("upload", size, ours, curl)
            peaks["upload"].append(ours[1])
            for path in (source, curl_local, ours_target, curl_target):
                remove(path)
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
