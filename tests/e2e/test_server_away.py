"""A server that goes away and comes back at the same address: refusing
connections, resetting them, or stopped and started again with its state.
What varnex tells while it is away, and that the same address opens again
once it is back."""

from harness import DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
OPEN_QUESTION = 'dialog 1008 "Varnex Reader"'
REFUSED = "The server 127.0.0.1 refused the connection."
BROKE_OFF = "The connection to the server 127.0.0.1 broke off before the answer was complete."


class ServerAwayTest(RoadTest):
    def open_report(self, address):
        """Opens the report at `address`: the error boxes it met, and
        whether the open question came."""
        transcript = self.varnex.run(["click 1", "ok"], url=address)
        errors = [text for kind, text in transcript.boxes() if kind == "error ok"]
        return errors, OPEN_QUESTION in transcript.text

    def test_away_then_back_at_the_same_address(self):
        # how it goes, what varnex tells meanwhile, how it comes back
        cases = [
            ("refusing", lambda e: e.go_offline(), REFUSED, lambda e: e.come_back()),
            ("resetting", lambda e: e.go_offline(mode="reset"), BROKE_OFF, lambda e: e.come_back()),
            ("stopped", lambda e: e.stop(), REFUSED, lambda e: e.restart()),
        ]
        for name, go, words, come_back in cases:
            with self.subTest(name):
                self.reset()
                address = self.emulator.url(REPORT)
                go(self.emulator)
                errors, asked = self.open_report(address)
                self.assertEqual(len(errors), 1, errors)
                self.assertTrue(errors[0].endswith("\\n" + words), errors[0])
                self.assertFalse(asked)
                come_back(self.emulator)
                self.assertEqual(self.emulator.url(REPORT), address)
                self.assertEqual(self.open_report(address), ([], True))

    def test_started_again_it_keeps_what_was_saved(self):
        saved = b"%PDF-1.4\n% saved before the maintenance window\n%%EOF\n"
        status, _, _ = self.emulator.fetch("PUT", REPORT, body=saved)
        self.assertEqual(status, 200)
        self.emulator.restart()
        self.assertEqual(self.server_item(REPORT), (200, saved))
        # The request log goes on: the PUT before the restart is in it.
        self.assertIn(("PUT", REPORT), [(r.method, r.path) for r in self.emulator.requests()])
