"""The program inside a desktop session (a session bus of the test's own): a second launch
brings the running window to the front and ends with status 0 without starting an engine on
the profile; a page's notifications name the program and carry its icon."""

import json
import os
import signal
import subprocess
import time
import unittest

from host_case import HostCase
from processes import ChildProcess
from program import TITLE
from session_bus import SessionBus
from test_conveniences import ask_for_notifications, wait_for_page
from waiting import wait_until

SYSTEM_PYTHON = "/usr/bin/python3"
APP_ID = "com.zorvel.vimlo"


class DesktopSessionTest(HostCase):
    def setUp(self):
        super().setUp()
        self.bus = SessionBus(self.folder / "bus").start()
        self.addCleanup(self.bus.stop)

    def session_program(self, **arguments):
        return self.program(environment=self.bus.environment(), **arguments)

    def other_window_in_front(self):
        """A window of another program, made the active one."""
        other = ChildProcess(["xmessage", "-name", "other", "-geometry", "+0+0", "another program"],
                             env=self.x.environment())
        self.addCleanup(other.stop)
        window = wait_until(lambda: next(iter(self.x.tool(
            "xdotool", "search", "--onlyvisible", "--classname", "^other$", check=False).split()),
            None), "the other program's window")
        self.x.activate(window)
        return int(window)

    def test_a_second_launch_brings_the_running_window_forward_and_ends_with_0(self):
        self.service.start()
        first = self.session_program()
        window = first.wait_window()
        self.wait_for_report(page="app")
        self.other_window_in_front()

        second = self.session_program(data_home=first.data_home)
        self.assertEqual(second.exit_status(), 0, second.stderr())
        wait_until(lambda: self.x.active_window() == window,
                   "the running window to be the active one", details=self.describe)
        self.assertEqual(self.x.visible_windows(first.process.pid, TITLE), [window])
        # The second copy made no engine: the engine would have made its cache folder.
        self.assertFalse((second.folder / "cache").exists())

        # The first still answers the user: F5 reloads the application.
        mark = len(self.service.entries())
        self.x.key(window, "F5")
        self.wait_for_request("GET", "/app/", after=mark)
        self.assertTrue(first.running(), first.stderr())

    def test_a_launch_against_a_stopped_copy_says_so_and_ends_without_an_engine(self):
        self.service.start()
        first = self.session_program()
        first.wait_window()
        os.kill(first.process.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, first.process.pid, signal.SIGCONT)

        started = time.monotonic()
        second = self.session_program(data_home=first.data_home)
        dialog = second.wait_window()
        self.assertLess(time.monotonic() - started, 10)
        self.assertIn("Zorvel Vimlo is already running but is not responding", second.stderr())
        self.x.key(dialog, "Return")
        self.assertEqual(second.exit_status(), 1, second.stderr())
        self.assertFalse((second.folder / "cache").exists())

    def test_a_launch_after_the_running_copy_ended_starts_normally(self):
        self.service.start()
        first = self.session_program()
        first.wait_window()
        first.stop()
        second = self.session_program(data_home=first.data_home)
        second.wait_window()
        self.assertTrue(second.running(), second.stderr())

    def test_notifications_name_the_program_carry_its_icon_and_hear_clicks(self):
        record = self.folder / "notifications.jsonl"
        server = subprocess.Popen([SYSTEM_PYTHON, "notification_server.py", str(record), "click"],
                                  env={**self.x.environment(), **self.bus.environment()},
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.wait)
        self.addCleanup(server.kill)
        self.assertEqual(server.stdout.readline().strip(), "ready")

        self.service.start(app_redirect="/test/conveniences")
        program = self.session_program()
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        ask_for_notifications(self, window, "the notification question")
        self.x.key(window, "alt+a")
        self.wait_for_report(page="conveniences", step="notification", result="granted")
        self.x.key(window, "o")

        def notifications():
            lines = record.read_text().splitlines() if record.exists() else []
            return [json.loads(line) for line in lines]
        notification = wait_until(lambda: next(iter(notifications()), None), "a notification",
                                  details=self.describe)
        self.assertEqual(notification["summary"], "Report ready", notification)
        self.assertEqual(notification["body"], "report.txt is ready", notification)
        self.assertEqual(notification["app_name"], "Zorvel Vimlo", notification)
        self.assertEqual(notification["hints"].get("desktop-entry"), APP_ID, notification)
        self.assertEqual(notification["hints"].get("image-path"), APP_ID, notification)
        # The user clicked it: the page hears of it.
        self.wait_for_report(page="conveniences", step="notification-clicked")

        # A page that shows them in a loop gets ten through in ten seconds, the first one
        # included, and no more.
        self.x.key(window, "f")
        wait_until(lambda: any(entry.get("summary") == "Flood 9" for entry in notifications()),
                   "the first nine of the flood", details=self.describe)
        time.sleep(1)
        flood = [entry["summary"] for entry in notifications()
                 if entry.get("summary", "").startswith("Flood")]
        self.assertEqual(flood, [f"Flood {number}" for number in range(1, 10)])
        self.assertTrue(program.running(), program.stderr())


if __name__ == "__main__":
    unittest.main()
