"""A day of real use keeps what a browser keeps: the login's cookie across restarts, unsaved
work when the window is closed, and the keys a page uses itself. Driven as a user drives it,
with keys and clicks."""

import stat
import time
import unittest

from host_case import HostCase
from waiting import wait_until

# Long enough for a key that would go back to have shown the page it went back to.
SETTLE_SECONDS = 1.5
UNSAVED_BACKGROUND = (0xFD, 0xF6, 0xE3)
LEAVE_TITLE = {"en": "Leave this page?", "fa": "این صفحه را ترک می‌کنید؟"}


def accepted_tags(header):
    """The language tags of an Accept-Language value, in order, with their weights."""
    tags = []
    for part in header.split(","):
        tag, _, weight = part.strip().partition(";q=")
        tags.append((tag, float(weight) if weight else 1.0))
    return tags


class CookiesTest(HostCase):
    def test_a_cookie_with_an_expiry_outlives_a_restart_and_a_session_cookie_does_not(self):
        data = self.folder / "data"
        self.service.start(app_redirect="/test/cookies")
        first = self.program(data_home=data)
        window = first.wait_window()
        request = self.wait_for_request("GET", "/test/cookies")
        self.assertNotIn("Cookie", request["headers"])
        self.wait_for_report(page="cookies", step="loaded")
        self.x.key(window, "alt+F4")
        self.assertEqual(first.exit_status(), 0, first.stderr())

        store = data / "com.zorvel.vimlo" / "cookies.sqlite"
        self.assertEqual(stat.S_IMODE(store.stat().st_mode), 0o600)

        mark = len(self.service.entries())
        second = self.program(data_home=data)
        second.wait_window()
        request = self.wait_for_request("GET", "/test/cookies", after=mark)
        self.assertEqual(request["headers"].get("Cookie"), "kept=day", request["headers"])


class ClosingWithUnsavedWorkTest(HostCase):
    def open_unsaved(self, ask, **environment):
        self.service.start(app_redirect=f"/test/unsaved?ask={ask}")
        program = self.program(environment=environment)
        window = program.wait_window()
        self.wait_for_report(page="unsaved", step="loaded")
        return program, window

    def type_something(self, window):
        """Types into the page until it says it holds unsaved work; the first key may come
        before the page has the focus."""
        self.wait_for_screen(window, lambda shot: shot.pixel(10, 10) == UNSAVED_BACKGROUND,
                             "the page")
        for _ in range(5):
            self.x.key(window, "x")
            try:
                return self.wait_for_report(timeout=2, page="unsaved", step="edited")
            except AssertionError:
                continue
        return self.wait_for_report(page="unsaved", step="edited")

    def wait_for_question(self, program, language):
        question = wait_until(lambda: program.dialogs(), "the leave-page question",
                              details=self.describe)[0]
        self.assertEqual(self.x.title(question), LEAVE_TITLE[language])
        return question

    def test_a_page_with_unsaved_work_asks_stay_keeps_it_and_leave_closes(self):
        program, window = self.open_unsaved("edited")
        self.type_something(window)

        self.x.key(window, "alt+F4")
        question = self.wait_for_question(program, "en")
        self.x.key(question, "Escape")
        wait_until(lambda: not program.dialogs(), "the question to go",
                   details=self.describe)
        mark = len(self.service.entries())
        self.wait_for_report_after(mark, "the page to stay", page="unsaved", step="still here")
        self.assert_stays_open(program, window)

        # The next close asks again, and Leave ends the program as a close does.
        self.x.key(window, "alt+F4")
        question = self.wait_for_question(program, "en")
        self.x.key(question, "alt+l")
        self.assertEqual(program.exit_status(), 0, program.stderr())

    def test_the_question_speaks_persian_to_a_persian_user(self):
        program, window = self.open_unsaved("edited", LANG="fa_IR.UTF-8", LC_ALL=None,
                                            LC_MESSAGES=None, LANGUAGE=None)
        self.type_something(window)
        self.x.key(window, "alt+F4")
        question = self.wait_for_question(program, "fa")
        self.x.key(question, "alt+l")
        self.assertEqual(program.exit_status(), 0, program.stderr())

    def test_a_page_the_user_never_touched_closes_at_once(self):
        program, window = self.open_unsaved("always")
        self.x.key(window, "alt+F4")
        self.assertEqual(program.exit_status(timeout=5), 0, program.stderr())
        self.assertEqual(self.service.reports(page="unsaved", step="edited"), [])

    def test_a_stuck_page_does_not_hold_the_close(self):
        program, window = self.open_unsaved("edited")
        self.type_something(window)
        self.x.key(window, "exclam")
        self.wait_for_report(page="unsaved", step="stuck")
        self.x.key(window, "alt+F4")
        started = time.monotonic()
        self.assertEqual(program.exit_status(timeout=15), 0, program.stderr())
        self.assertLess(time.monotonic() - started, 8)


class HistoryKeysTest(HostCase):
    def open_second_page(self):
        self.service.start(app_redirect="/test/history-keys")
        program = self.program()
        window = program.wait_window()
        self.wait_for_report(page="history-keys", step="shown", at=1)
        mark = len(self.service.entries())
        self.x.key(window, "n")
        self.wait_for_report_after(mark, "the second page", page="history-keys", step="shown",
                                   at=2)
        return program, window

    def assert_stays_on(self, step, mark):
        time.sleep(SETTLE_SECONDS)
        shown = [entry["report"] for entry in self.service.entries()[mark:]
                 if entry.get("report", {}).get("step") == "shown"]
        self.assertEqual(shown, [], "the page was left")
        self.wait_for_report_after(len(self.service.entries()), "the page to stay",
                                   page="history-keys", step="still here", at=step)

    def test_the_page_keeps_the_history_keys_it_uses_and_the_rest_go_through_the_history(self):
        program, window = self.open_second_page()

        # In a text field the keys are the field's.
        self.x.key(window, "Tab")
        self.wait_for_report(page="history-keys", step="field focused", at=2)
        mark = len(self.service.entries())
        self.x.key(window, "alt+Left")
        self.assert_stays_on(2, mark)
        self.x.key(window, "Escape")
        self.wait_for_report(page="history-keys", step="field left", at=2)

        # A page that handles them keeps them.
        self.x.key(window, "h")
        self.wait_for_report(page="history-keys", step="takes", takes=True, at=2)
        for keys, took in [("alt+Left", {"key": "ArrowLeft"}), ("alt+Right", {"key": "ArrowRight"})]:
            with self.subTest(keys=keys):
                mark = len(self.service.entries())
                self.x.key(window, keys)
                self.wait_for_report_after(mark, "the page to take the key", step="took", **took)
                self.assert_stays_on(2, mark)

        # Left alone, they go back and forward; so do the mouse's buttons, which the engine
        # gives no page.
        self.x.key(window, "u")
        self.wait_for_report(page="history-keys", step="takes", takes=False, at=2)
        for go, at in [(lambda: self.x.key(window, "alt+Left"), 1),
                       (lambda: self.x.key(window, "alt+Right"), 2),
                       (lambda: self.x.click(window, 400, 400, button=8), 1),
                       (lambda: self.x.click(window, 400, 400, button=9), 2)]:
            mark = len(self.service.entries())
            go()
            self.wait_for_report_after(mark, f"page {at}", page="history-keys", step="shown",
                                       at=at)
        self.assert_stays_open(program, window)


class AcceptLanguageTest(HostCase):
    def test_the_service_is_asked_in_the_users_languages_then_english(self):
        self.service.start()
        cases = [
            ({"LANG": "C.UTF-8"}, ["en-US", "en"]),
            ({"LANG": "fa_IR.UTF-8"}, ["fa-IR", "fa", "en-US", "en"]),
            ({"LANG": "en_GB.UTF-8"}, ["en-GB", "en"]),
            ({"LANG": "fa_IR.UTF-8", "LANGUAGE": "de_DE:fr"},
             ["de-DE", "de", "fr", "fa-IR", "fa", "en-US", "en"]),
            ({"LANG": "C.UTF-8", "LC_MESSAGES": "fa_IR.UTF-8"}, ["fa-IR", "fa", "en-US", "en"]),
        ]
        for environment, expected in cases:
            with self.subTest(environment=environment):
                settings = {"LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None}
                settings.update(environment)
                mark = len(self.service.entries())
                program = self.program(environment=settings)
                request = self.wait_for_request("GET", "/app/", after=mark)
                program.stop()
                tags = accepted_tags(request["headers"].get("Accept-Language", ""))
                self.assertEqual([tag for tag, _ in tags], expected, request["headers"])
                weights = [weight for _, weight in tags]
                self.assertEqual(weights, sorted(weights, reverse=True))
                self.assertEqual(len(set(weights)), len(weights))


if __name__ == "__main__":
    unittest.main()
