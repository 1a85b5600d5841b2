"""A server that goes away and comes back: restarted on its port with its
state, refusing connections for a while or until told, or accepting and
resetting them."""

import http.client
import os
import shutil
import signal
import time
import unittest

from tests.support import DOCS, Emulator

REPORT = DOCS + "/Report.pdf"
# Bounds of the waits for a state the server reaches by itself.
SETTLE_SECONDS = 10
POLL_SECONDS = 0.05


def reach(emulator):
    """What a new connection meets: "answers", "refused" or "reset"."""
    try:
        status, _, _ = emulator.request("GET", REPORT)
    except ConnectionRefusedError:
        return "refused"
    except (ConnectionResetError, http.client.RemoteDisconnected):
        return "reset"
    return "answers" if status == 200 else "status %d" % status


def wait_for(emulator, wanted):
    deadline = time.monotonic() + SETTLE_SECONDS
    seen = reach(emulator)
    while seen != wanted and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
        seen = reach(emulator)
    return seen


class RestartTest(unittest.TestCase):
    def test_started_again_on_its_port_it_keeps_its_state_and_log(self):
        first = Emulator()
        self.addCleanup(shutil.rmtree, first.state, True)
        content = b"%PDF-1.4\n% saved before the restart\n%%EOF\n"
        status, _, _ = first.request("PUT", REPORT, content)
        self.assertEqual(status, 200)
        first.stop(remove=False)
        self.assertEqual(reach(first), "refused")

        second = Emulator("--port", str(first.port), state=first.state)
        self.addCleanup(second.stop)
        self.assertEqual(second.base, first.base)
        status, _, body = second.request("GET", REPORT)
        self.assertEqual((status, body), (200, content))
        # The log goes on where the first process left it.
        logged = [(record["method"], record["path"]) for record in second.log_records()]
        self.assertIn(("PUT", "/sites/demo/Shared%20Documents/Report.pdf"), logged)


class OfflineTest(unittest.TestCase):
    def setUp(self):
        self.emulator = Emulator()
        self.addCleanup(self.emulator.stop)

    def offline(self, **payload):
        return self.emulator.control("POST", "offline", payload)

    def test_away_for_a_while_or_until_told(self):
        emulator = self.emulator
        # how it goes, what a client meets, how it comes back
        cases = [
            ("refuse for a while", lambda: self.offline(seconds=1), "refused", None),
            ("refuse until told", lambda: self.offline(), "refused",
             lambda: os.kill(emulator.process.pid, signal.SIGUSR2)),
            ("signal", lambda: os.kill(emulator.process.pid, signal.SIGUSR1), "refused",
             lambda: os.kill(emulator.process.pid, signal.SIGUSR2)),
            ("reset for a while", lambda: self.offline(mode="reset", seconds=1), "reset", None),
            ("reset until told", lambda: self.offline(mode="reset"), "reset",
             lambda: emulator.control("DELETE", "offline")),
        ]
        for name, go, met, come_back in cases:
            with self.subTest(name):
                go()
                self.assertEqual(wait_for(emulator, met), met)
                if come_back is None:
                    self.assertEqual(wait_for(emulator, "answers"), "answers")
                    continue
                # Told nothing, it stays away.
                self.assertEqual(reach(emulator), met)
                come_back()
                self.assertEqual(wait_for(emulator, "answers"), "answers")
                self.assertEqual(emulator.control("GET", "offline"), (200, {"mode": "online"}))

    def test_a_kept_connection_goes_down_with_the_server(self):
        kept = self.emulator.connection()
        self.addCleanup(kept.close)
        status, _, _ = self.emulator.request("GET", REPORT, connection=kept)
        self.assertEqual(status, 200)
        self.offline()
        with self.assertRaises((ConnectionError, http.client.RemoteDisconnected, BrokenPipeError)):
            self.emulator.request("GET", REPORT, connection=kept)
        os.kill(self.emulator.process.pid, signal.SIGUSR2)
        self.assertEqual(wait_for(self.emulator, "answers"), "answers")

    def test_requests_while_away_are_not_logged_as_answered(self):
        mark = len(self.emulator.log_records())
        self.offline(mode="reset")
        self.assertEqual(reach(self.emulator), "reset")
        self.emulator.control("DELETE", "offline")
        self.assertEqual(self.emulator.log_records()[mark:], [])

    def test_a_wrong_request_changes_nothing(self):
        for payload in ({"mode": "sleep"}, {"seconds": -1}, {"seconds": "soon"}):
            with self.subTest(payload=payload):
                status, _ = self.offline(**payload)
                self.assertEqual(status, 400)
                self.assertEqual(reach(self.emulator), "answers")


if __name__ == "__main__":
    unittest.main()
