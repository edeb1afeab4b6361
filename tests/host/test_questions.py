"""The program's questions under a page that asks many at once, as a user meets them on Linux:
what a link question says (read from the accessibility tree, as a screen reader does), that
one answer allows one thing, that a few bars show at a time and Alt answers the topmost, and
that one click hands at most one link to another program. A fake link handler records every
link it is given."""

import time
import unittest

from test_accessible_bars import accessibility_bus
from test_conveniences import PAGE_BACKGROUND, install_opener, wait_for_page
from test_pushy_pages import PAGE, PushyPageCase
from waiting import wait_until

PROGRAM_NAME = "Test opener"
ARMING = 0.6


class LinkQuestionCase(PushyPageCase):
    def setUp(self):
        super().setUp()
        self.bus = accessibility_bus(self.x)
        self.opened = self.folder / "opened.txt"

    def open_links_page(self, schemes):
        """The page, with the fake handler as the desktop's program for `schemes`."""
        config, data = self.folder / "config", self.folder / "data"
        install_opener(config, data, self.folder / "opener", self.opened,
                       mime_types=[f"x-scheme-handler/{scheme}" for scheme in schemes],
                       field="%u")
        self.service.start(app_redirect=f"{PAGE}?schemes={','.join(schemes)}")
        program = self.program(data_home=data, environment=self.bus.environment(
            XDG_CONFIG_HOME=str(config), LANG="en_US.UTF-8", LANGUAGE="en"))
        window = program.wait_window()
        self.wait_for_report(page="pushy", step="loaded")
        wait_for_page(self, window)
        return program, window

    def opened_links(self):
        return self.opened.read_text().splitlines() if self.opened.exists() else []

    def shown_questions(self, program):
        """The words of each question bar on the screen, top to bottom: its sentence and,
        for a link, the link."""
        tree = wait_until(lambda: self.bus.tree(program.process.pid),
                          "the program on the accessibility bus", details=self.describe)
        labels = [node["name"] for node in tree["nodes"] if node["role"] == "label"]
        questions = []
        for label in labels:
            if " wants to " in label:
                questions.append([label])
            elif questions and len(questions[-1]) == 1 and ":" in label:
                questions[-1].append(label)
        return questions

    def band_height(self, window):
        """How far down from the top the bars cover the page."""
        shot = self.x.screenshot(window)
        return next(y for y in range(shot.height) if shot.pixel(10, y) == PAGE_BACKGROUND)


class LinkQuestionTest(LinkQuestionCase):
    SCHEMES = ["mailto", "ssh", "tel", "irc", "x-hostile"]

    def test_each_question_names_scheme_program_and_link_and_three_show_at_a_time(self):
        program, window = self.open_links_page(self.SCHEMES)
        size = self.x.client_rectangle(window)[2:]
        self.x.key(window, "l")
        shown = wait_until(lambda: (lambda q: q if len(q) == 3 else None)(
            self.shown_questions(program)), "three questions", details=self.describe)
        time.sleep(ARMING)
        band = self.band_height(window)
        self.assertLess(band, size[1] // 2)
        for words, scheme in zip(shown, self.SCHEMES):
            self.assertEqual(words, [f"\u2068127.0.0.1:{self.service.port}\u2069 wants to open "
                                     f"this \u2068{scheme}:\u2069 link in \u2068{PROGRAM_NAME}"
                                     f"\u2069", f"{scheme}:link-for-{scheme}"])
        # Each Alt+A answers the topmost question alone and opens its one link; the waiting
        # ones move up in turn.
        for answered, scheme in enumerate(self.SCHEMES, 1):
            self.x.key(window, "alt+a")
            wait_until(lambda: len(self.opened_links()) == answered,
                       f"the {scheme}: link to be opened", details=self.describe)
            self.assertEqual(self.opened_links()[-1], f"{scheme}:link-for-{scheme}")
            left = self.SCHEMES[answered:answered + 3]
            wait_until(lambda: [words[1].split(":")[0] for words in
                                self.shown_questions(program)] == left,
                       f"the questions for {left}", details=self.describe)
            time.sleep(ARMING)
        # Nothing of the bars stays over the page.
        shot = self.wait_for_screen(window, lambda shot: all(
            shot.pixel(10, y) == PAGE_BACKGROUND for y in range(0, band + 10)),
            "the page without bars")
        self.assertEqual((shot.width, shot.height), size)
        self.assertEqual(self.x.client_rectangle(window)[2:], size)
        self.assert_stays_open(program, window)

    def test_a_double_click_on_the_first_of_two_questions_answers_only_that_one(self):
        program, window = self.open_links_page(["mailto", "ssh"])
        self.x.key(window, "l")
        wait_until(lambda: len(self.shown_questions(program)) == 2, "two questions",
                   details=self.describe)
        time.sleep(ARMING)
        band = self.band_height(window)
        allow = self.x.screenshot(window).dark_words(band // 4)[1]
        # The second click lands 80 ms later where the ssh question slides up.
        self.x.activate(window)
        self.x.tool("xdotool", "mousemove", "--window", window, allow, band // 4,
                    "click", "--repeat", "2", "--delay", "80", "1")
        wait_until(lambda: self.opened_links(), "the mail link", details=self.describe)
        time.sleep(1.5)
        self.assertEqual(self.opened_links(), ["mailto:link-for-mailto"])
        self.assertEqual(self.shown_questions(program), [[
            f"\u2068127.0.0.1:{self.service.port}\u2069 wants to open this \u2068ssh:\u2069 "
            f"link in \u2068{PROGRAM_NAME}\u2069", "ssh:link-for-ssh"]])
        # Once it has stayed there a moment, the answer is the user's.
        self.x.key(window, "alt+a")
        wait_until(lambda: len(self.opened_links()) == 2, "the ssh link", details=self.describe)
        self.assertEqual(self.opened_links(), ["mailto:link-for-mailto", "ssh:link-for-ssh"])

    def test_after_allow_one_key_press_opens_one_link(self):
        program, window = self.open_links_page(["mailto"])
        self.x.key(window, "k")
        wait_until(lambda: len(self.shown_questions(program)) == 1, "the question",
                   details=self.describe)
        time.sleep(ARMING)
        self.x.key(window, "alt+a")
        wait_until(lambda: self.opened_links(), "the first link", details=self.describe)
        # The page follows a hundred links on each key press; each press opens one.
        for presses in (2, 3):
            self.x.key(window, "k")
            wait_until(lambda: len(self.opened_links()) >= presses, "one more link",
                       details=self.describe)
            time.sleep(1.5)
            self.assertEqual(len(self.opened_links()), presses, self.opened_links())
        self.assertFalse(self.shown_questions(program))
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
