"""The service is down when the program starts: the failure text, and the retry button by
keyboard and by mouse."""

import time
import unittest

from host_case import BUTTON, FAILURE_TEXT, TEXT, TEXT_TOLERANCE, HostCase


def shows_failure(shot):
    return shot.count(FAILURE_TEXT, TEXT_TOLERANCE) > 50


class UnreachableServiceTest(HostCase):
    def assert_failed_state(self, shot):
        """Heading and status line, the failure text below them, then the button."""
        text_lines = shot.bands(TEXT, TEXT_TOLERANCE)
        failure_lines = shot.bands(FAILURE_TEXT, TEXT_TOLERANCE)
        button = shot.box(BUTTON, 4)
        self.assertEqual(len(text_lines), 2, text_lines)
        self.assertEqual(len(failure_lines), 1, failure_lines)
        self.assertIsNotNone(button)
        self.assertLess(text_lines[1][1], failure_lines[0][0])
        self.assertLess(failure_lines[0][1], button[1])

    def test_keyboard_retry_clears_the_failure_and_hands_over_for_good(self):
        # Nothing listens on the service's port: the probe is refused.
        program = self.program()
        window = program.wait_window()
        self.assert_failed_state(self.wait_for_screen(window, shows_failure, "the failure text"))

        # Up again, but not answering yet: the retry's own pending state shows.
        self.service.start(ping_mode="hang", app_redirect="/test/back")
        self.x.key(window, "Tab", "Return")
        self.wait_for_request("GET", "/v1/ping")
        pending = self.wait_for_screen(
            window, lambda shot: shot.count(FAILURE_TEXT, TEXT_TOLERANCE) == 0,
            "the failure text to clear while the retry's probe is pending")
        self.assertEqual(len(pending.bands(TEXT, TEXT_TOLERANCE)), 2)
        self.assertIsNotNone(pending.box(BUTTON, 4))

        # The button keeps the focus; pressing it again while the first probe hangs starts
        # a second probe, which is answered.
        self.service.control("ping-mode", "answer")
        self.x.key(window, "Return")
        self.wait_for_request("GET", "/app/?desktop=1")
        probes = [entry["path"] for entry in self.service.requests("GET", "/v1/ping")]
        self.assertEqual(len(probes), 2)
        # Each attempt takes the time anew.
        first, second = (int(path.split("t=", 1)[1]) for path in probes)
        self.assertLess(first, second)
        arrived = self.wait_for_report(page="back", step="loaded")
        self.assertEqual(arrived["historyLength"], 1)

        # Going back (the web view's Alt+Left) must not bring the start page again: the page
        # would be gone (reporting nothing more), and a freshly loaded start page would probe
        # anew.
        mark = len(self.service.entries())
        self.x.key(window, "alt+Left")
        time.sleep(1.5)
        self.wait_for_report_after(len(self.service.entries()), "the page to be still there",
                                   page="back", step="still here")
        self.assertEqual(self.service.requests("GET", "/v1/ping", after=mark), [])
        self.assertEqual(self.service.requests("GET", "/app/", after=mark), [])

    def test_mouse_click_on_retry_probes_again_and_hands_over(self):
        program = self.program()
        window = program.wait_window()
        failed = self.wait_for_screen(window, shows_failure, "the failure text")
        self.assert_failed_state(failed)

        self.service.start()
        left, top, right, bottom = failed.box(BUTTON, 4)
        self.x.click(window, (left + right) // 2, (top + bottom) // 2)
        self.wait_for_request("GET", "/v1/ping")
        self.wait_for_request("GET", "/app/?desktop=1")
        self.assertEqual(self.wait_for_report(page="app")["historyLength"], 1)
        self.assertEqual(len(self.service.requests("GET", "/v1/ping")), 1)


if __name__ == "__main__":
    unittest.main()
