"""What the user gets back when a page goes wrong after the hand-over: a page stuck in a
script, a page that floods dialogs, a page that closed itself. Driven with keys."""

import time
import unittest

from host_case import HostCase
from waiting import wait_until

PAGE_BACKGROUND = (0xFD, 0xF6, 0xE3)


class StuckPageTest(HostCase):
    def open_stuck_page(self):
        self.service.start(app_redirect="/test/unsaved?ask=none")
        program = self.program()
        window = program.wait_window()
        self.wait_for_report(page="unsaved", step="loaded")
        bottom = lambda shot: shot.pixel(shot.width // 2, shot.height - 5)
        self.wait_for_screen(window, lambda shot: bottom(shot) == PAGE_BACKGROUND, "the page")
        for _ in range(5):
            self.x.key(window, "exclam")
            try:
                self.wait_for_report(timeout=2, page="unsaved", step="stuck")
                break
            except AssertionError:
                continue
        # The user types on: the engine notices that the page does not answer.
        self.x.key(window, "x")
        return program, window, bottom

    def test_a_stuck_page_gets_a_bar_wait_puts_it_off_and_f5_gives_the_page_back(self):
        program, window, bottom = self.open_stuck_page()
        self.wait_for_screen(window, lambda shot: bottom(shot) != PAGE_BACKGROUND,
                             "the bar at the foot of the page")
        # The bar takes no key for its first half second.
        time.sleep(0.7)
        self.x.key(window, "alt+w")
        self.wait_for_screen(window, lambda shot: bottom(shot) == PAGE_BACKGROUND,
                             "the bar to go")

        # The page is still stuck: F5 does not wait for it.
        mark = len(self.service.entries())
        self.x.key(window, "F5")
        self.wait_for_report_after(mark, "the page loaded again", page="unsaved", step="loaded")
        self.assert_stays_open(program, window)

    def test_reload_on_the_bar_ends_the_stuck_page_and_loads_it_again(self):
        program, window, bottom = self.open_stuck_page()
        self.wait_for_screen(window, lambda shot: bottom(shot) != PAGE_BACKGROUND,
                             "the bar at the foot of the page")
        time.sleep(0.7)
        mark = len(self.service.entries())
        self.x.key(window, "alt+r")
        self.wait_for_report_after(mark, "the page loaded again", page="unsaved", step="loaded")
        self.wait_for_screen(window, lambda shot: bottom(shot) == PAGE_BACKGROUND,
                             "the bar to go")
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
