"""What the user gets back when a page goes wrong after the hand-over: a page stuck in a
script, a page that floods dialogs, a page that closed itself. Driven with keys."""

import time
import unittest

from host_case import HostCase
from session_bus import SessionBus
from waiting import wait_until

PAGE_BACKGROUND = (0xFD, 0xF6, 0xE3)
WHITE = (0xFF, 0xFF, 0xFF)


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


class PageDialogsTest(HostCase):
    def open_dialogs_page(self):
        self.service.start(app_redirect="/test/dialogs")
        program = self.program()
        window = program.wait_window()
        self.wait_for_report(page="dialogs", step="loaded")
        self.wait_for_screen(window, lambda shot: shot.pixel(10, 10) == PAGE_BACKGROUND,
                             "the page")
        return program, window

    def wait_for_dialog(self, program):
        return wait_until(lambda: next(iter(program.dialogs()), None), "the page's dialog",
                          details=self.describe)

    def test_an_alert_loop_is_stopped_from_its_second_dialog_on(self):
        program, window = self.open_dialogs_page()
        self.x.key(window, "a")
        first = self.wait_for_dialog(program)
        self.assertRegex(self.x.title(first), r"^127\.0\.0\.1:\d+ says$")
        self.x.key(first, "Return")
        second = wait_until(lambda: next(iter(set(program.dialogs()) - {first}), None),
                            "the second dialog", details=self.describe)
        self.x.key(second, "alt+d", "Return")
        self.wait_for_report(page="dialogs", step="alerts done")
        wait_until(lambda: not program.dialogs(), "no dialog left", details=self.describe)
        self.assert_stays_open(program, window)

    def test_the_program_keys_work_while_a_dialog_is_up(self):
        program, window = self.open_dialogs_page()
        self.x.key(window, "a")
        dialog = self.wait_for_dialog(program)
        mark = len(self.service.entries())
        self.x.key(dialog, "F5")
        self.wait_for_report_after(mark, "the page loaded again", page="dialogs", step="loaded")
        wait_until(lambda: not program.dialogs(), "the dialog to go", details=self.describe)
        self.assert_stays_open(program, window)

    def test_an_alert_without_end_fits_the_screen_with_its_button(self):
        program, window = self.open_dialogs_page()
        self.x.key(window, "l")
        dialog = self.wait_for_dialog(program)
        left, top, width, height = self.x.client_rectangle(dialog)
        area = self.x.work_area()
        self.assertLessEqual(height, area[3], (left, top, width, height))
        # Its button is on the screen: a click in the dialog's bottom right corner presses it.
        self.x.click(dialog, width - 40, height - 24)
        self.wait_for_report(page="dialogs", step="long alert done")

    def test_confirm_and_prompt_answer_the_page(self):
        program, window = self.open_dialogs_page()
        self.x.key(window, "p")
        dialog = self.wait_for_dialog(program)
        self.x.tool("xdotool", "type", "--delay", "20", "Ada")
        self.x.key(dialog, "Return")
        self.assertEqual(self.wait_for_report(page="dialogs", step="prompted")["result"], "Ada")
        wait_until(lambda: not program.dialogs(), "the dialog to go", details=self.describe)
        self.x.key(window, "c")
        dialog = self.wait_for_dialog(program)
        self.x.key(dialog, "Escape")
        self.assertIs(self.wait_for_report(page="dialogs", step="confirmed")["result"], False)


class SelfClosedPageTest(HostCase):
    def test_f5_and_a_new_launch_bring_back_the_first_page_of_a_page_that_closed_itself(self):
        bus = SessionBus(self.folder / "bus").start()
        self.addCleanup(bus.stop)
        self.service.start(app_redirect="/test/dialogs")
        program = self.program(environment=bus.environment())
        window = program.wait_window()
        self.wait_for_report(page="dialogs", step="loaded")

        for bring_back in (lambda: self.x.key(window, "F5"),
                           lambda: self.program(environment=bus.environment(),
                                                data_home=program.data_home)):
            self.wait_for_screen(window, lambda shot: shot.pixel(10, 10) == PAGE_BACKGROUND,
                                 "the page")
            self.x.key(window, "x")
            self.wait_for_screen(window, lambda shot: shot.is_uniform()
                                 and shot.pixel(0, 0) not in (PAGE_BACKGROUND, WHITE),
                                 "the page's web view to go")
            mark = len(self.service.entries())
            bring_back()
            # The start page's probe, then the application, in a new web view.
            self.wait_for_request("GET", "/v1/ping", after=mark)
            self.wait_for_report_after(mark, "the page again", page="dialogs", step="loaded")
        self.assertEqual(self.programs[1].exit_status(), 0, self.programs[1].stderr())
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
