"""A server that sends one byte a second: the low-speed limit gives the
download up and says so, Ctrl-C cancels a dripping download and comes back
to the prompt, SIGTERM cancels a stalled upload and ends with the edit kept.

The slow server is a loopback proxy in front of the emulator that passes
every exchange on as it is, except the one it was told to drip or stall."""

import os
import re
import signal
import socket
import threading
import time
import unittest
from pathlib import Path

from harness import DEMO_DOCS, RoadTest
from test_console import Terminal

REPORT = DEMO_DOCS + "/Report.pdf"
TOO_SLOW = "sent too slowly"
DOWNLOAD_CANCELLED = "the download was cancelled"
UPLOAD_CANCELLED = "the upload was cancelled"
KEPT = "Your local copy has been kept here:\\n"
AT_START = "These local copies hold changes that never reached the SharePoint server"
NETWORK_ERROR = "due to a network error"

PROXY_SECONDS = 60  # no exchange is held longer, whatever the test does
STOP_SECONDS = 5
DRIP_PAUSE = 1.0
CANCEL_SECONDS = 2


def _read_head(stream, buffer):
    """(head, rest) once `buffer` plus what `stream` gives holds an empty
    line; (None, b"") when the peer closed first."""
    while b"\r\n\r\n" not in buffer:
        chunk = stream.recv(65536)
        if not chunk:
            return None, b""
        buffer += chunk
    head, _, rest = buffer.partition(b"\r\n\r\n")
    return head + b"\r\n\r\n", rest


def _content_length(head):
    found = re.search(rb"\r\ncontent-length:\s*(\d+)", head, re.I)
    return int(found.group(1)) if found else None


def _read_exactly(stream, buffer, length):
    while len(buffer) < length:
        chunk = stream.recv(65536)
        if not chunk:
            break
        buffer += chunk
    return buffer[:length], buffer[length:]


class SlowProxy:
    """Listens on 127.0.0.1; each client connection gets its own connection
    to the emulator, so that what the emulator ties to a connection stays
    tied. `slow` is (method, server path, "drip" or "stall"): the entity of
    the answer to that request comes a byte every DRIP_PAUSE seconds after
    its head, or no answer comes at all."""

    def __init__(self, upstream_port, slow):
        self.upstream_port = upstream_port
        self.method, self.path, self.mode = slow
        self.slow_started = threading.Event()  # the slow exchange has begun
        self.client_left = threading.Event()   # its client went away
        self._stop = threading.Event()
        self._listener = socket.socket()
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(16)
        self._listener.settimeout(0.2)
        self.port = self._listener.getsockname()[1]
        self._threads = [threading.Thread(target=self._accept, daemon=True)]
        self._threads[0].start()

    def url(self, server_path):
        from urllib.parse import quote
        return "http://127.0.0.1:%d%s" % (self.port, quote(server_path, safe="/"))

    def stop(self):
        self._stop.set()
        for thread in self._threads:
            thread.join(STOP_SECONDS)
        self._listener.close()

    def _accept(self):
        while not self._stop.is_set():
            try:
                client, _ = self._listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            thread = threading.Thread(target=self._serve, args=(client,), daemon=True)
            self._threads.append(thread)
            thread.start()

    def _is_slow(self, head):
        request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
        method, target = request_line.split(" ")[:2]
        from urllib.parse import unquote
        return method == self.method and unquote(target.split("?")[0]) == self.path

    def _serve(self, client):
        client.settimeout(PROXY_SECONDS)
        try:
            with client, socket.create_connection(("127.0.0.1", self.upstream_port), PROXY_SECONDS) as upstream:
                buffer = b""
                while not self._stop.is_set():
                    head, buffer = _read_head(client, buffer)
                    if head is None:
                        return
                    body, buffer = _read_exactly(client, buffer, _content_length(head) or 0)
                    if self._is_slow(head):
                        self.slow_started.set()
                        self._slow_exchange(client, upstream, head + body)
                        return
                    upstream.sendall(head + body)
                    answer, keep = self._answer(upstream, head)
                    client.sendall(answer)
                    if not keep:
                        return
        except OSError:
            pass

    def _answer(self, upstream, request_head):
        """The emulator's whole answer, and whether the connection stays."""
        head, rest = _read_head(upstream, b"")
        if head is None:
            return b"", False
        length = _content_length(head)
        if request_head.startswith(b"HEAD ") or head.split(b" ")[1] in (b"204", b"304"):
            length = 0
        if length is None:  # ends with the connection
            while True:
                chunk = upstream.recv(65536)
                if not chunk:
                    return head + rest, False
                rest += chunk
        body, _ = _read_exactly(upstream, rest, length)
        return head + body, b"connection: close" not in head.lower()

    def _slow_exchange(self, client, upstream, request):
        if self.mode == "stall":
            # Takes the request and never answers, until the client leaves.
            while not self._stop.is_set():
                try:
                    if not client.recv(65536):
                        break
                except socket.timeout:
                    break
            self.client_left.set()
            return
        upstream.sendall(request)
        answer, _ = self._answer(upstream, request)
        head, _, body = answer.partition(b"\r\n\r\n")
        try:
            client.sendall(head + b"\r\n\r\n")
        except OSError:
            self.client_left.set()
            return
        for byte in body:
            if self._stop.wait(DRIP_PAUSE):
                return
            try:
                client.sendall(bytes([byte]))
            except OSError:
                self.client_left.set()
                return


class SlowServerTest(RoadTest):
    def slow_proxy(self, method, server_path, mode):
        proxy = SlowProxy(int(self.emulator.base.rsplit(":", 1)[1].strip("/")), (method, server_path, mode))
        self.addCleanup(proxy.stop)
        return proxy

    def environment(self, **settings):
        environment = dict(os.environ)
        environment.update(settings)
        return environment

    def test_a_dripping_download_is_given_up_as_too_slow_naming_the_server(self):
        proxy = self.slow_proxy("GET", REPORT, "drip")
        env = self.environment(TARNWICK_HTTP_LOW_SPEED_BYTES="100", TARNWICK_HTTP_LOW_SPEED_SECONDS="2")
        transcript = self.varnex.run(["ok", "docs"], url=proxy.url(REPORT), env=env)
        self.assertTrue(proxy.slow_started.is_set(), transcript)
        boxes = [text for text in transcript.box_texts() if TOO_SLOW in text]
        self.assertEqual(len(boxes), 1, transcript)
        self.assertIn("The server 127.0.0.1 sent too slowly (less than 100 bytes a second for 2 s)", boxes[0])
        self.assertIn("no documents", transcript.lines, transcript)
        self.assertEqual(transcript.returncode, 1, transcript)  # the error box
        self.assertNotIn("refused", transcript.stderr)
        self.assertEqual(self.varnex.local_copies(), [])

    def test_ctrl_c_cancels_a_dripping_download_and_comes_back_to_the_prompt(self):
        proxy = self.slow_proxy("GET", REPORT, "drip")
        env = {k: v for k, v in os.environ.items()}
        env.update(TERM="xterm", TMPDIR=str(self.varnex.tmpdir), LANG="C.UTF-8")
        term = Terminal(["--settings", str(self.varnex.settings), "--ViewSPDoc", proxy.url(REPORT)], env,
                        str(self.varnex.workdir))
        # The download is the first thing the start does.
        self.assertTrue(proxy.slow_started.wait(30), term.text())
        term.expect("Ctrl-C cancels")
        term.type("\x03")
        term.expect(DOWNLOAD_CANCELLED, timeout=CANCEL_SECONDS)
        term.expect("answer (ok)> ")
        term.type("\r")
        term.expect("varnex> ")
        term.type("docs\r")
        term.expect("no documents")
        term.type("quit\r")
        self.assertEqual(term.wait(), 0, term.text())
        self.assertEqual(term.text().count(DOWNLOAD_CANCELLED), 1, term.text())
        self.assertNotIn(NETWORK_ERROR, term.text())
        self.assertEqual(self.varnex.local_copies(), [])
        self.assertEqual(len(self.file_requests("GET", REPORT)), 1)

    def test_a_windowed_host_cancels_on_ctrl_c_too(self):
        # The windows live on the request layer's wait hook meanwhile.
        proxy = self.slow_proxy("GET", REPORT, "drip")
        env = self.environment(QT_QPA_PLATFORM="offscreen")
        with self.varnex.start(url=proxy.url(REPORT), extra_args=["--ui", "window"], env=env) as host:
            self.assertTrue(proxy.slow_started.wait(30), host.text())
            host.signal(signal.SIGINT)
            host.expect(re.escape(DOWNLOAD_CANCELLED), timeout=CANCEL_SECONDS)
            host.send("ok", "docs")
            host.expect("^no documents$")
            transcript = host.finish()
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual(self.varnex.local_copies(), [])

    def test_sigterm_cancels_a_stalled_upload_and_keeps_the_edit(self):
        proxy = self.slow_proxy("PUT", REPORT, "stall")
        with self.varnex.start(url=proxy.url(REPORT)) as host:
            host.send("click 1005", "edit title Kept through a cancel", "save")
            self.assertTrue(proxy.slow_started.wait(30), host.text())
            host.signal(signal.SIGTERM)
            started = time.monotonic()
            self.assertTrue(proxy.client_left.wait(CANCEL_SECONDS * 5), host.text())
            self.assertLess(time.monotonic() - started, CANCEL_SECONDS)
            transcript = host.wait_exit()
        self.assertEqual(transcript.returncode, 128 + signal.SIGTERM, transcript)
        self.assertEqual(transcript.count(UPLOAD_CANCELLED), 1, transcript)
        self.assertNoBox(transcript, NETWORK_ERROR)
        kept = [text.split(KEPT)[1] for text in transcript.box_texts() if KEPT in text]
        self.assertEqual(len(kept), 1, transcript)
        path = Path(kept[0])
        self.assertIn(b"Kept through a cancel", path.read_bytes())
        self.assertNotIn("CheckInFile", self.ops())
        self.assertEqual(self.file_requests("PUT", REPORT), [])
        later = self.varnex.run(["docs"])
        at_start = [text for text in later.box_texts() if AT_START in text]
        self.assertEqual(len(at_start), 1, later)
        self.assertIn(str(path), at_start[0])


if __name__ == "__main__":
    unittest.main()
