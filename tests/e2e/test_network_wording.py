"""Network failures say why in words: a certificate for another server
names the server it is for, a header line too large and a redirect loop
each get their own line under the message. The servers are tiny loopback
ones made by the test; the certificate's authority is trusted through
SSL_CERT_FILE, as OpenSSL programs read it."""

import os
import shutil
import socket
import ssl
import subprocess
import tempfile
import threading
import unittest
from pathlib import Path

from harness import DEMO_DOCS, Varnex, require_programs

REPORT = DEMO_DOCS + "/Report.pdf"
SERVER_SECONDS = 30
OTHER_NAMES = "other.example, www.other.example"


class TinyServer:
    """Answers every request on 127.0.0.1 with `answer(path)` (bytes), over
    TLS when given a context. Connections are served one thread each and
    held no longer than SERVER_SECONDS."""

    def __init__(self, answer, context=None):
        self.answer = answer
        self.context = context
        self.requests = []
        self._stop = threading.Event()
        self._listener = socket.socket()
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(16)
        self._listener.settimeout(0.2)
        self.port = self._listener.getsockname()[1]
        self._thread = threading.Thread(target=self._accept, daemon=True)
        self._thread.start()

    def url(self, path, scheme="http"):
        from urllib.parse import quote
        return "%s://127.0.0.1:%d%s" % (scheme, self.port, quote(path, safe="/"))

    def stop(self):
        self._stop.set()
        self._thread.join(SERVER_SECONDS)
        self._listener.close()

    def _accept(self):
        while not self._stop.is_set():
            try:
                connection, _ = self._listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            threading.Thread(target=self._serve, args=(connection,), daemon=True).start()

    def _serve(self, connection):
        connection.settimeout(SERVER_SECONDS)
        try:
            if self.context is not None:
                connection = self.context.wrap_socket(connection, server_side=True)
            with connection:
                buffer = b""
                while not self._stop.is_set():
                    while b"\r\n\r\n" not in buffer:
                        chunk = connection.recv(65536)
                        if not chunk:
                            return
                        buffer += chunk
                    head, _, buffer = buffer.partition(b"\r\n\r\n")
                    path = head.split(b" ")[1].decode("latin-1")
                    self.requests.append(path)
                    connection.sendall(self.answer(path))
        except (OSError, ssl.SSLError):
            pass


def header_line_of_20_mb(path):
    return b"HTTP/1.1 200 OK\r\nX-Note: " + b"n" * (20 * 1024 * 1024) + b"\r\nContent-Length: 0\r\n\r\n"


def redirect_loop(path):
    return ("HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n" % path).encode()


class WordingTest(unittest.TestCase):
    def setUp(self):
        require_programs()
        work = tempfile.mkdtemp(prefix="tarnwick-e2e-")
        self.addCleanup(shutil.rmtree, work, True)
        self.varnex = Varnex(Path(work) / "host")

    def serve(self, answer, context=None):
        server = TinyServer(answer, context)
        self.addCleanup(server.stop)
        return server

    def test_a_header_line_too_large_and_a_redirect_loop_are_told_in_words(self):
        cases = [
            ("header line of 20 MB", header_line_of_20_mb,
             "The answer of the server 127.0.0.1 has a header line too large to read."),
            ("redirect loop", redirect_loop,
             "The server 127.0.0.1 redirected the request too many times (the redirects go round in a loop)."),
        ]
        for name, answer, words in cases:
            with self.subTest(name):
                self.setUp()
                server = self.serve(answer)
                transcript = self.varnex.run(["ok", "docs"], url=server.url(REPORT))
                self.assertTrue(server.requests, transcript)
                boxes = [text for kind, text in transcript.boxes() if kind.startswith("error")]
                self.assertEqual(len(boxes), 1, transcript)
                # The reason line follows the message.
                self.assertTrue(boxes[0].endswith("\\n" + words), transcript)
                self.assertNotIn("The error code is 8.", boxes[0])
                self.assertIn("no documents", transcript.lines)

    def test_a_certificate_for_another_server_names_the_server_it_is_for(self):
        folder = Path(tempfile.mkdtemp(prefix="tarnwick-names-"))
        self.addCleanup(shutil.rmtree, folder, True)
        make = (
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Test-Authority"
            " -addext basicConstraints=critical,CA:TRUE -keyout ca.key -out ca.pem"
            " && openssl req -newkey rsa:2048 -nodes -subj /CN=other.example -keyout leaf.key -out leaf.csr"
            " && printf 'subjectAltName=DNS:other.example,DNS:www.other.example\\n' > names.cnf"
            " && openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
            " -extfile names.cnf -out leaf.pem")
        subprocess.run(make, shell=True, cwd=folder, check=True, capture_output=True, timeout=60)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(folder / "leaf.pem", folder / "leaf.key")
        server = self.serve(lambda path: b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", context)
        env = dict(os.environ, SSL_CERT_FILE=str(folder / "ca.pem"))
        for answer in ("no", "yes"):
            with self.subTest(answer):
                transcript = self.varnex.run([answer], url=server.url(REPORT, "https"), env=env)
                questions = [text for kind, text in transcript.boxes() if kind == "warning yes/no"]
                self.assertTrue(questions, transcript)
                self.assertIn("The certificate of the server 127.0.0.1:%d is for another server: %s."
                              % (server.port, OTHER_NAMES), questions[0])
                self.assertNotIn("untrusted", questions[0])
                # Declined, nothing reached the server; accepted, the requests went on.
                self.assertEqual(bool(server.requests), answer == "yes", transcript)


if __name__ == "__main__":
    unittest.main()
