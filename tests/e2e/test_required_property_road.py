"""A check-in refused for an empty required column (1112) through the
properties dialog to the check-in the user asked for, a failed property
update that keeps the user's edits, and the people picker's refusals:
varnex against the emulator's Records library (Document Code required and
empty), with the request log checked."""

import unittest

from harness import RoadTest, soap_parameter
from test_properties import (CHECK_OUT_AND_OPEN, CHECKED_IN, DATASHEET, PROPERTIES, PROPERTIES_MISSING,
                             batch_fields)

REFUSED_FOR_REQUIRED = "The server refused the check-in because required properties are empty."
STILL_CHECKED_OUT = "The document is still checked out: it cannot be checked in while required"
EDITS_KEPT = "Your changes to the properties are kept."
UPDATE_FAILED = "UpdateListItems"
CODE_ROW = 'dblclick 1016 "Document Code(Required)"'
COMMENT = "Code filled in"


def operation(requests, name):
    return [r for r in requests if r.operation == name]


class RequiredPropertyRoad(RoadTest):
    def check_in(self, after_refusal, radio="click 1020"):
        """Checks the document out, runs Check In with COMMENT and `radio`,
        answers 1112 and goes on with `after_refusal`."""
        script = [CHECK_OUT_AND_OPEN, "run Check In", radio, "set 1011 " + COMMENT, "click 1", "ok"]
        return self.open_doc(DATASHEET, script + after_refusal)


class OneOkChecksInTest(RequiredPropertyRoad):
    # radio in the check-in dialog, the CheckinType both requests carry, the version after
    CHOICES = [("click 1020", "0", (None, 1, 1)), ("click 1021", "1", (None, 2, 0))]

    def test_filled_column_and_one_ok_check_in_with_the_users_choice(self):
        for radio, sent, state in self.CHOICES:
            with self.subTest(radio=radio):
                self.reset()
                transcript = self.check_in([CODE_ROW, "set 1017 DC-0001", "click 1", "click 1", "ok"], radio)
                self.assertBox(transcript, PROPERTIES_MISSING, times=1)
                self.assertBox(transcript, REFUSED_FOR_REQUIRED, times=1)
                self.assertBox(transcript, CHECKED_IN, times=1)
                self.assertNoBox(transcript, STILL_CHECKED_OUT)
                self.assertNotIn("refused:", transcript.lines_text())
                requests = self.emulator.requests()
                checkins = operation(requests, "CheckInFile")
                self.assertEqual([r.status for r in checkins], [500, 200], transcript)
                self.assertEqual([soap_parameter(r, "comment") for r in checkins], [COMMENT, COMMENT])
                self.assertEqual([soap_parameter(r, "CheckinType") for r in checkins], [sent, sent])
                updates = operation(requests, UPDATE_FAILED)
                self.assertEqual(len(updates), 1, transcript)
                self.assertLess(requests.index(updates[0]), requests.index(checkins[1]))
                self.assertEqual(batch_fields(updates[0])["Document_x0020_Code"], "DC-0001")
                self.assertEqual(self.emulator.item_state(DATASHEET), state)


class StillCheckedOutTest(RequiredPropertyRoad):
    # what the user does in the properties dialog instead of filling the column
    ENDINGS = [
        ("cancelled", ["click 2", "ok"]),
        ("ok with the column empty", ["click 1", "ok"]),
        ("another column filled", ['dblclick 1016 "Notes"', "set 1026 checked", "click 1", "click 1", "ok"]),
    ]

    def test_the_document_stays_checked_out_and_the_user_is_told_why(self):
        for name, ending in self.ENDINGS:
            with self.subTest(ending=name):
                self.reset()
                transcript = self.check_in(ending)
                self.assertBox(transcript, STILL_CHECKED_OUT, times=1)
                self.assertNoBox(transcript, CHECKED_IN)
                self.assertNotIn("refused:", transcript.lines_text())
                checkins = operation(self.emulator.requests(), "CheckInFile")
                self.assertEqual([r.status for r in checkins], [500], transcript)
                owner, _, _ = self.emulator.item_state(DATASHEET)
                self.assertIsNotNone(owner)


class FailedUpdateTest(RequiredPropertyRoad):
    def test_the_typed_value_is_offered_again_and_the_second_ok_checks_in(self):
        self.emulator.add_fault(op=UPDATE_FAILED, status=500, times=1)
        transcript = self.check_in([CODE_ROW, "set 1017 DC-0001", "click 1", "click 1", "ok", "ok",
                                    "click 1", "ok"])
        self.assertBox(transcript, EDITS_KEPT, times=1)
        self.assertBox(transcript, CHECKED_IN, times=1)
        self.assertNoBox(transcript, STILL_CHECKED_OUT)
        # The dialog came back with the value the user typed.
        self.assertIn('0 "Document Code(Required)" "DC-0001"', transcript.dialog_block(1021, 2))
        requests = self.emulator.requests()
        updates = operation(requests, UPDATE_FAILED)
        self.assertEqual([r.status for r in updates], [500, 200], transcript)
        self.assertEqual([batch_fields(r)["Document_x0020_Code"] for r in updates], ["DC-0001"] * 2)
        checkins = operation(requests, "CheckInFile")
        self.assertEqual([r.status for r in checkins], [500, 200], transcript)
        self.assertEqual(soap_parameter(checkins[1], "comment"), COMMENT)
        self.assertEqual(self.emulator.item_state(DATASHEET), (None, 1, 1))

    def test_cancel_after_a_failed_update_brings_back_the_servers_values(self):
        self.emulator.add_fault(op=UPDATE_FAILED, status=500, times=1)
        transcript = self.open_doc(DATASHEET, [
            CHECK_OUT_AND_OPEN, PROPERTIES, 'dblclick 1016 "Notes"', "set 1026 lost", "click 1", "click 1",
            "ok", "ok", "click 2", PROPERTIES, "click 2"])
        self.assertBox(transcript, EDITS_KEPT, times=1)
        self.assertIn('1 "Notes" "lost"', transcript.dialog_block(1021, 2))
        self.assertIn('1 "Notes" ""', transcript.dialog_block(1021, 3))
        self.assertEqual([r.status for r in operation(self.emulator.requests(), UPDATE_FAILED)], [500])


class PeoplePickerTest(RoadTest):
    def pick(self, script):
        return self.open_doc(DATASHEET, [CHECK_OUT_AND_OPEN, PROPERTIES] + script)

    def test_a_person_already_chosen_is_refused(self):
        transcript = self.pick([
            'dblclick 1016 "Approvers"', 'select 1068 "Bob Baker"', "click 1069", 'select 1068 "Bob Baker"',
            "click 1069", "ok", "click 1", "click 1"])
        self.assertBox(transcript, "Bob Baker has already been chosen.", times=1)
        updates = operation(self.emulator.requests(), UPDATE_FAILED)
        self.assertEqual(len(updates), 1, transcript)
        self.assertRegex(batch_fields(updates[0])["Approvers"], r"^\d+;#Bob Baker$")

    def test_a_person_in_the_stored_value_is_refused(self):
        transcript = self.pick([
            'dblclick 1016 "Approvers"', 'select 1068 "Bob Baker"', "click 1069", "click 1", "click 1",
            PROPERTIES, 'dblclick 1016 "Approvers"', 'select 1068 "Bob Baker"', "click 1069", "ok", "click 1", "click 1"])
        self.assertBox(transcript, "Bob Baker has already been chosen.", times=1)
        updates = operation(self.emulator.requests(), UPDATE_FAILED)
        self.assertEqual(len(updates), 2, transcript)
        self.assertRegex(batch_fields(updates[1]).get("Approvers", ""), r"^\d+;#Bob Baker$")

    def test_a_search_without_a_match_says_so(self):
        transcript = self.pick([
            'dblclick 1016 "Responsible"', "set 1032 nobody-here", "click 1053", "ok", "click 2", "click 2"])
        self.assertBox(transcript, 'Nobody matched "nobody-here".', times=1)
        self.assertNotIn("refused:", transcript.lines_text())


if __name__ == "__main__":
    unittest.main()
