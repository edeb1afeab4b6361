"""The road under a headless Wayland compositor: the start page probes, hands over to the
application, whose call is refused; the window carries the desktop entry's id; a download
lands; closing the window ends the program with status 0."""

import unittest

from host_case import HostCase, module_session
from waiting import wait_until
from wayland_session import WaylandSession


def wayland_session():
    """The module's compositor."""
    return module_session("wayland", lambda folder: WaylandSession(folder).start())


class WaylandRoadTest(HostCase):
    @classmethod
    def setUpClass(cls):
        # The programs run on the compositor: it stands where the X session stands.
        cls.x = wayland_session()

    def test_road_from_start_page_to_refused_call_and_closing_with_status_0(self):
        mark = len(self.x.weston_log())
        self.service.start()
        program = self.program()
        probe = self.wait_for_request("GET", "/v1/ping")
        self.assertRegex(probe["path"], r"^/v1/ping\?t=\d+$")
        self.wait_for_request("GET", "/app/?desktop=1")
        handed_over = self.wait_for_report(page="app")
        self.assertEqual(handed_over["outcome"], "refused")
        self.assertEqual(handed_over["text"],
                         "Host call refused: Command plugin:window|inner_size not allowed by ACL")
        self.assertTrue(program.running(), program.stderr())

        self.x.close_windows()
        self.assertEqual(program.exit_status(), 0, program.stderr())
        self.assertIn('closing the window of application id "com.zorvel.vimlo"',
                      self.x.weston_log()[mark:])

    def test_a_download_lands_in_downloads(self):
        home = self.folder / "home"
        home.mkdir()
        self.service.start(app_redirect="/test/conveniences?download=report.txt")
        program = self.program(environment={"HOME": str(home)})
        saved = home / "Downloads" / "report.txt"
        expected = self.service.fetch("/test/download/report.txt")
        wait_until(lambda: saved.exists() and saved.read_bytes() == expected,
                   f"{saved} with the downloaded bytes", details=self.describe)
        self.assertTrue(program.running(), program.stderr())
        self.x.close_windows()
        self.assertEqual(program.exit_status(), 0, program.stderr())


if __name__ == "__main__":
    unittest.main()
