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
        # Stopped once it has settled on the application: stopped in the middle of its start
        # (a slow sanitizer build), it once left the display answering nobody, as a client
        # holding a server grab does.
        self.wait_for_report(page="app")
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

    def notification_server(self, record, *options):
        """The fake notification service on the session bus, stopped when the test ends."""
        server = subprocess.Popen([SYSTEM_PYTHON, "notification_server.py", str(record), *options],
                                  env={**self.x.environment(), **self.bus.environment()},
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.wait)
        self.addCleanup(server.kill)
        self.assertEqual(server.stdout.readline().strip(), "ready")
        return server

    def notifications_allowed(self):
        """The program on the notifying page, which the user has allowed to notify."""
        mark = len(self.service.entries())
        program = self.session_program()
        window = program.wait_window()
        self.wait_for_report_after(mark, "the page", page="conveniences", step="loaded")
        wait_for_page(self, window)
        ask_for_notifications(self, window, "the notification question")
        self.x.key(window, "alt+a")
        self.wait_for_report_after(mark, "the permission", page="conveniences",
                                   step="notification", result="granted")
        return program, window

    def test_notifications_name_the_program_carry_its_icon_and_hear_clicks(self):
        record = self.folder / "notifications.jsonl"
        self.notification_server(record, "click")
        self.service.start(app_redirect="/test/conveniences")
        program, window = self.notifications_allowed()
        site = f"127.0.0.1:{self.service.port}"
        self.x.key(window, "o")
        notification = wait_until(lambda: next(iter(notifications(record)), None),
                                  "a notification", details=self.describe)
        self.assertEqual(notification["summary"], f"{site}: Report ready", notification)
        self.assertEqual(notification["body"], "report.txt is ready", notification)
        self.assertEqual(notification["app_name"], "Zorvel Vimlo", notification)
        self.assertEqual(notification["hints"].get("desktop-entry"), APP_ID, notification)
        self.assertEqual(notification["hints"].get("image-path"), APP_ID, notification)
        # The user clicked it: the page hears of it.
        self.wait_for_report(page="conveniences", step="notification-clicked")

        # A page that shows them in a loop gets ten through in ten seconds, the first one
        # included, and no more.
        self.x.key(window, "f")
        wait_until(lambda: any(entry.get("summary") == f"{site}: Flood 9"
                               for entry in notifications(record)),
                   "the first nine of the flood", details=self.describe)
        time.sleep(1)
        flood = [entry["summary"] for entry in notifications(record)
                 if entry.get("summary", "").startswith(f"{site}: Flood")]
        self.assertEqual(flood, [f"{site}: Flood {number}" for number in range(1, 10)])
        self.assertTrue(program.running(), program.stderr())

    def test_a_notification_shows_the_pages_text_as_short_plain_text_under_its_site(self):
        self.service.start(app_redirect="/test/conveniences")
        site = f"127.0.0.1:{self.service.port}"
        # Bidirectional and zero-width controls go; each part is cut with an ellipsis.
        title = "Software Updater fdp.exe"
        title = f"{site}: {title}" + "T" * (99 - len(title)) + "\u2026"
        body = "<b>bold</b> <a href='https://evil.example/'>link</a> <img src='x.png'>"
        body += "B" * (499 - len(body)) + "\u2026"
        escaped = (body.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                   .replace("\"", "&quot;").replace("'", "&apos;"))
        for options, shown_body in [((), body), (("markup",), escaped)]:
            with self.subTest(options=options):
                record = self.folder / f"notifications-{len(options)}.jsonl"
                server = self.notification_server(record, *options)
                program, window = self.notifications_allowed()
                self.x.key(window, "h")
                notification = wait_until(lambda: next(iter(notifications(record)), None),
                                          "the notification", details=self.describe)
                self.assertEqual(notification["summary"], title)
                self.assertEqual(notification["body"], shown_body)
                program.stop()
                server.kill()
                server.wait()


def notifications(record):
    """What the fake notification service was given, in order."""
    lines = record.read_text().splitlines() if record.exists() else []
    return [json.loads(line) for line in lines]


class OutsideASessionTest(HostCase):
    def test_outside_a_desktop_session_no_bus_is_started(self):
        """No session bus named and none at its usual place: neither the program nor the
        engine's processes start one. (The bus library would run dbus-launch for each part
        that asks, on the way to the first page, and leave a bus running.)"""
        tools = self.folder / "tools"
        tools.mkdir()
        runs = self.folder / "dbus-launch-runs"
        launcher = tools / "dbus-launch"
        launcher.write_text(f"#!/bin/sh\necho \"$*\" >> '{runs}'\nexit 1\n")
        launcher.chmod(0o755)
        runtime = self.folder / "runtime"
        runtime.mkdir(mode=0o700)
        self.service.start()
        program = self.program(environment={
            "DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": str(runtime),
            "PATH": f"{tools}:{os.environ['PATH']}"})
        program.wait_window()
        self.wait_for_report(page="app")
        self.assertFalse(runs.exists(), runs.read_text() if runs.exists() else "")
        self.assertIn("running without the desktop session: no session bus", program.stderr())


if __name__ == "__main__":
    unittest.main()
