"""Version tags of files, conditional uploads, and the faults that change
an answer's size or framing."""

import socket
import unittest

from tests.support import DOCS, EmulatorTestCase

REPORT = DOCS + "/Report.pdf"
PLAN = DOCS + "/Quarterly Plan.pdf"


class ConditionalPutTest(EmulatorTestCase):
    def test_tags_on_every_answer_about_the_file(self):
        _, got, body = self.emulator.request("GET", REPORT)
        _, headed, _ = self.emulator.request("HEAD", REPORT)
        self.assertTrue(got["ETag"].startswith('"{'))
        self.assertEqual(headed["ETag"], got["ETag"])
        self.assertEqual(headed["Last-Modified"], got["Last-Modified"])
        status, put, _ = self.emulator.request("PUT", REPORT, body)
        self.assertEqual(status, 200)
        self.assertNotEqual(put["ETag"], got["ETag"])

    def test_if_match_decides_the_upload(self):
        _, headers, body = self.emulator.request("GET", PLAN)
        current = headers["ETag"]
        # tag sent, expected status
        cases = [
            ('"{00000000-0000-0000-0000-000000000000},1"', 412),
            ('"{x},1", ' + current, 200),  # a list, one of them right
            ("*", 200),
        ]
        for condition, expected in cases:
            with self.subTest(condition=condition):
                status, answer, _ = self.emulator.request("PUT", PLAN, body, {"If-Match": condition})
                self.assertEqual(status, expected)
                if status == 200:
                    self.assertNotEqual(answer["ETag"], current)
                    current = answer["ETag"]
        status, _, _ = self.emulator.request("PUT", DOCS + "/New one.pdf", body, {"If-Match": "*"})
        self.assertEqual(status, 412)


class SizeFaultTest(EmulatorTestCase):
    def tearDown(self):
        self.emulator.control("DELETE", "faults")

    def test_no_length_and_padding(self):
        self.emulator.control("POST", "faults", {"path": REPORT, "method": "HEAD", "no_length": True,
                                                 "times": 1})
        _, headers, _ = self.emulator.request("HEAD", REPORT)
        self.assertIsNone(headers["Content-Length"])
        self.emulator.control("POST", "faults", {"path": REPORT, "method": "GET", "answer_bytes": 300000,
                                                 "times": 1})
        _, headers, body = self.emulator.request("GET", REPORT)
        self.assertEqual(headers["Content-Length"], "300000")
        self.assertEqual(len(body), 300000)
        self.assertTrue(body.startswith(b"%PDF"))
        self.assertEqual(body[-10:], b" " * 10)

    def test_endless_answer_runs_until_the_client_leaves(self):
        self.emulator.control("POST", "faults", {"path": REPORT, "method": "GET", "endless": True,
                                                 "times": 1})
        with socket.create_connection((self.emulator.host, self.emulator.port), timeout=15) as peer:
            peer.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n"
                          % REPORT.replace(" ", "%20")).encode())
            received = b""
            while len(received) < 2 * 1024 * 1024:
                piece = peer.recv(65536)
                self.assertTrue(piece, "the answer ended")
                received += piece
        head = received.split(b"\r\n\r\n", 1)[0].lower()
        self.assertNotIn(b"content-length", head)
        # The emulator goes on serving after the client left.
        status, _, _ = self.emulator.request("HEAD", REPORT)
        self.assertEqual(status, 200)

    def test_touch_moves_the_tags_on_and_keeps_the_bytes(self):
        _, before, body = self.emulator.request("GET", PLAN)
        self.emulator.control("POST", "faults", {"path": PLAN, "method": "PUT", "touch": True, "times": 1})
        status, _, _ = self.emulator.request("PUT", PLAN, body, {"If-Match": before["ETag"]})
        self.assertEqual(status, 412)
        _, after, same = self.emulator.request("GET", PLAN)
        self.assertNotEqual(after["ETag"], before["ETag"])
        self.assertEqual(same, body)


if __name__ == "__main__":
    unittest.main()
