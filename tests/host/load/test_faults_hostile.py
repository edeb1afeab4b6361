"""What a hostile local page can send the host: each case gets exactly its specified answer
(or none, for a wrong key), and the program keeps serving afterwards."""

import json
import os
import re
import unittest

from host_case import HostCase
from waiting import wait_until

HOSTILE_PROGRAM = os.environ.get("VIMLO_HOSTILE_PROGRAM", "")
REPLACEMENT = "\ufffd"
NUMERIC = " header value must be a numeric string"
PARSE_ERROR = "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while"
WRONG_KEY_CALLS = 1000


def malformed(message):
    """A request the bridge refuses to read: status 500 and the problem as plain text."""
    return {"status": 500, "marker": None, "type": "text/plain", "body": message}


def error(text):
    """A call the host read and refused: status 200, the marker "error", the text as JSON."""
    return {"status": 200, "marker": "error", "type": "application/json", "body": text}


def result(value):
    return {"status": 200, "marker": "ok", "type": "application/json", "body": value}


BRIDGE_CASES = {
    "huge header": malformed("Casement-Callback" + NUMERIC),
    "huge raw body": error("Command plugin:window|close not allowed by ACL"),
    "command not utf-8": error(f"Command {REPLACEMENT * 2}hello{REPLACEMENT} not found"),
    "command percent garbage": error("Command %zz%4%%plugin:window|inner_size not found"),
    "command garbage after plugin": error(
        f"Command plugin:{REPLACEMENT}|\u0000\n not allowed by ACL"),
    "key missing": malformed("missing Casement-Invoke-Key header"),
    "key not ascii": malformed("Casement-Invoke-Key header value must be a string"),
    "callback missing": malformed("missing Casement-Callback header"),
    "callback duplicated": malformed("Casement-Callback" + NUMERIC),
    "callback not numeric": malformed("Casement-Callback" + NUMERIC),
    "callback negative": malformed("Casement-Callback" + NUMERIC),
    "callback huge": malformed("Casement-Callback" + NUMERIC),
    "callback far too huge": malformed("Casement-Callback" + NUMERIC),
    "error id huge": malformed("Casement-Error" + NUMERIC),
    "callback largest": result("1.0.2"),
    "json deeply nested": malformed("JSON nested deeper than 512 levels"),
    "json not utf-8": malformed(f"{PARSE_ERROR} parsing value - invalid string: ill-formed"
                                f" UTF-8 byte; last read: '\"{REPLACEMENT}'"),
    "content type unknown": malformed("content type text/plain is not implemented"),
    # A Content-Type that is not header text means raw bytes: the call goes through.
    "content type garbage": result("1.0.2"),
    # The engine cannot hand the host such a body: the page scripts refuse to send it.
    "blob body": {"failed": "TypeError: a bridge call's body must be text, JSON or bytes, not a"
                            " Blob, File, FormData or stream"},
    "file body": {"failed": "TypeError: a bridge call's body must be text, JSON or bytes, not a"
                            " Blob, File, FormData or stream"},
    "method get": {"status": 405, "marker": None, "type": "text/plain",
                   "body": "only POST and OPTIONS are allowed"},
    "method put": {"status": 405, "marker": None, "type": "text/plain",
                   "body": "only POST and OPTIONS are allowed"},
}

OTHER_CASES = {
    "channel not json": {"console": [f"{PARSE_ERROR} parsing value - invalid literal;"
                                     " last read: 'no'"]},
    "channel deeply nested": {"console": ["JSON nested deeper than 512 levels"]},
    "channel callback huge": {"console": ["message field callback must be an unsigned 32-bit"
                                          " number"]},
    "channel header not text": {"console": ["message field options.headers.a must be a string"]},
    # The engine cannot say who sent a channel message, so the host treats it as remote.
    "channel call": {"rejected": "Command plugin:app|version not allowed by ACL"},
    "channel wrong key": "no answer",
    "content path garbage": {"status": 200, "type": "text/html", "startPage": True},
    "content path huge": {"status": 200, "type": "image/svg+xml", "startPage": True},
    # The host holds 32 dropped calls at most; the older ones fail as network errors.
    "wrong keys in bulk": {"answered": 0, "failed": WRONG_KEY_CALLS - 32},
    "colliding ids": ["first", "second"],
    "afterwards": "1.0.2",
}


def readable(outcome):
    """A bridge outcome with its JSON body decoded, for comparison with the table."""
    if isinstance(outcome, dict) and outcome.get("type") == "application/json":
        outcome = dict(outcome, body=json.loads(outcome["body"]))
    if isinstance(outcome, dict):
        outcome = {name: value for name, value in outcome.items() if name != "length"}
    return outcome


class HostilePageTest(HostCase):
    def test_each_hostile_request_gets_its_answer_and_the_host_keeps_serving(self):
        if not HOSTILE_PROGRAM or not os.path.exists(HOSTILE_PROGRAM):
            self.fail("VIMLO_HOSTILE_PROGRAM names no program")
        self.service.start()
        program = self.program(HOSTILE_PROGRAM)
        window = program.wait_window()
        outcomes = self.wait_for_report(timeout=180, page="hostile")["outcomes"]

        for name, expected in BRIDGE_CASES.items():
            with self.subTest(case=name):
                self.assertEqual(readable(outcomes[name]), expected)
        # An 8 MiB argument comes back whole.
        huge = outcomes["huge json body"]
        self.assertEqual((huge["status"], huge["marker"], huge["length"]),
                         (200, "ok", (8 << 20) + 2))
        for name, expected in OTHER_CASES.items():
            with self.subTest(case=name):
                self.assertEqual(outcomes[name], expected)

        # The first few dropped calls get a line each and the rest are counted, every ten
        # seconds at most: the flood leaves a handful of lines, which name no key.
        def dropped_lines():
            return [line for line in program.stderr().splitlines()
                    if "the bridge key did not match" in line]

        def counted():
            total = 0
            for line in dropped_lines():
                more = re.search(r"; (\d+) more calls were dropped$", line)
                total += int(more.group(1)) if more else 1
            return total == WRONG_KEY_CALLS + 1

        wait_until(counted, "every dropped call counted", timeout=30, details=program.stderr)
        self.assertLessEqual(len(dropped_lines()), 10)
        self.assertNotIn("wrong-", program.stderr())
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
