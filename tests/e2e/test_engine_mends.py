"""The request engine on the wire: sizes and version tags of the server copy,
sign-in refusals, answers too large to hold, probes without a leftover body,
and network failures told in words."""

import os
import resource
import socket
import subprocess
import threading
import unittest

from harness import DEMO_DOCS, VARNEX_SECONDS, RoadTest, Transcript, require_programs

REPORT = DEMO_DOCS + "/Report.pdf"
CHECK_OUT_AND_OPEN = "click 1005"
OPEN_ONLY = "click 1"
CHECK_OUT_AND_SAVE = "click 1"
OVERWRITE_QUESTION = "Saving this document will overwrite the current version"
# The overwrite question's dialog and its buttons.
OVERWRITE_DIALOG = 1221
OVERWRITE = "click 1"
DONT_SAVE = "click 2"
BASIC_ONLY = "offers only Basic sign-in, which this plug-in does not use"
WRONG_PASSWORD = "The user name or password is incorrect"
TOO_LARGE = "is larger than the limit of %d bytes and was not read"
UNREADABLE = "could not be read, so it is not known whether the operation succeeded"

# A small bound for the answers, so that the memory a refused answer costs
# stands out from what the host needs anyway.
SMALL_BOUND = 8 * 1024 * 1024
# A failed fix must not take the machine with it.
ADDRESS_SPACE_GUARD = 3 * 1024 * 1024 * 1024


def assertScriptFits(test, transcript):
    """Every line of the script was taken where it was meant to go."""
    said = transcript.lines + transcript.stderr.splitlines()
    test.assertFalse([line for line in said if line.startswith(("refused", "unknown command"))], transcript)


class SizeAndVersionTest(RoadTest):
    def test_head_without_length_is_no_size(self):
        # Every HEAD of the file answers without Content-Length: no size is
        # known, so nothing can differ and nothing is asked.
        self.emulator.add_fault(path=REPORT, method="HEAD", no_length=True)
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Sized", "save", "close", "no"])
        assertScriptFits(self, transcript)
        self.assertNotIn(OVERWRITE_DIALOG, transcript.dialogs())
        self.assertGreaterEqual(len(self.file_requests("HEAD", REPORT)), 3)
        puts = self.file_requests("PUT", REPORT)
        self.assertEqual([p.status for p in puts], [200], transcript)

    def test_same_size_change_before_the_check_out_asks(self):
        # Opened without checking out; another client saves a copy of the same
        # size; the save checks out through the prompt and must still ask.
        for answer, uploaded in [(DONT_SAVE, False), (OVERWRITE, True)]:
            with self.subTest(answer=answer):
                self.reset()
                with self.varnex.start(url=self.emulator.url(REPORT)) as host:
                    host.expect(r'^  2 button "Cancel"')
                    host.send(OPEN_ONLY, "docs")
                    host.expect(r"^1 \* ")
                    _, _, original = self.emulator.fetch("GET", REPORT)
                    theirs = original[:-8] + b"%THEIRS\n"
                    self.assertEqual(len(theirs), len(original))
                    status, stored, _ = self.emulator.fetch("PUT", REPORT, body=theirs)
                    self.assertEqual(status, 200)
                    their_tag = stored["ETag"]
                    mark = self.emulator.mark()
                    host.send("edit title Mine", "save")
                    host.expect(r'^  1 button "Check Out and Save"')
                    host.send(CHECK_OUT_AND_SAVE)
                    host.expect(OVERWRITE_QUESTION)
                    host.send(answer)
                    transcript = host.finish()
                self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
                self.assertIn("CheckOutFile", self.ops(mark))
                puts = self.file_requests("PUT", REPORT, mark)
                self.assertEqual(len(puts), 1 if uploaded else 0, transcript)
                _, _, now = self.emulator.fetch("GET", REPORT)
                if uploaded:
                    self.assertIn(b"Mine", now)
                    # The user agreed to replace their version, and only that one.
                    self.assertEqual(puts[0].header("If-Match"), their_tag)
                    self.assertEqual(puts[0].status, 200)
                else:
                    self.assertEqual(now, theirs)

    def test_upload_carries_the_downloaded_etag(self):
        _, headers, _ = self.emulator.fetch("HEAD", REPORT)
        etag = headers["ETag"]
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title One", "save",
                                            "edit title Two", "save", "close", "no"])
        assertScriptFits(self, transcript)
        puts = self.file_requests("PUT", REPORT)
        self.assertEqual([p.status for p in puts], [200, 200], transcript)
        self.assertEqual(puts[0].header("If-Match"), etag)
        # The second save is conditional on what the first one left.
        self.assertNotEqual(puts[1].header("If-Match"), etag)
        self.assertIsNotNone(puts[1].header("If-Match"))
        self.assertNotIn(OVERWRITE_DIALOG, transcript.dialogs())

    def test_change_between_check_and_upload_is_412(self):
        # The file changes on the server while the PUT is on its way: the
        # server refuses it with 412 and the user is asked.
        # answer, what closing asks then, the PUTs and their statuses
        # Don't Save leaves the document changed: closing asks, No keeps
        # the local copy.
        cases = [(DONT_SAVE, ["no", "ok"], [412]),
                 (OVERWRITE, ["no"], [412, 200])]  # no check-in on close
        for answer, closing, puts_expected in cases:
            with self.subTest(answer=answer):
                self.reset()
                self.emulator.add_fault(path=REPORT, method="PUT", touch=True, times=1)
                transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "edit title Late", "save", answer,
                                                    "close"] + closing)
                assertScriptFits(self, transcript)
                puts = self.file_requests("PUT", REPORT)
                self.assertEqual([p.status for p in puts], puts_expected, transcript)
                self.assertIsNotNone(puts[0].header("If-Match"))
                if len(puts) > 1:
                    self.assertIsNone(puts[1].header("If-Match"))
                self.assertEqual(transcript.dialogs().count(OVERWRITE_DIALOG), 1, transcript)
                # Nothing reached the server: the save is not told as saved.
                saved = [line for line in transcript.lines if line.startswith("saved ")]
                self.assertEqual(saved, [] if answer == DONT_SAVE else saved, transcript)
                errors = [text for kind, text in transcript.boxes() if kind == "error ok"]
                self.assertEqual(errors, [], transcript)


class SignInRefusalTest(RoadTest):
    def test_basic_only_server_is_told_once(self):
        self.auth = "basic"
        self.reset()
        transcript = self.open_doc(REPORT, ["ok", "docs"])
        assertScriptFits(self, transcript)
        self.assertBox(transcript, BASIC_ONLY, times=1)
        self.assertNotIn("[credentials]", transcript.text)
        self.assertIn("no documents", transcript.lines)
        requests = self.emulator.requests()
        self.assertEqual([(r.method, r.status) for r in requests], [("OPTIONS", 401)])
        self.assertIsNone(requests[0].header("Authorization"))

    def test_wrong_password_is_told_before_the_next_prompt(self):
        for scheme in ("ntlm", "digest"):
            with self.subTest(scheme=scheme):
                self.auth = scheme
                self.reset()
                transcript = self.open_doc(REPORT, [
                    "user TARNWICK\\bob", "password wrong-password", "ok",
                    "ok",
                    "user TARNWICK\\bob", "password bob-demo-password", "ok",
                    "click 2"])
                assertScriptFits(self, transcript)
                lines = transcript.lines
                prompts = [i for i, line in enumerate(lines) if line.startswith("[credentials] ")]
                told = [i for i, line in enumerate(lines) if WRONG_PASSWORD in line]
                self.assertEqual(len(prompts), 2, transcript)
                self.assertEqual(len(told), 1, transcript)
                self.assertLess(prompts[0], told[0])
                self.assertLess(told[0], prompts[1])
                self.assertIn(1008, transcript.dialogs())

    def test_first_prompt_says_nothing_of_a_refusal(self):
        self.auth = "ntlm"
        self.reset()
        transcript = self.open_doc(REPORT, ["user TARNWICK\\bob", "password bob-demo-password", "ok", "click 2"])
        self.assertNoBox(transcript, WRONG_PASSWORD)


class ProbeBodyTest(RoadTest):
    auth = "ntlm"

    def test_options_after_a_retry_has_no_body(self):
        # The check-out owner query is refused once after sign-in; the whole
        # preparation runs again from the OPTIONS probe.
        self.emulator.add_fault(op="getDocsMetaInfo", status=401, times=1)
        transcript = self.open_doc(REPORT, [
            "user TARNWICK\\bob", "password bob-demo-password", "ok",
            "user TARNWICK\\bob", "password bob-demo-password", "ok",
            "click 2"])
        assertScriptFits(self, transcript)
        requests = self.emulator.requests()
        options = [r for r in requests if r.method == "OPTIONS"]
        self.assertGreaterEqual(len([r for r in options if r.status == 200]), 2, transcript)
        names = [r.name for r in requests]
        self.assertLess(names.index("getDocsMetaInfo"), len(names) - 1 - names[::-1].index("OPTIONS"))
        for probe in options:
            self.assertEqual(probe.body, "", probe)
            self.assertIn(probe.header("Content-Length"), (None, "0"), probe)


class AnswerBoundTest(RoadTest):
    # fault on one answer, the request it goes to
    FAULTS = [
        ({"op": "WebUrlFromPageUrl", "answer_bytes": 100 * 1000 * 1000}, "WebUrlFromPageUrl"),
        ({"op": "WebUrlFromPageUrl", "endless": True}, "WebUrlFromPageUrl"),
        ({"op": "getDocsMetaInfo", "endless": True}, "getDocsMetaInfo"),
    ]

    def test_large_and_endless_answers_are_refused_with_memory_bounded(self):
        for fault, operation in self.FAULTS:
            with self.subTest(fault=fault):
                self.reset()
                # The same road, ended by an ordinary failure at the same step.
                self.emulator.add_fault(op=operation, status=500)
                _, baseline = self.run_measured(["ok", "docs"])
                self.emulator.clear_faults()
                self.emulator.add_fault(**fault)
                transcript, peak = self.run_measured(["ok", "docs"])
                assertScriptFits(self, transcript)
                self.assertBox(transcript, TOO_LARGE % SMALL_BOUND, times=1)
                self.assertBox(transcript, "TARNWICK_HTTP_MAX_ANSWER_BYTES", times=1)
                self.assertIn("no documents", transcript.lines)
                self.assertEqual(self.file_requests("GET", REPORT), [])
                # What the refused answer cost stays a small multiple of the bound.
                self.assertLess(peak - baseline, 3 * SMALL_BOUND,
                                "peak %d KiB, baseline %d KiB" % (peak // 1024, baseline // 1024))

    def test_answer_within_the_bound_is_read(self):
        self.emulator.add_fault(op="WebUrlFromPageUrl", answer_bytes=SMALL_BOUND // 2, times=1)
        transcript, _ = self.run_measured([OPEN_ONLY, "docs"])
        self.assertNoBox(transcript, "TARNWICK_HTTP_MAX_ANSWER_BYTES")
        self.assertEqual(len(self.file_requests("GET", REPORT)), 1, transcript)

    def run_measured(self, script):
        """varnex on `script` with the small bound; (transcript, peak RSS in
        bytes) of that one process."""
        varnex, plugins, _ = require_programs()
        work = self.varnex.workdir
        (work / "input.txt").write_text("\n".join(script + ["quit"]) + "\n", encoding="utf-8")
        env = dict(os.environ, TMPDIR=str(self.varnex.tmpdir), TARNWICK_HTTP_MAX_ANSWER_BYTES=str(SMALL_BOUND))
        command = [varnex, "--settings", str(self.varnex.settings), "--plugins", plugins,
                   "--ViewSPDoc", self.emulator.url(REPORT)]

        def guard():
            resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE_GUARD, ADDRESS_SPACE_GUARD))

        with open(work / "input.txt", "rb") as given, open(work / "output.txt", "wb") as said, \
                open(work / "errors.txt", "wb") as complained:
            process = subprocess.Popen(command, stdin=given, stdout=said, stderr=complained, env=env,
                                       cwd=str(work), preexec_fn=guard)
            timer = threading.Timer(VARNEX_SECONDS, process.kill)
            timer.start()
            try:
                # wait4 gives this one child's peak, where getrusage would mix
                # in every child reaped before.
                _, status, usage = os.wait4(process.pid, 0)
            finally:
                timer.cancel()
            process.returncode = os.waitstatus_to_exitcode(status)
        transcript = Transcript((work / "output.txt").read_text("utf-8", "replace"),
                                (work / "errors.txt").read_text("utf-8", "replace"), process.returncode)
        return transcript, usage.ru_maxrss * 1024


class FailureInWordsTest(RoadTest):
    def test_network_failures_name_the_server_and_the_reason(self):
        # Bound but not listening: connections are refused, and no other
        # test's server can take the port meanwhile.
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        closed_port = closed.getsockname()[1]
        self.addCleanup(closed.close)
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(4)  # connections are taken by the kernel, never answered
        self.addCleanup(silent.close)
        silent_url = "http://127.0.0.1:%d/sites/demo/Shared%%20Documents/Report.pdf" % silent.getsockname()[1]
        # address, extra environment, fault on the file's GET, the line under the message
        cases = [
            ("http://127.0.0.1:%d/sites/demo/Shared%%20Documents/Report.pdf" % closed_port, {}, None,
             "The server 127.0.0.1 refused the connection."),
            (silent_url, {"TARNWICK_HTTP_RECEIVE_TIMEOUT_MS": "500"}, None,
             "The server 127.0.0.1 did not answer in time."),
            (None, {}, {"close_after": 100},
             "The connection to the server 127.0.0.1 broke off before the answer was complete."),
        ]
        for url, settings, fault, words in cases:
            with self.subTest(words=words):
                self.reset()
                if fault:
                    self.emulator.add_fault(path=REPORT, method="GET", **fault)
                env = dict(os.environ, **settings)
                transcript = self.varnex.run(["ok", "docs"], url=url or self.emulator.url(REPORT), env=env)
                assertScriptFits(self, transcript)
                boxes = [text for kind, text in transcript.boxes() if kind == "error ok"]
                self.assertEqual(len(boxes), 1, transcript)
                self.assertTrue(boxes[0].endswith("\\n" + words), boxes[0])
                if fault:
                    # The download's message keeps its number.
                    self.assertIn("The error code is 12029.", boxes[0])

    def test_malformed_check_in_answer_says_it_could_not_be_read(self):
        self.emulator.add_fault(op="CheckInFile", malformed=True)
        transcript = self.open_doc(REPORT, [CHECK_OUT_AND_OPEN, "run Check In", "click 1", "ok"])
        assertScriptFits(self, transcript)
        self.assertBox(transcript, UNREADABLE, times=1)
        self.assertNoBox(transcript, "Please make sure the document has been checked out")


if __name__ == "__main__":
    unittest.main()
