"""What the host shows: the enable state of the six commands in ribbon and
classic hosts, and the recent files and folders kept between runs."""

import re
import sqlite3
import time
import unittest

from harness import CONTRACTS, DEMO_DOCS, RoadTest

REPORT = DEMO_DOCS + "/Report.pdf"
CONTRACT_B = CONTRACTS + "/Contract B.pdf"

RIBBON = ["Check In", "Check Out", "Discard Check Out", "Prepare Doc Properties"]
CLASSIC = ["OpenOnlineAccount", "SavetoOnlineAccount", "Checkin", "Checkout", "DiscardCheckout",
           "PrepareDocProperty"]


def command_states(transcript, names):
    """The last enable state `ui` printed for each of `names`."""
    states = {}
    for line in transcript.lines:
        found = re.match(r'^\s+(\S.*?) "[^"]*" (enabled|disabled)( >)?$', line)
        if found and found.group(1) in names:
            states[found.group(1)] = found.group(2) == "enabled"
    return [states.get(name) for name in names]


class EnableRulesTest(RoadTest):
    # situation, steps before `ui`, ribbon states, classic states
    # (ribbon: Check In, Check Out, Discard, Properties; classic: Open,
    # Save As, then the same four)
    CASES = [
        ("no document", None, [], [False] * 4, [True, False] + [False] * 4),
        ("local document", "local", [], [False] * 4, [True, True] + [False] * 4),
        ("opened, not checked out", REPORT, ["click 1"], [False, True, False, False],
         [True, True, False, True, False, False]),
        ("checked out", REPORT, ["click 1005"], [True, False, True, True],
         [True, True, True, False, True, True]),
        ("checked in again", REPORT, ["click 1005", "run Check In", "click 1", "ok"],
         [False, True, False, False], [True, True, False, True, False, False]),
    ]

    def local_pdf(self):
        _, _, pdf = self.emulator.fetch("GET", REPORT)
        path = self.varnex.workdir / "local.pdf"
        path.write_bytes(pdf)
        return path

    def test_rules(self):
        for situation, target, steps, ribbon, classic in self.CASES:
            for classic_host in (False, True):
                with self.subTest(situation=situation, classic=classic_host):
                    self.reset()
                    url = None
                    script = list(steps)
                    if target == "local":
                        script = ["open %s" % self.local_pdf()]
                    elif target:
                        url = self.emulator.url(target)
                    if classic_host:
                        # The classic menu's items run by path.
                        script = [step.replace("run Check In", "run SPServer>Checkin") for step in script]
                    transcript = self.varnex.run(script + ["ui"], url=url, classic=classic_host)
                    self.assertEqual(transcript.returncode, 0, transcript)
                    if classic_host:
                        self.assertEqual(command_states(transcript, CLASSIC), classic, transcript)
                        self.assertIn('  SPServer "SharePoint" enabled', transcript.lines)
                    else:
                        self.assertEqual(command_states(transcript, RIBBON), ribbon, transcript)

    def test_classic_prompt_keeps_the_menu_tip(self):
        transcript = self.varnex.run(["click 1"], url=self.emulator.url(REPORT), classic=True)
        self.assertIn('1004 label "Tip: When finished with the file, you can check it in using the SharePoint '
                      'menu."', transcript.dialog_block(1008))


class RecentListsTest(RoadTest):
    def settings(self, section_path):
        """The values of one section of the host's settings store."""
        with sqlite3.connect((self.varnex.settings / "settings.db").as_uri() + "?mode=ro", uri=True) as db:
            sections = {row[0]: (row[1], row[2]) for row in db.execute("SELECT id, parent, name FROM sections")}
            wanted = None
            for number in sections:
                parts, walk = [], number
                while walk in sections:
                    parent, name = sections[walk]
                    parts.insert(0, name)
                    walk = parent
                if "\\".join(parts) == section_path:
                    wanted = number
            if wanted is None:
                return {}
            return {name: bytes(data).decode("utf-16-le") for name, data in
                    db.execute("SELECT name, data FROM setting_values WHERE section = ?", (wanted,))}

    def test_recent_files_and_folders_survive_a_restart(self):
        base = self.emulator.base.rstrip("/")
        for server_path in (REPORT, CONTRACT_B):
            transcript = self.varnex.run(["click 1"], url=self.emulator.url(server_path))
            self.assertEqual(transcript.returncode, 0, transcript)
            time.sleep(1.1)  # the values are named by the second
        transcript = self.varnex.run(["recent", "open-recent 2", "click 1", "docs"])
        recent = [line for line in transcript.lines if re.match(r"^  \d http", line)]
        # Addresses kept as requested (so that they name the same file again), shown decoded.
        url = self.emulator.url
        self.assertEqual(recent, [
            '  1 %s "Contract B.pdf|%s%s/"' % (url(CONTRACT_B), base, CONTRACTS),
            '  2 %s "Report.pdf|%s%s/"' % (url(REPORT), base, DEMO_DOCS),
        ])
        self.assertIn("opening %s" % url(REPORT), transcript.lines)
        self.assertTrue(any(line.startswith("1 * ") and line.endswith("/Report.pdf") for line in transcript.lines))
        sites = self.settings("SharePoint\\Sites")
        self.assertEqual(list(sites.values()), [base])
        folders = self.settings("SharePoint\\Sites\\" + base)
        # Folders are kept as requested (see CurrentLocation::Record).
        self.assertIn(url(DEMO_DOCS) + "/", folders.values())
        self.assertIn(url(CONTRACTS) + "/", folders.values())
        # The reopened file moved to the top of the list.
        transcript = self.varnex.run(["recent"])
        recent = [line for line in transcript.lines if re.match(r"^  \d http", line)]
        self.assertTrue(recent[0].startswith("  1 %s " % url(REPORT)), recent)
        self.assertEqual(len(recent), 2)


if __name__ == "__main__":
    unittest.main()
