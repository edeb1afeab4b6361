"""The program's own bars as a screen reader and a keyboard user meet them on Linux: every
button named for what it does in the user's language, downloads' progress named after
their files, Tab in the order on the screen, and the mnemonics on any keyboard layout. Read
from the accessibility tree (AT-SPI), driven with real keys."""

import os
import signal
import unittest

from accessibility_bus import AccessibilityBus
from host_case import HostCase, module_session
from test_conveniences import ask_for_notifications, wait_for_page
from test_pushy_pages import engine_processes
from waiting import wait_until

# A page that saves a download that never ends as soon as it is shown.
PAGE = "/test/conveniences?download=stalled.bin%3Fstalled"
LANGUAGES = {"English": {"LANG": "en_US.UTF-8", "LANGUAGE": "en"},
             "Persian": {"LANG": "fa_IR.UTF-8", "LANGUAGE": "fa"}}
# What the bars are made of, as the tests look at them.
ROLES = {"push button", "progress bar", "text", "entry"}


def accessibility_bus(x):
    """The test module's accessibility bus, on the module's X display."""
    return module_session("atspi", lambda folder: AccessibilityBus(x, folder).start())


def bar_nodes(tree):
    """(role, name, keys) of the bars' buttons, entries and progress bars, in tree order."""
    return [(node["role"], node["name"], node["keys"]) for node in tree["nodes"]
            if node["role"] in ROLES]


class AccessibleBarsCase(HostCase):
    def setUp(self):
        super().setUp()
        self.bus = accessibility_bus(self.x)

    def open_page(self, language, path=PAGE):
        """The program in `language` on the page, with a home of its own; the programs and
        the service of an earlier case are stopped first."""
        for program in self.programs:
            program.stop()
        self.service.stop()
        self.service.start(app_redirect=path)
        self.home = self.folder / f"home-{len(self.programs) + 1}"
        self.home.mkdir()
        program = self.program(environment=self.bus.environment(
            HOME=str(self.home), **LANGUAGES[language]))
        window = program.wait_window()
        self.wait_for_report(page="conveniences", step="loaded")
        wait_for_page(self, window)
        return program, window

    def tree(self, program):
        return wait_until(lambda: self.bus.tree(program.process.pid),
                          "the program on the accessibility bus", details=self.describe)

    def focused_node(self, program):
        return self.tree(program)["focused"]

    def raise_every_bar(self, program, window):
        """A finished download above the stalled one, a question, and the find bar."""
        downloads = self.home / "Downloads"
        wait_until(lambda: (downloads / ".zorvel-vimlo-downloads").exists(),
                   "the stalled download", details=self.describe)
        self.x.key(window, "d")
        wait_until(lambda: (downloads / "report.txt").exists(), "the finished download",
                   details=self.describe)
        ask_for_notifications(self, window, "the question")
        self.x.key(window, "ctrl+f")
        wait_until(lambda: (self.focused_node(program) or {}).get("role") == "text",
                   "the find bar's entry to take the focus", details=self.describe)


class NamesTest(AccessibleBarsCase):
    EXPECTED = {
        "English": [
            ("text", "Find in page", ""),
            ("push button", "Previous match", ""),
            ("push button", "Next match", ""),
            ("push button", "Close the find bar", ""),
            ("push button", "Allow", "<Alt>a"),
            ("push button", "Block", "<Alt>b"),
            ("push button", "Open", "<Alt>o"),
            ("push button", "Show in Folder", "<Alt>s"),
            ("push button", "Remove from the list", ""),
            ("progress bar", "stalled.bin", ""),
            ("push button", "Cancel", "<Alt>c"),
            ("push button", "Remove from the list", ""),
            ("push button", "Clear finished downloads", ""),
        ],
        "Persian": [
            ("text", "جستجو در صفحه", ""),
            ("push button", "مورد قبلی", ""),
            ("push button", "مورد بعدی", ""),
            ("push button", "بستن نوار جستجو", ""),
            ("push button", "اجازه دادن", "<Alt>a"),
            ("push button", "مسدود کردن", "<Alt>b"),
            ("push button", "باز کردن", "<Alt>o"),
            ("push button", "نمایش در پوشه", "<Alt>s"),
            ("push button", "برداشتن از فهرست", ""),
            ("progress bar", "stalled.bin", ""),
            ("push button", "لغو", "<Alt>c"),
            ("push button", "برداشتن از فهرست", ""),
            ("push button", "پاک کردن بارگیری‌های تمام‌شده", ""),
        ],
    }

    RELOAD = {"English": "Reload", "Persian": "بارگذاری دوباره"}

    def test_every_control_of_the_bars_is_named_in_the_users_language(self):
        for language, expected in self.EXPECTED.items():
            with self.subTest(language=language):
                program, window = self.open_page(language)
                self.raise_every_bar(program, window)
                self.assertEqual(bar_nodes(self.tree(program)), expected)
                # The page that says the engine's page stopped: its one button.
                for pid in engine_processes(program, "WebKitWebProcess"):
                    os.kill(pid, signal.SIGKILL)
                reload = wait_until(lambda: [node for node in bar_nodes(self.tree(program))
                                             if node[2] == "<Alt>r"],
                                    "the page that says it stopped", details=self.describe)
                self.assertEqual(reload, [("push button", self.RELOAD[language], "<Alt>r")])


class TabOrderTest(AccessibleBarsCase):
    # From the find bar's entry: its buttons, the page (the engine takes Tab to the page
    # itself and through its four links), the downloads, newest first, the bar's own button,
    # and round again.
    EXPECTED = {
        "English": ["Previous match", "Next match", "Close the find bar", *["page"] * 5,
                    "Open", "Show in Folder", "Remove from the list", "Cancel",
                    "Remove from the list", "Clear finished downloads", "Find in page"],
        "Persian": ["مورد قبلی", "مورد بعدی", "بستن نوار جستجو", *["page"] * 5, "باز کردن",
                    "نمایش در پوشه", "برداشتن از فهرست", "لغو", "برداشتن از فهرست",
                    "پاک کردن بارگیری‌های تمام‌شده", "جستجو در صفحه"],
    }

    def focused(self, program):
        """The name of the bars' control that has the keyboard focus; "page" for the page."""
        node = self.focused_node(program)
        return node["name"] if node and node["role"] in ROLES else "page"

    def follow_focus(self, program, window, key, stops):
        for stop in stops:
            self.x.key(window, key)
            wait_until(lambda: self.focused(program) == stop, f"{key} to reach {stop}",
                       timeout=5, details=lambda: f"the focus is on {self.focused(program)}")

    def test_tab_goes_through_the_bars_in_the_order_they_are_seen(self):
        for language, expected in self.EXPECTED.items():
            with self.subTest(language=language):
                program, window = self.open_page(language)
                self.raise_every_bar(program, window)
                self.follow_focus(program, window, "Tab", expected)
                # Back again, the same way.
                self.follow_focus(program, window, "shift+Tab",
                                  [*reversed(expected[:-1]), expected[-1]])

class MnemonicsTest(AccessibleBarsCase):
    # The keys where a Latin layout has A, B and C, as each layout names them.
    LAYOUTS = {"us": ("a", "b", "c"), "ir,us": ("Arabic_sheen", "Arabic_thal", "Arabic_zain")}

    def use_layout(self, layout):
        self.x.tool("setxkbmap", "-layout", layout)

    def test_persian_buttons_answer_to_alt_and_a_latin_letters_key_on_any_layout(self):
        self.addCleanup(self.use_layout, "us")
        for layout, (a, b, c) in self.LAYOUTS.items():
            for key, result in [(a, "granted"), (b, "denied")]:
                with self.subTest(layout=layout, key=key):
                    # The page takes its own keys on the Latin layout; the user then
                    # switches to `layout` and answers.
                    self.use_layout("us")
                    program, window = self.open_page("Persian")
                    ask_for_notifications(self, window, "the question")
                    self.use_layout(layout)
                    self.x.key(window, f"alt+{key}")
                    self.wait_for_report(page="conveniences", step="notification",
                                         result=result)
                    # Cancel, on the stalled download's row.
                    self.x.key(window, f"alt+{c}")
                    wait_until(lambda: not any(node[0] == "progress bar" for node in
                                               bar_nodes(self.tree(program))),
                               "the download to be cancelled", details=self.describe)


if __name__ == "__main__":
    unittest.main()
