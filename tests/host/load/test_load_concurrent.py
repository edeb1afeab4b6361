"""10,000 content requests and 10,000 bridge calls fired at once from a local page: every
one is answered with its own result, answers keep coming throughout, and the program still
answers at once afterwards."""

import os
import unittest

from host_case import HostCase

LOAD_PROGRAM = os.environ.get("VIMLO_LOAD_PROGRAM", "")
COUNT = 10000


def longest_stall(timeline):
    """The longest time, in seconds, that the page's count of settled answers stood still."""
    longest = 0.0
    changed_at = timeline[0]["at"]
    for before, after in zip(timeline, timeline[1:]):
        if after["settled"] != before["settled"]:
            changed_at = after["at"]
        longest = max(longest, (after["at"] - changed_at) / 1000)
    return longest


class ConcurrentLoadTest(HostCase):
    def test_every_request_and_call_gets_its_own_answer(self):
        if not LOAD_PROGRAM or not os.path.exists(LOAD_PROGRAM):
            self.fail("VIMLO_LOAD_PROGRAM names no program")
        self.service.start()
        program = self.program(LOAD_PROGRAM)
        window = program.wait_window()
        self.wait_for_report(timeout=60, page="load", step="started")

        done = self.wait_for_report(timeout=240, page="load", step="done")
        for kind in ("content", "bridge"):
            with self.subTest(kind=kind):
                self.assertEqual(done[kind], {"right": COUNT, "wrong": 0, "failed": 0,
                                              "examples": []})
        # Answers kept coming the whole time: the host never stalled, and it answers a call
        # at once afterwards.
        took = (done["finished"] - done["started"]) / 1000
        stall = longest_stall(done["timeline"])
        self.assertLess(stall, 3.0, f"no answer arrived for {stall:.1f} s of a {took:.1f} s load")
        self.assertEqual(done["afterwards"]["version"], "1.0.2")
        self.assertLess(done["afterwards"]["ms"], 2000)
        self.assert_stays_open(program, window)
        print(f"load: 2 x {COUNT} answers in {took:.1f} s, longest stall {stall:.2f} s,"
              f" a call afterwards {done['afterwards']['ms']} ms")


if __name__ == "__main__":
    unittest.main()
