"""The start page: what it shows while it probes, where the window is, and the hand-over."""

import re
import unittest

from host_case import (BUTTON, FAILURE_TEXT, PAGE_BACKGROUND, TEXT, TEXT_TOLERANCE, HostCase)
from loopback_service import now_ms
from x_session import SCREEN_HEIGHT, SCREEN_WIDTH


class StartPageTest(HostCase):
    def test_paints_centred_while_the_probe_is_pending(self):
        # A probe that is never answered keeps the page in its first state.
        self.service.start(ping_mode="hang")
        before = now_ms()
        program = self.program()
        window = program.wait_window()
        probe = self.wait_for_request("GET", "/v1/ping")
        after = now_ms()

        match = re.fullmatch(r"/v1/ping\?t=(\d+)", probe["path"])
        self.assertIsNotNone(match, probe["path"])
        self.assertGreaterEqual(int(match.group(1)), before)
        self.assertLessEqual(int(match.group(1)), after)

        self.assertEqual(self.x.title(window), "Zorvel Vimlo")
        self.assertEqual(self.x.work_area(), (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT))
        x, y, width, height = self.x.client_rectangle(window)
        self.assertEqual((width, height), (1280, 820))
        # Centred in the work area with the frame counted: the frame's width on the left and
        # right, its top (title bar) above; the bottom border hangs below.
        left, right, top, _ = self.x.frame_extents(window)
        self.assertAlmostEqual(x - left, (SCREEN_WIDTH - width - left - right) // 2, delta=2)
        self.assertAlmostEqual(y - top, (SCREEN_HEIGHT - height - top) // 2, delta=2)

        shot = self.wait_for_screen(
            window, lambda shot: shot.count(BUTTON, 4) > 1000 and shot.count(TEXT, 10) > 100,
            "the start page to paint")
        self.assertGreater(shot.share(PAGE_BACKGROUND, 2), 0.9)
        # Heading and status line, one above the other, then the button; no failure text.
        text_lines = shot.bands(TEXT, TEXT_TOLERANCE)
        self.assertEqual(len(text_lines), 2, text_lines)
        button = shot.box(BUTTON, 4)
        self.assertLess(text_lines[-1][1], button[1])
        self.assertAlmostEqual((button[0] + button[2]) / 2, width / 2, delta=4)
        self.assertEqual(shot.count(FAILURE_TEXT, TEXT_TOLERANCE), 0)
        self.assertEqual(self.service.requests("GET", "/app/"), [])

    def test_any_answer_to_the_probe_hands_over_to_the_application(self):
        for status in (200, 404, 503):
            with self.subTest(status=status), self.service.start(ping_status=status), \
                    self.program() as program:
                program.wait_window()
                handed_over = self.wait_for_report(page="app")
                paths = [entry["path"] for entry in self.service.requests("GET", "/")]
                self.assertRegex(paths[0], r"^/v1/ping\?t=\d+$")
                self.assertEqual(paths[1], "/app/?desktop=1")
                self.assertTrue(handed_over["desktop"])
                # The start page replaced itself: no history entry is left for it.
                self.assertEqual(handed_over["historyLength"], 1)
                # The application is a remote page: the host refuses its calls.
                self.assertEqual(handed_over["text"], "Host call refused: "
                                 "Command plugin:window|inner_size not allowed by ACL")
            self.service.log_path.unlink(missing_ok=True)


if __name__ == "__main__":
    unittest.main()
