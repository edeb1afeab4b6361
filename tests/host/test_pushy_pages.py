"""What a page that is not trusted can make of what the program adds for the user on Linux:
print dialogs in a loop, questions under a double-click, downloads nobody clicked for,
questions that name what the page chose, links for other programs; and a window that
outlives the engine's processes. Driven as a user does, with keys and clicks."""

import os
import signal
import threading
import time
import unittest
from pathlib import Path

from host_case import HostCase
from test_conveniences import PAGE_BACKGROUND, install_opener, wait_for_page
from waiting import wait_until

PAGE = "/test/pushy"


def engine_processes(program, name):
    """Pids of the program's engine processes whose name starts with `name` (the kernel
    keeps 15 characters of it), found through the session the tests started it in."""
    pids = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
            command = (entry / "comm").read_text().strip()
        except OSError:
            continue
        # Fields after the name: state, parent, group, session.
        if int(fields[3]) == program.process.pid and command.startswith(name[:15]):
            pids.append(int(entry.name))
    return pids


class PushyPageCase(HostCase):
    def open_pushy(self, query="", environment=None, **program_options):
        self.service.start(app_redirect=PAGE + ("?" + query if query else ""))
        program = self.program(environment=environment, **program_options)
        window = program.wait_window()
        self.wait_for_report(page="pushy", step="loaded")
        return program, window

    def location_reports(self, after=0):
        return [entry["report"] for entry in self.service.entries()[after:]
                if entry.get("report", {}).get("step") == "location"]

    def dialogs(self, program):
        """Ids of the program's visible windows other than its main window."""
        output = self.x.tool("xdotool", "search", "--all", "--onlyvisible", "--pid",
                             program.process.pid, "--name", ".", check=False)
        dialogs = []
        for window in output.split():
            # A dialog may close between the search and this question: it has no name then.
            title = self.x.tool("xdotool", "getwindowname", window, check=False).rstrip("\n")
            if title and title != "Zorvel Vimlo":
                dialogs.append(int(window))
        return dialogs

    def question_shown(self, window):
        """A question bar lies over the top of the page."""
        return self.x.screenshot(window).pixel(10, 2) != PAGE_BACKGROUND


class PrintTrapTest(PushyPageCase):
    def open_pushy(self, query="", environment=None, **program_options):
        # Under the leak checker, stacks unwound in full: the print dialog's backends leave a
        # block of their own behind as they load, which only a full stack tells apart.
        environment = dict(environment or {})
        if os.environ.get("LSAN_OPTIONS"):
            environment["LSAN_OPTIONS"] = os.environ["LSAN_OPTIONS"] + ":fast_unwind_on_malloc=0"
        return super().open_pushy(query, environment, **program_options)

    def test_a_page_printing_after_every_dismissal_lets_go_and_the_window_closes(self):
        program, window = self.open_pushy("mode=print-trap")
        # The page's dialogs stop after a few dismissals in a row; each Escape closes one.
        dismissed = 0
        for _ in range(6):
            try:
                dialog = wait_until(lambda: self.dialogs(program), "a print dialog",
                                    timeout=3)[0]
            except AssertionError:
                break
            self.x.key(dialog, "Escape")
            wait_until(lambda: dialog not in self.dialogs(program), "the dialog to close",
                       details=self.describe)
            dismissed += 1
        self.assertGreaterEqual(dismissed, 1)
        self.assertLessEqual(dismissed, 3)
        time.sleep(1.5)  # the page goes on calling print() four times a second
        self.assertEqual(self.dialogs(program), [])
        self.x.key(window, "alt+F4")
        self.assertEqual(program.exit_status(), 0, program.stderr())

    def test_the_window_closes_while_a_print_dialog_is_open(self):
        program, window = self.open_pushy("mode=print-trap")
        dialog = wait_until(lambda: self.dialogs(program), "a print dialog",
                            details=self.describe)[0]
        # The close button of the main window's frame, as a user would press it.
        left, right, top, _ = self.x.frame_extents(window)
        _, _, width, _ = self.x.client_rectangle(window)
        self.x.tool("xdotool", "mousemove", "--window", window, width + right - 12,
                    -top // 2, "click", 1)
        self.assertEqual(program.exit_status(), 0, program.stderr())
        self.assertNotIn(dialog, self.x.managed_windows())

    def test_ctrl_p_still_prints_after_the_page_was_held_off(self):
        program, window = self.open_pushy("mode=print-trap")
        for _ in range(3):
            dialog = wait_until(lambda: self.dialogs(program), "a print dialog",
                                details=self.describe)[0]
            self.x.key(dialog, "Escape")
            wait_until(lambda: dialog not in self.dialogs(program), "the dialog to close")
        time.sleep(1)
        self.assertEqual(self.dialogs(program), [])
        self.x.key(window, "ctrl+p")
        dialog = wait_until(lambda: self.dialogs(program), "the user's print dialog",
                            details=self.describe)[0]
        self.x.key(dialog, "Escape")
        wait_until(lambda: self.dialogs(program) == [], "the dialog to close")
        self.assert_stays_open(program, window)


class QuestionTest(PushyPageCase):
    def answer_positions(self, window):
        """Centres of the question bar's two buttons (Allow, then Block), found by their
        words on a row through the middle of the bar: from the right, the dark pixels of
        "Block", then those of "Allow", then the question itself far to their left."""
        shot = self.x.screenshot(window)
        bottom = next(y for y in range(shot.height) if shot.pixel(10, y) == PAGE_BACKGROUND)
        y = bottom // 2
        block, allow = shot.dark_words(y)[:2]
        return (allow, y), (block, y)

    def test_a_double_click_onto_a_question_that_just_appeared_grants_nothing(self):
        program, window = self.open_pushy()
        wait_for_page(self, window)
        # Where Allow appears, learnt from a question asked by key and left unanswered.
        self.x.key(window, "g")
        wait_until(lambda: self.question_shown(window), "the question", details=self.describe)
        time.sleep(0.6)
        allow, _ = self.answer_positions(window)
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                # Unanswered, the question goes with its page and is asked again later.
                mark = len(self.service.entries())
                self.x.key(window, "F5")
                self.wait_for_report_after(mark, "the reloaded page", step="loaded")
                wait_for_page(self, window)
                mark = len(self.service.entries())
                # The first press asks; the second lands where Allow has just appeared.
                self.x.activate(window)
                self.x.tool("xdotool", "mousemove", "--window", window, *allow,
                            "click", "--repeat", "2", "--delay", "250", "1")
                wait_until(lambda: self.question_shown(window), "the question")
                time.sleep(1)
                self.assertEqual(self.location_reports(mark), [])
                self.assertTrue(self.question_shown(window))
        # Once it has been there a moment, the answer is the user's.
        self.x.key(window, "alt+b")
        report = wait_until(lambda: self.location_reports(mark), "the refusal",
                            details=self.describe)[0]
        self.assertEqual((report["result"], report["code"]), ("error", 1))

    def test_a_long_blob_address_keeps_the_window_and_block_holds_for_its_origin(self):
        fragment = "x" * 588 + "bank.example"
        program, window = self.open_pushy(f"mode=blob-location&fragment={fragment}")
        size = self.x.client_rectangle(window)[2:]
        self.wait_for_report(page="pushy-blob", step="blob-loaded")
        wait_until(lambda: self.question_shown(window), "the question", details=self.describe)
        time.sleep(0.6)
        self.assertEqual(self.x.client_rectangle(window)[2:], size)
        # Both answers are on the screen: Block is pressed with the mouse.
        _, block = self.answer_positions(window)
        self.x.click(window, *block)
        report = wait_until(lambda: self.location_reports(), "the refusal",
                            details=self.describe)[0]
        self.assertEqual((report["how"], report["code"]), ("blob", 1))
        self.assertEqual(self.x.client_rectangle(window)[2:], size)
        # The answer was kept for the page's origin: its next document asks nobody.
        mark = len(self.service.entries())
        self.x.key(window, "g")
        report = wait_until(lambda: self.location_reports(mark), "the kept refusal",
                            details=self.describe)[0]
        self.assertEqual((report["how"], report["code"]), ("key", 1))
        self.assertFalse(self.question_shown(window))


class AutomaticDownloadsTest(PushyPageCase):
    def open_downloading_page(self, count):
        """The page that starts `count` downloads by itself, and the Downloads folder of the
        program's own home."""
        home = self.folder / "home"
        home.mkdir()
        program, window = self.open_pushy(f"mode=downloads&count={count}",
                                          environment={"HOME": str(home)})
        return program, window, home / "Downloads"

    def test_downloads_nobody_clicked_for_wait_for_a_question(self):
        program, window, downloads = self.open_downloading_page(40)
        size = self.x.client_rectangle(window)[2:]
        wait_until(lambda: len(self.service.reports(page="pushy", step="download")) == 40,
                   "the page's 40 downloads", timeout=30, details=self.describe)
        wait_until(lambda: self.question_shown(window), "the question", details=self.describe)
        time.sleep(1)
        landed = [path.name for path in downloads.iterdir() if not path.name.startswith(".")]
        self.assertLessEqual(len(landed), 1, landed)
        self.assertEqual(self.x.client_rectangle(window)[2:], size)
        self.x.key(window, "alt+b")
        wait_until(lambda: not self.question_shown(window), "the question to go")
        time.sleep(1)
        self.assertEqual(sorted(path.name for path in downloads.iterdir()), landed)
        self.assertEqual(self.x.client_rectangle(window)[2:], size)
        self.assert_stays_open(program, window)

    def test_allowed_downloads_go_on_and_the_bar_never_grows_the_window(self):
        program, window, downloads = self.open_downloading_page(12)
        size = self.x.client_rectangle(window)[2:]
        wait_until(lambda: self.question_shown(window), "the question", details=self.describe)
        time.sleep(0.6)
        self.x.key(window, "alt+a")
        # The first, the few that waited for the answer, and every one started after it;
        # those started while too many waited were cancelled.
        wait_until(lambda: len(self.service.reports(page="pushy", step="download")) == 12,
                   "the page's 12 downloads", timeout=30, details=self.describe)
        time.sleep(2)
        landed = list(downloads.glob("auto-*.bin"))
        self.assertGreaterEqual(len(landed), 5, landed)
        self.assertEqual(self.x.client_rectangle(window)[2:], size)
        wait_until(lambda: not (downloads / ".zorvel-vimlo-downloads").exists(),
                   "the working folder to go", details=self.describe)
        self.assert_stays_open(program, window)


class EngineProcessTest(PushyPageCase):
    def test_a_killed_web_process_leaves_a_page_that_reloads_the_application(self):
        program, window = self.open_pushy()
        wait_for_page(self, window)
        for reload_key in ("F5", "alt+r"):
            with self.subTest(reload_key=reload_key):
                for pid in engine_processes(program, "WebKitWebProcess"):
                    os.kill(pid, signal.SIGKILL)
                # The program's own page: no longer the page's colour.
                self.wait_for_screen(
                    window, lambda shot: shot.pixel(shot.width // 2, shot.height // 2)
                    != PAGE_BACKGROUND, "the page that says it stopped")
                mark = len(self.service.entries())
                self.x.key(window, reload_key)
                self.wait_for_report_after(mark, "the application again", step="loaded")
                wait_for_page(self, window)
                self.assert_stays_open(program, window)
        self.x.key(window, "alt+F4")
        self.assertEqual(program.exit_status(), 0, program.stderr())

    def test_a_web_process_killed_as_it_starts_brings_the_program_back(self):
        """The engine ends the program when a process it starts dies before it reports its
        id; the program starts again in its own place (same process, new image) instead."""
        program, window = self.open_pushy()
        wait_for_page(self, window)
        restarted = "the engine's web process died as it started; starting again"
        stop = threading.Event()

        def kill_web_processes_as_they_come():
            while not stop.is_set() and restarted not in program.stderr():
                for pid in engine_processes(program, "WebKitWebProcess"):
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass

        killer = threading.Thread(target=kill_web_processes_as_they_come)
        killer.start()
        self.addCleanup(killer.join)
        self.addCleanup(stop.set)
        # Each F5 starts a web process, which is killed: one of them before it reports.
        for _ in range(20):
            if restarted in program.stderr():
                break
            try:
                self.x.key(window, "F5")
            except RuntimeError:
                # The window went between the check and the key: the program started again.
                if restarted not in program.stderr():
                    raise
            time.sleep(0.5)
        stop.set()
        killer.join()
        self.assertIn(restarted, program.stderr())

        mark = len(self.service.entries())
        window = program.wait_window(timeout=30)
        self.wait_for_report_after(mark, "the application again", step="loaded", timeout=30)
        wait_for_page(self, window)
        self.assert_stays_open(program, window)

    def test_a_killed_network_process_is_survived(self):
        program, window = self.open_pushy()
        wait_for_page(self, window)
        for pid in engine_processes(program, "WebKitNetworkProcess"):
            os.kill(pid, signal.SIGKILL)
        time.sleep(0.5)
        mark = len(self.service.entries())
        self.x.key(window, "F5")
        self.wait_for_report_after(mark, "the application again", step="loaded")
        wait_for_page(self, window)
        self.x.key(window, "alt+F4")
        self.assertEqual(program.exit_status(), 0, program.stderr())


class OtherProgramLinkTest(PushyPageCase):
    def test_a_mailto_link_keeps_the_application_and_asks_before_opening(self):
        opened = self.folder / "opened.txt"
        config, data = self.folder / "config", self.folder / "data"
        install_opener(config, data, self.folder / "opener", opened,
                       mime_types=["x-scheme-handler/mailto"], field="%u")
        for answer in ("alt+b", "alt+a"):
            with self.subTest(answer=answer):
                program, window = self.open_pushy(
                    data_home=data, environment={"XDG_CONFIG_HOME": str(config)})
                wait_for_page(self, window)
                self.x.key(window, "m")
                wait_until(lambda: self.question_shown(window), "the question",
                           details=self.describe)
                time.sleep(0.6)
                # The application stays and runs on while the user decides.
                mark = len(self.service.entries())
                self.wait_for_report_after(mark, "the application to go on", step="alive")
                self.x.key(window, answer)
                wait_until(lambda: not self.question_shown(window), "the question to go")
                if answer == "alt+b":
                    # Blocked for the run: the next click asks nobody and opens nothing.
                    self.x.key(window, "m")
                    time.sleep(1)
                    self.assertFalse(self.question_shown(window))
                    self.assertFalse(opened.exists())
                else:
                    wait_until(lambda: opened.exists() and opened.read_text().strip(),
                               "the mail program to get the link", details=self.describe)
                    self.assertEqual(opened.read_text().split("\n")[0],
                                     "mailto:someone@example.org?subject=hello")
                self.assert_stays_open(program, window)
                program.stop()
                self.service.stop()


if __name__ == "__main__":
    unittest.main()
