"""Real WebDAV servers for the end-to-end tests: Debian's Apache with mod_dav
and mod_dav_fs (class 2, locks), and nginx with its dav and dav-ext modules
(class 1, no locks). Each runs from a private configuration in a throw-away
folder, on a free loopback port, as the current user (as root, the files
belong to nobody, whom Apache then runs as). Each keeps an access log of the
method, path, status and the conditions every request carried."""

import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

START_SECONDS = 15
PORT_ATTEMPTS = 3
APACHE = "/usr/sbin/apache2"
APACHE_MODULES = "/usr/lib/apache2/modules"
NGINX = "/usr/sbin/nginx"
NGINX_DAV_EXT = "/usr/lib/nginx/modules/ngx_http_dav_ext_module.so"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LoggedRequest:
    def __init__(self, line):
        parts = line.rstrip("\n").split("\t")
        self.method, self.path, self.status = parts[0], parts[1], int(parts[2])
        self.if_header = parts[3] if len(parts) > 3 and parts[3] != "-" else ""
        self.if_match = parts[4] if len(parts) > 4 and parts[4] != "-" else ""
        self.if_none_match = parts[5] if len(parts) > 5 and parts[5] != "-" else ""
        # Seconds the server spent on it (nginx only).
        self.seconds = float(parts[6]) if len(parts) > 6 and parts[6] not in ("", "-") else None

    def __repr__(self):
        return "%s %s %d" % (self.method, self.path, self.status)


class DavServer:
    """Base: a folder www/ served at /dav/ of http://127.0.0.1:PORT."""

    name = "dav"
    locks = False

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="tarnwick-%s-" % self.name))
        self.www = self.root / "www"
        (self.www / "dav").mkdir(parents=True)
        self.port = free_port()
        self.process = None

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def file(self, path):
        return self.www / path.lstrip("/")

    def put_file(self, path, data, age_seconds=30):
        """Places a file as another client would, older than a second so
        that its ETag is a strong one."""
        target = self.file(path)
        target.write_bytes(data)
        then = time.time() - age_seconds
        os.utime(target, (then, then))
        self._give_to_server(target)

    def _give_to_server(self, path):
        pass

    def requests(self):
        log = self.root / "access.log"
        if not log.exists():
            return []
        return [LoggedRequest(line) for line in log.read_text().splitlines() if line.strip()]

    def start(self):
        """Starts the server. The free port is chosen before the server binds
        it, so another program may take it meanwhile: then the server is
        started again on another one, a bounded number of times."""
        for _ in range(PORT_ATTEMPTS):
            self._launch()
            if self._wait_until_listening():
                return self
            log = self._error_log()
            self.stop()
            if "Address already in use" not in log:
                break
            for name in ("error.log", "stderr.log"):
                (self.root / name).unlink(missing_ok=True)
            self.port = free_port()
        raise RuntimeError("%s did not start: %s" % (self.name, log))

    def _launch(self):
        raise NotImplementedError

    def _wait_until_listening(self):
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return True
            except OSError:
                time.sleep(0.05)
        return False

    def _error_log(self):
        """The error log, and what the server wrote on stderr before it had one."""
        texts = [path.read_text(errors="replace") for path in (self.root / "error.log", self.root / "stderr.log")
                 if path.exists()]
        return "".join(texts) or "(no error log)"

    def _popen(self, command):
        with open(self.root / "stderr.log", "wb") as stderr:
            return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=stderr)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.process = None

    def remove(self):
        self.stop()
        shutil.rmtree(self.root, ignore_errors=True)


class ApacheDav(DavServer):
    name = "apache"
    locks = True

    @staticmethod
    def available():
        return os.path.exists(APACHE) and os.path.exists(os.path.join(APACHE_MODULES, "mod_dav_fs.so"))

    def _give_to_server(self, path):
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(path, nobody.pw_uid, nobody.pw_gid)

    def _launch(self):
        root = self.root
        user = ""
        if os.geteuid() == 0:
            # Apache will not serve as root; nobody gets the files it serves.
            user = "User nobody\nGroup nogroup\n"
            nobody = pwd.getpwnam("nobody")
            for folder in (root, self.www, self.www / "dav"):
                os.chown(folder, nobody.pw_uid, nobody.pw_gid)
        modules = "".join("LoadModule %s_module %s/mod_%s.so\n" % (m, APACHE_MODULES, m)
                          for m in ("mpm_event", "authz_core", "dav", "dav_fs"))
        config = root / "httpd.conf"
        config.write_text(
            "ServerRoot %s\n" % root + modules + user +
            "ServerName 127.0.0.1\n"
            "Listen 127.0.0.1:%d\n" % self.port +
            "PidFile %s/httpd.pid\n" % root +
            "DefaultRuntimeDir %s\n" % root +
            "Mutex file:%s default\n" % root +
            "ErrorLog %s/error.log\nLogLevel warn\n" % root +
            'LogFormat "%%m\\t%%U\\t%%>s\\t%%{If}i\\t%%{If-Match}i\\t%%{If-None-Match}i" tarnwick\n'
            "CustomLog %s/access.log tarnwick\n" % root +
            "DAVLockDB %s/davlock\n" % root +
            "DocumentRoot %s\n" % self.www +
            "<Directory %s>\n  Dav On\n  Require all granted\n</Directory>\n" % self.www)
        self.process = self._popen([APACHE, "-f", str(config), "-DFOREGROUND"])


class NginxDav(DavServer):
    name = "nginx"
    locks = False

    @staticmethod
    def available():
        return os.path.exists(NGINX) and os.path.exists(NGINX_DAV_EXT)

    def _launch(self):
        root = self.root
        temp = root / "temp"
        temp.mkdir(exist_ok=True)
        user = "user root;\n" if os.geteuid() == 0 else ""
        config = root / "nginx.conf"
        config.write_text(
            "load_module %s;\n" % NGINX_DAV_EXT + user +
            "daemon off;\nmaster_process on;\nworker_processes 1;\n"
            "pid %s/nginx.pid;\nerror_log %s/error.log warn;\n" % (root, root) +
            "events { worker_connections 64; }\n"
            "http {\n"
            "  log_format tarnwick '$request_method\\t$uri\\t$status\\t$http_if\\t$http_if_match\\t$http_if_none_match\\t$request_time';\n"
            "  access_log %s/access.log tarnwick;\n" % root +
            "".join("  %s_temp_path %s/%s;\n" % (kind, temp, kind)
                    for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi")) +
            "  server {\n    listen 127.0.0.1:%d;\n    root %s;\n" % (self.port, self.www) +
            "    client_max_body_size 0;\n"
            "    location / {\n"
            "      dav_methods PUT DELETE MKCOL COPY MOVE;\n"
            "      dav_ext_methods PROPFIND OPTIONS;\n"
            "      dav_access user:rw;\n"
            "    }\n  }\n}\n")
        self.process = self._popen([NGINX, "-p", str(root), "-c", str(config), "-e", str(root / "error.log")])


def start_server(kind):
    """A started server of `kind` (ApacheDav or NginxDav); SkipTest when it
    is not installed."""
    if not kind.available():
        raise unittest.SkipTest("%s is not installed (scripts/install-packages)" % kind.name)
    return kind().start()
