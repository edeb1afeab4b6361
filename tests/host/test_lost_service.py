"""The service goes away while its application is shown: a link then shows the program's own
page in the user's language, with Retry, and the failed address comes back by itself once the
service answers again. Driven as a user drives it, with clicks and keys."""

import subprocess
import sys
import time
import unittest
from datetime import datetime
from pathlib import Path

from host_case import BUTTON, FAILURE_TEXT, PAGE_BACKGROUND, TEXT_TOLERANCE, HostCase
from session_bus import SessionBus
from waiting import wait_until

HERE = Path(__file__).resolve().parent
CLIPBOARD_READER = HERE / "clipboard_text.py"
SYSTEM_PYTHON = "/usr/bin/python3"

LINK_PAGE = (0xE3, 0xF2, 0xFD)
FAILED_PATH = "/test/back?from=lost"
LANGUAGES = {"en": {"LANG": "en_US.UTF-8", "LANGUAGE": "en", "LC_ALL": None,
                    "LC_MESSAGES": None},
             "fa": {"LANG": "fa_IR.UTF-8", "LANGUAGE": "fa", "LC_ALL": None,
                    "LC_MESSAGES": None}}
# What the page says, in the order it says it.
WORDS = {"en": ["Cannot reach the service", "127.0.0.1:", "does not answer", "Retry"],
         "en-tls": ["The connection is not secure", "127.0.0.1:", "could not be verified",
                    "Retry"],
         "fa": ["دسترسی به سرویس ممکن نیست", "127.0.0.1:", "پاسخ نمی‌دهد", "تلاش دوباره"]}


def shows_host_page(shot):
    """The start page's look: its background all around and its button."""
    return (shot.pixel(5, 5) == PAGE_BACKGROUND and shot.box(BUTTON, 4) is not None
            and shot.count(FAILURE_TEXT, TEXT_TOLERANCE) == 0)


def logged_at(entry):
    return datetime.fromisoformat(entry["time"]).timestamp()


class LostServiceTest(HostCase):
    def lose_the_service_under_a_link(self, language, words=None, replace_service=None,
                                      environment=None):
        """The program on the link page; the service stopped (and `replace_service` run) and
        the link clicked. Returns the program, its window and the host's page as shown."""
        self.service.start(app_redirect="/test/lost")
        program = self.program(environment={**LANGUAGES[language], **(environment or {})})
        window = program.wait_window()
        self.wait_for_report(page="lost", step="loaded")
        link = self.wait_for_screen(window, lambda shot: shot.pixel(5, 5) == LINK_PAGE,
                                    "the link page")
        self.service.stop()
        if replace_service:
            replace_service()
        self.x.click(window, link.width // 2, link.height // 2)
        shown = self.wait_for_screen(window, shows_host_page, "the program's own page")
        self.assert_says_in_order(window, WORDS[words or language])
        return program, window, shown

    def assert_says_in_order(self, window, words):
        """The page's text, selected and copied with the keys a user presses, holds the
        words in this order (and none of the engine's own error text)."""
        self.x.key(window, "ctrl+a", "ctrl+c")
        reader = subprocess.run(["/usr/bin/python3", "-B", CLIPBOARD_READER],
                                env=self.x.environment(), capture_output=True, text=True,
                                timeout=20)
        self.assertEqual(reader.returncode, 0, reader.stderr)
        copied = reader.stdout
        positions = [copied.find(word) for word in words]
        self.assertNotIn(-1, positions, copied)
        self.assertEqual(positions, sorted(positions), copied)
        self.assertNotIn("Could not connect", copied)

    def assert_failed_address_loaded(self, mark):
        request = self.wait_for_request("GET", FAILED_PATH, after=mark, timeout=45)
        arrived = self.wait_for_report_after(mark, "the failed address", timeout=45,
                                             page="back", step="loaded")
        self.assertTrue(arrived["href"].endswith(FAILED_PATH), arrived)
        # The host's page took no history entry of its own: the link page, then this one.
        self.assertEqual(arrived["historyLength"], 2)
        self.assertEqual(self.service.requests("GET", "/app/", after=mark), [])
        return request

    def test_english_the_failed_address_comes_back_by_itself(self):
        program, window, shown = self.lose_the_service_under_a_link("en")

        # A click on Retry while nothing answers says so, and the page stays.
        left, top, right, bottom = shown.box(BUTTON, 4)
        self.x.click(window, (left + right) // 2, (top + bottom) // 2)
        self.wait_for_screen(window, lambda shot: shot.count(FAILURE_TEXT, TEXT_TOLERANCE) > 50,
                             "the retry's answer")

        mark = len(self.service.entries())
        self.service.start()
        answering = time.time()
        request = self.assert_failed_address_loaded(mark)
        probe = self.service.requests("GET", "/v1/ping?t=", after=mark)
        self.assertTrue(probe, "the page probes the service before it loads the address")
        self.assertLessEqual(logged_at(probe[0]), logged_at(request))
        shown = next(entry for entry in self.service.entries()[mark:]
                     if entry.get("report", {}).get("page") == "back")
        print(f"\nservice answering again -> failed address requested "
              f"{logged_at(request) - answering:.2f} s, shown {logged_at(shown) - answering:.2f} s",
              file=sys.stderr)

    def test_persian_retry_by_keyboard_and_a_reload_key(self):
        program, window, shown = self.lose_the_service_under_a_link("fa")

        # Retry has the focus: Return presses it.
        self.x.key(window, "Return")
        self.wait_for_screen(window, lambda shot: shot.count(FAILURE_TEXT, TEXT_TOLERANCE) > 50,
                             "the retry's answer")

        # Up again, but its probe hangs: the automatic retries cannot load the address; F5
        # loads it at once.
        mark = len(self.service.entries())
        self.service.start(ping_mode="hang")
        self.x.key(window, "F5")
        self.assert_failed_address_loaded(mark)

    def network_manager(self):
        """The system's network manager, on a system bus of the test's own, saying the network
        is up. Returns what a program needs to hear it, and the manager's input, where "online"
        and "offline" change what it reports."""
        bus = SessionBus(self.folder / "system-bus").start()
        self.addCleanup(bus.stop)
        system_bus = {"DBUS_SYSTEM_BUS_ADDRESS": bus.address}
        manager = subprocess.Popen([SYSTEM_PYTHON, "-B", HERE / "network_manager.py", "online"],
                                   env=system_bus, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(manager.wait)
        self.addCleanup(manager.kill)
        self.addCleanup(manager.stdout.close)
        self.addCleanup(manager.stdin.close)
        self.assertEqual(manager.stdout.readline().strip(), "ready")

        def report(state):
            manager.stdin.write(state + "\n")
            manager.stdin.flush()
            self.assertEqual(manager.stdout.readline().strip(), f"changed {state}")
        return {**system_bus, "GIO_USE_NETWORK_MONITOR": "networkmanager"}, report

    def test_the_network_back_brings_the_failed_address_at_once(self):
        environment, report_network = self.network_manager()
        program, window, shown = self.lose_the_service_under_a_link("en", environment=environment)
        report_network("offline")
        # Three probes go unanswered (after 2, 4 and 8 s); the next is due 16 s later.
        time.sleep(15)
        mark = len(self.service.entries())
        self.service.start()
        back = time.time()
        report_network("online")
        request = self.assert_failed_address_loaded(mark)
        # Well before the probe the backoff had due: the network's return asked at once.
        self.assertLess(logged_at(request) - back, 8)

    def test_a_certificate_the_program_does_not_trust_is_said_as_such(self):
        def another_certificate():
            # The same address answers with a certificate of its own making.
            cert, key = self.folder / "other-cert.pem", self.folder / "other-key.pem"
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                            "-days", "1", "-keyout", key, "-out", cert],
                           capture_output=True, check=True, timeout=60)
            self.service.cert, self.service.key = str(cert), str(key)
            self.service.start()

        program, window, shown = self.lose_the_service_under_a_link(
            "en", words="en-tls", replace_service=another_certificate)
        # Retry is the only button: there is no way past the certificate.
        buttons = shown.bands(BUTTON, 4)
        self.assertEqual(len(buttons), 1, buttons)
        self.assertEqual(self.service.requests("GET", "/test/back"), [])


if __name__ == "__main__":
    unittest.main()
