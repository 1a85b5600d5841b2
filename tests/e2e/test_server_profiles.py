"""The roads against every behaviour profile of the emulator: servers that
tag the item anew on every change, name people by claims, refuse a restore
of a file not checked out, write dates in their locale, send lower-case
header names, escape backslashes, or sign in on another origin. The profile
comes from TARNWICK_E2E_PROFILE (one CTest entry each, e2e.profile.NAME);
without it the module runs on the default, classic.

Invariants over every profile: no overwrite question unless someone else
changed the content; a change of someone else's content is always asked
about; people are never shown by their claim; every road ends as it does
on the classic server."""

import os
import re
import unittest

from harness import DEMO_DOCS, RoadTest

PROFILE = os.environ.get("TARNWICK_E2E_PROFILE", "classic")

REPORT = DEMO_DOCS + "/Report.pdf"
PLAN = DEMO_DOCS + "/Quarterly Plan.pdf"
DRAFTS = "/sites/demo/Drafts"
CONTRACTS = "/sites/demo/Contracts"
RECORDS = "/sites/demo/Records"
DATASHEET = RECORDS + "/Datasheet.pdf"

CHECK_OUT_AND_OPEN = "click 1005"
OPEN_ONLY = "click 1"
CHECK_OUT_AND_SAVE = "click 1"
OVERWRITE_DIALOG = 1221
OVERWRITE = "click 1"
KEEP_BOTH = "click 1005"
CHECKED_IN = "The document has been checked in successfully."
PROPERTIES_MISSING = "The document could not be saved because some properties are missing."
SAVED_OPEN_IT = "has been saved successfully"
CLAIM = re.compile(r"\b[ic]:0.\.[wft]\|")


class ProfileTest(RoadTest):
    emulator_args = ("--profile", PROFILE)

    def puts(self, server_path, mark=0):
        return [r for r in self.emulator.requests()[mark:] if r.method == "PUT" and r.path == server_path]

    def assertNoQuestion(self, transcript):
        self.assertNotIn(OVERWRITE_DIALOG, transcript.dialogs(), transcript)

    def assertNoClaim(self, transcript):
        self.assertIsNone(CLAIM.search(transcript.text + transcript.stderr), transcript)

    def foreign_put(self, server_path, tail=b"%THEIRS\n"):
        """Someone else saves the file with a plain PUT, same size."""
        _, _, original = self.emulator.fetch("GET", server_path)
        theirs = original[: -len(tail)] + tail
        status, _, _ = self.emulator.fetch("PUT", server_path, body=theirs)
        self.assertIn(status, (200, 201, 204))
        return theirs

    def foreign_property_change(self, server_path):
        """Someone else changes a column of the item, not its content."""
        self.emulator.set_item_fields("/sites/demo", "Shared Documents", server_path, {"Title": "Theirs"})


class MainRoadTest(ProfileTest):
    def test_open_check_out_save_check_in(self):
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Mine", "save", "run Check In", "click 1",
                                            "ok", "close"])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertNoQuestion(transcript)
        self.assertBox(transcript, CHECKED_IN, times=1)
        names = self.ops()
        for operation in ("CheckOutFile", "PUT", "CheckInFile"):
            self.assertIn(operation, names)
        self.assertLess(names.index("CheckOutFile"), names.index("PUT"))
        self.assertLess(names.index("PUT"), names.index("CheckInFile"))
        self.assertEqual([r.status for r in self.puts(REPORT)], [200], transcript)
        self.assertIn(b"Mine", self.server_item(REPORT)[1])
        self.assertIsNone(self.emulator.item_state(REPORT)[0])


class OwnOperationsAskNothingTest(ProfileTest):
    """Our own check-out, check-in, property update and upload may move the
    server's tags; the save that follows asks nothing."""

    def test_each_own_operation_then_a_save(self):
        cases = {
            "check-out": [CHECK_OUT_AND_OPEN, "edit title One", "save"],
            "upload": [CHECK_OUT_AND_OPEN, "edit title One", "save", "edit title Two", "save"],
            "check-in kept checked out": [CHECK_OUT_AND_OPEN, "edit title One", "save", "run Check In",
                                          "check 1012", "click 1", "ok", "edit title Two", "save"],
            "check-out at save": [OPEN_ONLY, "edit title One", "save", CHECK_OUT_AND_SAVE],
        }
        for name, script in cases.items():
            with self.subTest(operation=name):
                self.reset()
                transcript = self.open_doc(REPORT, script + ["close", "no"])
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertNoQuestion(transcript)
                self.assertTrue(self.puts(REPORT), transcript)
                self.assertTrue(all(r.status == 200 for r in self.puts(REPORT)), transcript)

    def test_a_property_update_then_a_save(self):
        transcript = self.open_doc(DATASHEET, [
            CHECK_OUT_AND_OPEN, "run Prepare Doc Properties", 'dblclick 1016 "Document Code(Required)"',
            "set 1017 DC-0042", "click 1", "click 1", "edit title After", "save", "close", "no"])
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertNoQuestion(transcript)
        self.assertTrue(any(r.operation == "UpdateListItems" for r in self.emulator.requests()))
        self.assertEqual([r.status for r in self.puts(DATASHEET)], [200], transcript)


class ForeignChangesTest(ProfileTest):
    """Someone else's change of the content is asked about on every
    profile; a change of theirs to the item alone is not."""

    def save_after(self, change, open_choice, after_save):
        """Opens the file, lets `change` happen on the server, edits and
        saves; the end of the input answers what is still asked."""
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(open_choice, "docs")
            host.expect(r"^1 \* ")
            change()
            host.send("edit title Mine", "save", *after_save)
            return host.finish()

    def test_content_changed_by_someone_else_is_asked_about(self):
        rows = {
            "while checked out": (CHECK_OUT_AND_OPEN, []),
            "between the download and our check-out": (OPEN_ONLY, [CHECK_OUT_AND_SAVE]),
        }
        for name, (open_choice, after_save) in rows.items():
            with self.subTest(when=name):
                self.reset()
                theirs = None

                def change():
                    nonlocal theirs
                    theirs = self.foreign_put(REPORT)

                transcript = self.save_after(change, open_choice, after_save)
                self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
                # Don't Save, the default (the end of the input): theirs stays.
                self.assertEqual(self.server_item(REPORT)[1], theirs)

    def test_their_change_of_the_item_alone_asks_nothing(self):
        transcript = self.save_after(lambda: self.foreign_property_change(REPORT), CHECK_OUT_AND_OPEN, [])
        self.assertNoQuestion(transcript)
        self.assertIn(b"Mine", self.server_item(REPORT)[1])

    def test_keep_both_then_the_document_is_the_new_file(self):
        with self.varnex.start(url=self.emulator.url(REPORT)) as host:
            host.expect(r'^  2 button "Cancel"')
            host.send(CHECK_OUT_AND_OPEN, "docs")
            host.expect(r"^1 \* ")
            theirs = self.foreign_put(REPORT)
            host.send("edit title Mine", "save")
            host.expect(r'^  2 button "Don\'t Save" default')
            host.send(KEEP_BOTH)
            host.expect(r"Yours has been saved as")
            host.send("ok", "edit title Mine again", "save", "docs")
            host.expect(r"^1 \* ")
            transcript = host.finish()
        self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
        mine = DEMO_DOCS + "/Report (alice's changes).pdf"
        block = "\n".join(transcript.dialog_block(OVERWRITE_DIALOG))
        self.assertIn("\u201cReport (alice's changes).pdf\u201d", block)
        self.assertNotIn("NAME (LOGIN", block)
        self.assertEqual(self.server_item(REPORT)[1], theirs)
        self.assertIn(b"Mine again", self.server_item(mine)[1])
        self.assertEqual(self.server_item(DEMO_DOCS + "/Report (alice's changes) 2.pdf")[0], 404)
        self.assertNoClaim(transcript)


class PeopleTest(ProfileTest):
    def test_the_owner_of_a_check_out_is_shown_as_a_person(self):
        self.emulator.set_checkout(REPORT, "TARNWICK\\bob")
        transcript = self.open_doc(REPORT, ["no"])
        questions = [text for _, text in transcript.boxes() if "has been checked out by" in text]
        self.assertEqual(len(questions), 1, transcript)
        self.assertRegex(questions[0], r"checked out by (?i:tarnwick)\\bob\.")
        self.assertNotIn("&#", questions[0])
        self.assertNoClaim(transcript)


class SaveAsTest(ProfileTest):
    def save_as(self, folder, name, after):
        return [CHECK_OUT_AND_OPEN, "filepage saveas SharePoint", "set 1036 " + self.emulator.url(folder), "click 1",
                "set 1072 " + name, "click 1"] + after

    def test_a_new_file_in_a_library_without_required_check_out(self):
        transcript = self.open_doc(REPORT, self.save_as(DRAFTS, "Fresh", ["click 1", "no", "close"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertBox(transcript, SAVED_OPEN_IT, times=1)
        self.assertNotIn("CheckInFile", self.ops())
        self.assertNoBox(transcript, "could not be checked")
        self.assertNoBox(transcript, "stays checked out to you")
        self.assertEqual(self.server_item(DRAFTS + "/Fresh.pdf")[0], 200)
        self.assertIsNone(self.emulator.item_state(DRAFTS + "/Fresh.pdf")[0])

    def test_a_new_file_in_a_library_that_requires_check_out(self):
        transcript = self.open_doc(REPORT, self.save_as(CONTRACTS, "Signed", [
            'dblclick 1016 "Contract Number(Required)"', "set 1017 C-9", "click 1", "click 1", "no", "close"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertBox(transcript, SAVED_OPEN_IT, times=1)
        self.assertIn("CheckInFile", self.ops())
        self.assertIsNone(self.emulator.item_state(CONTRACTS + "/Signed.pdf")[0])

    def test_over_an_existing_file(self):
        transcript = self.open_doc(REPORT, self.save_as(DEMO_DOCS, "Quarterly Plan", ["yes", "click 1", "no", "close"]))
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertEqual([r.path for r in self.emulator.requests() if r.method == "PUT"], [PLAN])
        self.assertEqual(self.server_item(PLAN)[1], self.server_item(REPORT)[1])


class VersionHistoryTest(ProfileTest):
    def test_versions_are_listed_opened_and_restored(self):
        _, original = self.server_item(REPORT)
        script = [CHECK_OUT_AND_OPEN, "edit title Second", "save", "run Check In", "click 1", "ok",
                  "run Version History", 'select 1001 "1.0"', "click 1002", "docs",
                  "activate 1", "run Version History", 'select 1001 "1.0"', "click 1003", "yes", "ok", "docs",
                  "close", "close", "no"]
        transcript = self.open_doc(REPORT, script)
        block = "\n".join(transcript.dialog_block(1220) or [])
        self.assertIn('"1.0', block, transcript)
        # Dates in one form whatever the server sent.
        self.assertRegex(block, r'"\d\d/\d\d/\d{4} \d{1,2}:\d\d [AP]M"')
        self.assertNoClaim(transcript)
        self.assertBox(transcript, "has been restored as the current version", times=1)
        self.assertEqual(self.server_item(REPORT)[1], original)
        # The version looked at entered no recent list.
        again = self.varnex.run(["recent"])
        self.assertNotIn("_vti_history", again.text)


CHROMIUM = os.environ.get("TARNWICK_CHROMIUM") or "/usr/bin/chromium"


class FormsSignInTest(ProfileTest):
    """The forms sign-in: on the site's own page, or (sign-in-elsewhere) on
    an identity provider's two pages reached through redirects; the
    plug-in's requests then carry the site's cookie and never one of the
    identity provider's."""

    auth = "forms"

    def setUp(self):
        if not os.access(CHROMIUM, os.X_OK):
            raise unittest.SkipTest("Chromium is not installed (%s)" % CHROMIUM)
        super().setUp()

    def test_sign_in_then_the_road(self):
        environment = dict(os.environ)
        environment["TARNWICK_BROWSER_HEADLESS"] = "1"
        elsewhere = PROFILE == "sign-in-elsewhere"
        pages = (["set 1 alice", "click 2", "set 1 alice-demo-password", "click 2"] if elsewhere else
                 ["set 1 alice", "set 2 alice-demo-password", "click 3"])
        transcript = self.varnex.run(pages + [CHECK_OUT_AND_OPEN, "edit title Signed", "save", "run Check In",
                                              "click 1", "ok", "close"],
                                     url=self.emulator.url(REPORT), env=environment, timeout=180)
        self.assertEqual(transcript.returncode, 0, transcript)
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertEqual([r.status for r in self.puts(REPORT)], [200], transcript)
        ours = [r for r in self.emulator.requests() if r.header("User-Agent") == "Tarnwick 2.0"]
        signed = [r for r in ours if "FedAuth" in (r.record.get("cookie_names") or [])]
        self.assertTrue(signed, ours)
        for request in ours:
            names = request.record.get("cookie_names") or []
            self.assertFalse([n for n in names if n.startswith("Idp")], request)
        if elsewhere:
            idp = [r for r in self.emulator.requests() if r.record.get("origin") == "idp"]
            self.assertTrue(idp, "the sign-in never reached the identity provider")
            self.assertTrue(all(r.header("User-Agent") != "Tarnwick 2.0" for r in idp), idp)


class RestoreInALibraryThatRequiresCheckOutTest(ProfileTest):
    """Contracts requires check-out; a strict server restores only a file
    checked out to the user. The restore checks it out first and leaves it
    checked out for the user's check-in."""

    CONTRACT = CONTRACTS + "/Contract B.pdf"

    def test_restore_checks_out_first(self):
        _, original = self.server_item(self.CONTRACT)
        transcript = self.open_doc(self.CONTRACT, [
            CHECK_OUT_AND_OPEN, "edit title Second", "save", "run Check In", "click 1", "ok",
            "run Version History", 'select 1001 "1.0"', "click 1003", "yes", "ok", "close", "no"])
        self.assertBox(transcript, "has been restored as the current version", times=1)
        self.assertBox(transcript, "It stays checked out", times=1)
        self.assertNoBox(transcript, "could not be restored")
        self.assertEqual(self.server_item(self.CONTRACT)[1], original)
        self.assertEqual(self.emulator.item_state(self.CONTRACT)[0], "TARNWICK\\alice")
        names = self.ops()
        restore = names.index("RestoreVersion")
        self.assertIn("CheckOutFile", names[names.index("CheckInFile"):restore], names)

    def test_a_refused_restore_names_the_restore(self):
        self.emulator.add_fault(op="RestoreVersion", status=500)
        transcript = self.open_doc(REPORT, [
            CHECK_OUT_AND_OPEN, "edit title Second", "save", "run Check In", "click 1", "ok",
            "run Version History", 'select 1001 "1.0"', "click 1003", "yes", "ok", "close"])
        self.assertBox(transcript, "The version could not be restored due to a server error.", times=1)
        self.assertNoBox(transcript, "Could not get the file versions")


class RequiredPropertyTest(ProfileTest):
    def test_refused_check_in_leads_through_the_dialog_to_a_check_in(self):
        transcript = self.open_doc(DATASHEET, [
            CHECK_OUT_AND_OPEN, "run Check In", "click 1", "ok",
            'dblclick 1016 "Document Code(Required)"', "set 1017 DC-0001", "click 1", "click 1", "ok"])
        self.assertBox(transcript, PROPERTIES_MISSING, times=1)
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertEqual(self.emulator.item_state(DATASHEET), (None, 1, 1))


if __name__ == "__main__":
    unittest.main()
