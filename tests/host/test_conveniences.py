"""What the engine gives a user besides the page, on Linux: find in page, print, reload,
downloads with a bar of their own, and permission prompts; all driven by keys."""

import os
import shutil
import time
import unittest

from host_case import HostCase
from waiting import wait_until

PAGE_BACKGROUND = (0xFD, 0xF6, 0xE3)
FIND_HIGHLIGHT = (0xFF, 0xFF, 0x00)
PAGE = "/test/conveniences"


class ConveniencesTest(HostCase):
    def open_page(self, **environment):
        self.service.start(app_redirect=PAGE)
        program = self.program(environment=environment)
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        return program, window

    def wait_for_selection(self, at, after):
        """The page's selection once it is the match in element `at`, reported after log
        position `after`."""
        def found():
            return [entry for entry in self.service.entries()[after:]
                    if entry.get("report", {}).get("step") == "selection"
                    and entry["report"]["at"] == at]
        wait_until(found, f"the selection to move to {at}", details=self.describe)

    def window_titles(self, program):
        return sorted(self.x.title(window) for window in
                      self.x.tool("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  program.process.pid, "--name", ".", check=False).split())

    def test_find_bar_finds_as_you_type_steps_through_matches_and_escape_clears_it(self):
        program, window = self.open_page()

        self.x.key(window, "ctrl+f")
        mark = len(self.service.entries())
        self.x.tool("xdotool", "type", "--delay", "20", "pineapple")
        self.wait_for_selection("m1", mark)
        shot = self.wait_for_screen(window, lambda shot: shot.count(FIND_HIGHLIGHT) > 0,
                                    "the other matches to be highlighted")
        self.assertNotEqual(shot.pixel(10, 2), PAGE_BACKGROUND, "the bar sits above the page")

        # Enter and F3 go forward, with Shift back; the search wraps around.
        for keys, at in [("Return", "m2"), ("Return", "m3"), ("Return", "m1"),
                         ("shift+Return", "m3"), ("F3", "m1"), ("shift+F3", "m3")]:
            with self.subTest(keys=keys):
                mark = len(self.service.entries())
                self.x.tool("xdotool", "key", keys)
                self.wait_for_selection(at, mark)

        self.x.tool("xdotool", "key", "Escape")
        self.wait_for_screen(window, lambda shot: shot.pixel(10, 2) == PAGE_BACKGROUND
                             and shot.count(FIND_HIGHLIGHT) == 0,
                             "the bar and the highlight to go")
        # Ctrl+F opens it again, empty and focused for the next search.
        self.x.key(window, "ctrl+f")
        mark = len(self.service.entries())
        self.x.tool("xdotool", "type", "--delay", "20", "third")
        self.wait_for_selection("second", mark)
        self.assert_stays_open(program, window)

    def test_print_dialog_opens_from_ctrl_p_and_from_the_page_and_escape_closes_it(self):
        program, window = self.open_page()
        for keys in ("ctrl+p", "i"):
            with self.subTest(keys=keys):
                self.x.key(window, keys)
                wait_until(lambda: self.window_titles(program) == ["Print", "Zorvel Vimlo"],
                           "the print dialog", details=self.describe)
                self.x.tool("xdotool", "key", "Escape")
                wait_until(lambda: self.window_titles(program) == ["Zorvel Vimlo"],
                           "the print dialog to close", details=self.describe)
        self.wait_for_report(page="conveniences", step="print")
        self.assert_stays_open(program, window)

    def test_reload_keys_load_the_page_again_with_shift_past_the_cache(self):
        program, window = self.open_page()
        for keys, bypass in [("F5", False), ("ctrl+r", False), ("shift+F5", True),
                             ("ctrl+shift+r", True)]:
            with self.subTest(keys=keys):
                mark = len(self.service.entries())
                self.x.key(window, keys)
                request = self.wait_for_request("GET", PAGE, after=mark)
                headers = {name.lower(): value for name, value in request["headers"].items()}
                self.assertEqual("no-cache" in headers.get("cache-control", ""), bypass, headers)
                self.wait_for_report_after(mark, "the reloaded page", step="loaded")
        self.assert_stays_open(program, window)

    def test_alt_left_and_right_go_back_and_forward_in_the_history(self):
        program, window = self.open_page()
        for keys, page in [("l", "pushy"), ("alt+Left", "conveniences"),
                           ("alt+Right", "pushy")]:
            with self.subTest(keys=keys):
                mark = len(self.service.entries())
                self.x.key(window, keys)
                self.wait_for_report_after(mark, f"the {page} page", page=page, step="shown")
        self.assert_stays_open(program, window)

    def test_start_page_reloads_into_the_same_probe(self):
        self.service.start(ping_mode="hang")
        program = self.program()
        window = program.wait_window()
        self.wait_for_request("GET", "/v1/ping")
        mark = len(self.service.entries())
        self.x.key(window, "F5")
        self.wait_for_request("GET", "/v1/ping", after=mark)
        self.assert_stays_open(program, window)


class DownloadsTest(HostCase):
    def setUp(self):
        super().setUp()
        self.home = self.folder / "home"
        self.home.mkdir()

    def wait_for_file(self, path, data):
        wait_until(lambda: path.exists() and path.read_bytes() == data,
                   f"{path} with the downloaded bytes", details=self.describe)

    def test_downloads_land_whole_in_downloads_under_free_names_and_open(self):
        # No XDG Downloads folder is named: the program falls back to ~/Downloads.
        opened = self.folder / "opened.txt"
        config, data = self.folder / "config", self.folder / "data"
        install_opener(config, data, self.folder / "opener", opened)
        self.service.start(app_redirect=PAGE)
        program = self.program(data_home=data, environment={
            "HOME": str(self.home), "XDG_CONFIG_HOME": str(config)})
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        expected = self.service.fetch("/test/download/report.txt")
        downloads = self.home / "Downloads"

        self.x.key(window, "d")
        self.wait_for_file(downloads / "report.txt", expected)
        # The bar offers to open the finished file (Alt+O): the desktop's default
        # application for it gets its path.
        self.x.key(window, "alt+o")
        wait_until(lambda: opened.exists() and opened.read_text().strip(),
                   "the file to be opened", details=self.describe)
        self.assertEqual(opened.read_text().split("\n")[0], str(downloads / "report.txt"))

        self.x.key(window, "d")
        self.wait_for_file(downloads / "report (1).txt", expected)
        self.assertEqual((downloads / "report.txt").read_bytes(), expected)
        self.assertEqual(sorted(path.name for path in downloads.iterdir()),
                         ["report (1).txt", "report.txt"])
        self.assert_stays_open(program, window)

    def test_a_download_has_its_final_name_only_when_complete_and_touches_no_other_file(self):
        config = self.folder / "config"
        config.mkdir()
        (config / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Fetched"\n')
        self.service.start(app_redirect=PAGE)
        program = self.program(environment={"HOME": str(self.home),
                                            "XDG_CONFIG_HOME": str(config)})
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        expected = self.service.fetch("/test/download/slow.bin")
        fetched = self.home / "Fetched"
        fetched.mkdir()
        # The user's own files, named as the engine names what it writes and moves aside.
        users = {name: f"the user's {name}".encode() for name in
                 ["slow.bin", "slow.bin.part", "slow.bin.wkdownload", "slow.bin~",
                  "slow.bin.part.wkdownload", "slow.bin.part~", "slow (1).bin.wkdownload"]}
        for name, data in users.items():
            (fetched / name).write_bytes(data)

        self.x.key(window, "s")
        # The service takes 3 s; meanwhile the engine writes in the program's own folder.
        work = fetched / ".zorvel-vimlo-downloads"
        wait_until(lambda: work.exists() and any(work.iterdir()), "the working file",
                   details=self.describe)
        self.assertEqual(sorted(path.name for path in fetched.iterdir()),
                         sorted([*users, work.name]))
        self.wait_for_file(fetched / "slow (1).bin", expected)
        wait_until(lambda: not work.exists(), "the working folder to go", details=self.describe)
        self.assertEqual(sorted(path.name for path in fetched.iterdir()),
                         sorted([*users, "slow (1).bin"]))
        for name, data in users.items():
            self.assertEqual((fetched / name).read_bytes(), data, name)
        self.assertFalse((self.home / "Downloads").exists())

        # A download whose connection breaks leaves no file behind, under any name.
        self.x.key(window, "b")
        self.wait_for_request("GET", "/test/download/broken.bin")
        time.sleep(1)  # the half is sent at once; the engine fails as the connection ends
        wait_until(lambda: not work.exists(), "the working folder to go", details=self.describe)
        self.assertEqual(sorted(path.name for path in fetched.iterdir()),
                         sorted([*users, "slow (1).bin"]))
        self.assert_stays_open(program, window)

    def test_a_running_download_cancelled_or_left_by_closing_the_window_leaves_no_file(self):
        self.service.start(app_redirect=PAGE)
        downloads = self.home / "Downloads"
        for keys in ("alt+c", "alt+F4"):
            with self.subTest(keys=keys):
                program = self.program(environment={"HOME": str(self.home)})
                window = program.wait_window()
                self.wait_for_report(page="conveniences", step="loaded")
                wait_for_page(self, window)
                self.x.key(window, "s")
                work = downloads / ".zorvel-vimlo-downloads"
                wait_until(lambda: work.exists() and any(work.iterdir()), "the working file",
                           details=self.describe)
                self.x.key(window, keys)
                wait_until(lambda: list(downloads.iterdir()) == [],
                           "the partial files to go", details=self.describe)
                if keys == "alt+F4":
                    self.assertEqual(program.exit_status(), 0, program.stderr())
                else:
                    self.assert_stays_open(program, window)
                    program.stop()

    def test_a_planted_working_folder_fails_the_download_and_nothing_is_written_elsewhere(self):
        self.service.start(app_redirect=PAGE)
        downloads = self.home / "Downloads"
        work = downloads / ".zorvel-vimlo-downloads"
        elsewhere = self.folder / "elsewhere"

        def link(folder):
            folder.symlink_to(elsewhere)

        def someone_elses(folder):
            folder.mkdir(mode=0o777)
            os.chown(folder, 65534, 65534)
        for plant in (link, someone_elses):
            with self.subTest(plant=plant.__name__):
                downloads.mkdir()
                elsewhere.mkdir()
                plant(work)
                program = self.program(environment={"HOME": str(self.home)})
                window = program.wait_window()
                self.wait_for_report(page="conveniences", step="loaded")
                wait_for_page(self, window)
                mark = len(self.service.entries())
                self.x.key(window, "d")
                self.wait_for_request("GET", "/test/download/report.txt", after=mark)
                wait_until(lambda: "download refused" in program.stderr(),
                           "the download to be refused", details=self.describe)
                time.sleep(1)
                self.assertEqual(list(elsewhere.iterdir()), [])
                self.assertEqual(list(work.iterdir()), [])
                self.assertEqual([path.name for path in downloads.iterdir()], [work.name])
                self.assert_stays_open(program, window)
                program.stop()
                shutil.rmtree(downloads)
                shutil.rmtree(elsewhere)

        # A folder of the user's own that others may enter is closed to them and used.
        downloads.mkdir()
        work.mkdir(mode=0o755)
        program = self.program(environment={"HOME": str(self.home)})
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        self.x.key(window, "d")
        self.wait_for_file(downloads / "report.txt",
                           self.service.fetch("/test/download/report.txt"))


class PermissionPromptTest(HostCase):
    def test_a_notification_request_asks_and_the_answer_reaches_the_page(self):
        self.service.start(app_redirect=PAGE)
        for keys, result in [("alt+a", "granted"), ("alt+b", "denied")]:
            with self.subTest(keys=keys):
                program = self.program()
                window = program.wait_window()
                self.wait_for_report(page="conveniences", step="loaded")
                wait_for_page(self, window)
                # Nothing is answered until the user does.
                ask_for_notifications(self, window, "the prompt")
                time.sleep(0.5)
                self.assertEqual(self.service.reports(page="conveniences", step="notification",
                                                      result=result), [])
                self.x.key(window, keys)
                self.wait_for_report(page="conveniences", step="notification", result=result)
                # The answer holds for the run: asking again gets it without a prompt.
                mark = len(self.service.reports(step="notification", result=result))
                self.x.key(window, "n")
                wait_until(lambda: len(self.service.reports(step="notification",
                                                            result=result)) > mark,
                           "the same answer again", details=self.describe)
                program.stop()

    def test_a_question_left_open_is_refused_when_its_page_goes_and_asked_again_later(self):
        self.service.start(app_redirect=PAGE)
        program = self.program()
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        ask_for_notifications(self, window, "the prompt")
        mark = len(self.service.entries())
        self.x.key(window, "F5")
        self.wait_for_report_after(mark, "the reloaded page", step="loaded")
        wait_for_page(self, window)
        # Not answered means not remembered: the new page is asked again.
        ask_for_notifications(self, window, "the prompt again")
        self.x.key(window, "alt+a")
        self.wait_for_report(page="conveniences", step="notification", result="granted")
        # The page that went may still hear its refusal; it was never a remembered block.
        for refused in self.service.reports(step="notification", result="denied"):
            self.assertEqual(refused["permission"], "default")


def ask_for_notifications(case, window, what):
    """The page asks to show notifications (its key "n"); the prompt appears over its top,
    and takes answers once it has been seen for half a second."""
    case.x.key(window, "n")
    case.wait_for_screen(window, lambda shot: shot.pixel(10, 2) != PAGE_BACKGROUND, what)
    time.sleep(0.6)


def wait_for_page(case, window):
    """The test page is painted at the top of the window: no bar is above it."""
    case.wait_for_screen(window, lambda shot: shot.pixel(10, 2) == PAGE_BACKGROUND, "the page")


def install_opener(config, data, script, record,
                   mime_types=("text/plain", "application/octet-stream"), field="%f"):
    """Makes a small program the default application for `mime_types` (downloaded files,
    or a scheme's links); it writes what it is given (`field`: a path, or a link) into
    `record`."""
    script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{record}"\n')
    script.chmod(0o755)
    applications = data / "applications"
    applications.mkdir(parents=True)
    (applications / "vimlo-test-opener.desktop").write_text(
        "[Desktop Entry]\nType=Application\nName=Test opener\n"
        f"Exec={script} {field}\nMimeType={';'.join(mime_types)};\n")
    config.mkdir(parents=True, exist_ok=True)
    (config / "mimeapps.list").write_text(
        "[Default Applications]\n" +
        "".join(f"{mime_type}=vimlo-test-opener.desktop\n" for mime_type in mime_types))


if __name__ == "__main__":
    unittest.main()
