"""The window's life: new-window requests, page full screen, a page closing its window,
closing through the window manager, command-line arguments, and a profile folder that
cannot be made."""

import errno
import os
import signal
import time
import unittest

from host_case import HostCase
from waiting import wait_until
from x_session import SCREEN_HEIGHT, SCREEN_WIDTH

WHITE = (255, 255, 255)

# Long enough for a deferred close or crash to show, short against the polling time-outs.
SETTLE_SECONDS = 0.5


class WindowLifecycleTest(HostCase):
    def test_new_window_requests_open_nothing_and_the_page_stays(self):
        self.service.start(app_redirect="/test/new-window")
        program = self.program()
        window = program.wait_window()
        self.wait_for_report(page="new-window", step="link clicked")
        scripted = self.service.reports(page="new-window", step="window.open")
        self.assertEqual(scripted[-1]["windowOpen"], None)

        # Real gestures, which get past the engine's own popup blocking: a click, a middle
        # click and a shift+click on the target=_blank link that fills the page, and a key
        # whose handler calls window.open.
        _, _, width, height = self.x.client_rectangle(window)
        self.x.click(window, width // 2, height // 2)
        self.x.click(window, width // 2, height // 2, button=2)
        self.x.click(window, width // 2, height // 2, modifier="shift")
        self.x.key(window, "o")
        self.assertIsNone(self.wait_for_report(page="new-window",
                                               step="window.open on key")["windowOpen"])

        # The page is still there and running, and nothing else was opened or loaded.
        gestures_done = len(self.service.entries())
        wait_until(lambda: len([entry for entry in self.service.entries()[gestures_done:]
                                if entry.get("report", {}).get("step") == "heartbeat"]) >= 2,
                   "two more heartbeats of the page", details=self.describe)
        self.assertEqual(self.service.requests("GET", "/test/opened"), [])
        self.assertEqual(len(self.service.requests("GET", "/test/new-window")), 1)
        self.assertEqual(self.x.managed_windows(), [window])
        self.assert_stays_open(program, window)

    def test_page_full_screen_fills_the_screen_and_escape_restores_the_window(self):
        self.service.start(app_redirect="/test/fullscreen")
        program = self.program()
        window = program.wait_window()
        self.wait_for_report(page="fullscreen", step="loaded")
        placed = self.x.client_rectangle(window)

        # The page asks for full screen on a real key press (the request needs a gesture).
        self.x.key(window, "f")
        wait_until(lambda: self.x.client_rectangle(window) == (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT),
                   "the window to fill the screen", details=self.describe)
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.x.states(window))

        self.x.key(window, "Escape")
        wait_until(lambda: self.x.client_rectangle(window) == placed,
                   "the window to return to its size and place", details=self.describe)
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.x.states(window))
        # The page saw itself leave full screen too.
        self.wait_for_report(page="fullscreen", step="changed", fullscreen=False)

    def test_page_closing_its_window_leaves_the_window_open(self):
        self.service.start(app_redirect="/test/close")
        program = self.program()
        window = program.wait_window()
        self.assertTrue(self.wait_for_report(page="close", step="after close")["closed"])

        # The web view is gone: the window shows only its own even background, which is not
        # the white of a page (or of a web view between two pages).
        self.wait_for_screen(
            window, lambda shot: shot.is_uniform() and shot.pixel(0, 0) != WHITE,
            "the web view to go")
        time.sleep(SETTLE_SECONDS)
        self.assert_stays_open(program, window)

        # The emptied window still closes normally.
        self.x.key(window, "alt+F4")
        self.assertEqual(program.exit_status(), 0, program.stderr())

    def test_closing_through_the_window_manager_exits_with_status_0_whatever_the_arguments(self):
        self.service.start()
        program = self.program(args=["--foo", "bar", "-x", "http://evil/"])
        window = program.wait_window()
        # The arguments change nothing: the same window, probe, hand-over and refusal.
        self.assertEqual(self.x.client_rectangle(window)[2:], (1280, 820))
        handed_over = self.wait_for_report(page="app")
        self.assertEqual(handed_over["text"],
                         "Host call refused: Command plugin:window|inner_size not allowed by ACL")
        paths = [entry["path"] for entry in self.service.requests("GET", "/")]
        self.assertRegex(paths[0], r"^/v1/ping\?t=\d+$")
        self.assertEqual(paths[1], "/app/?desktop=1")

        # Alt+F4 makes openbox send the window a close request.
        self.x.key(window, "alt+F4")
        self.assertEqual(program.exit_status(), 0, program.stderr())
        wait_until(lambda: self.x.managed_windows() == [], "the window to go")

    def test_profile_folder_that_cannot_be_made_aborts_without_a_window(self):
        # Root may write anywhere, so read-only folders prove nothing: a regular file where
        # a folder must be made fails for everyone.
        blocker = self.folder / "blocker"
        blocker.write_text("a file, not a folder\n")
        program = self.program(data_home=blocker / "data")
        self.assertEqual(program.exit_status(), -signal.SIGABRT, program.stderr())
        self.assertRegex(program.stderr(),
                         "Failed to setup app: .*" + os.strerror(errno.ENOTDIR))
        self.assertEqual(self.x.managed_windows(), [])


if __name__ == "__main__":
    unittest.main()
