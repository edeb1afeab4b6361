"""Base of the end-to-end test cases: one X session per test module, and per test a folder,
the loopback service and the program, all stopped on every path."""

import os
import shutil
import signal
import sys
import tempfile
import unittest
from pathlib import Path

from loopback_service import LoopbackService
from program import TITLE, Program
from waiting import wait_until
from x_session import XSession

PROGRAM = os.environ.get("VIMLO_PROGRAM", "")
LOCALPAGES_PROGRAM = os.environ.get("VIMLO_LOCALPAGES_PROGRAM", "")
SERVICE_SCRIPT = os.environ.get("VIMLO_SERVICE_SCRIPT", "")
SERVICE_ENV = os.environ.get("VIMLO_SERVICE_ENV", "")

# Page colours, from the start page's style sheet.
PAGE_BACKGROUND = (0xF3, 0xF6, 0xF8)
TEXT = (0x11, 0x22, 0x33)
BUTTON = (0x0F, 0x7F, 0x78)
FAILURE_TEXT = (0xAA, 0x33, 0x33)
# Text is anti-aliased: its inner pixels are near its colour, its edges blend into the ground.
TEXT_TOLERANCE = 40

_sessions = {}


def _terminate(signum, frame):
    # ctest or a user stopping the run: leave through the normal exit, so atexit stops children.
    sys.exit(128 + signum)


signal.signal(signal.SIGTERM, _terminate)


def module_session(kind, start):
    """The test module's display session of `kind`, made by `start(folder)` on first use and
    stopped after the module."""
    if kind not in _sessions:
        folder = Path(tempfile.mkdtemp(prefix=f"vimlo-{kind}-"))
        _sessions[kind] = start(folder)

        def stop():
            _sessions.pop(kind).stop()
            shutil.rmtree(folder, ignore_errors=True)
        unittest.addModuleCleanup(stop)
    return _sessions[kind]


def x_session():
    """The test module's X session."""
    return module_session("x", lambda folder: XSession(folder).start())


class HostCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for name, value in [("VIMLO_PROGRAM", PROGRAM), ("VIMLO_SERVICE_SCRIPT", SERVICE_SCRIPT),
                            ("VIMLO_SERVICE_ENV", SERVICE_ENV)]:
            if not value:
                raise RuntimeError(f"{name} is not set; run these tests through ctest")
        cls.x = x_session()

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="vimlo-host-")
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)
        self.service = LoopbackService(SERVICE_SCRIPT, SERVICE_ENV, self.folder / "service")
        self.service.folder.mkdir()
        self.addCleanup(self.service.stop)
        self.programs = []

    def program(self, executable=None, args=(), data_home=None, environment=None):
        """A started program with a folder of its own; stopped when the test ends."""
        program = Program(self.x, executable or PROGRAM,
                          self.folder / f"program-{len(self.programs) + 1}", args, data_home,
                          environment)
        self.programs.append(program)
        self.addCleanup(program.stop)
        return program.start()

    def describe(self):
        """What the service saw and what the programs wrote, for failure messages."""
        parts = [self.service.describe()]
        for number, program in enumerate(self.programs, 1):
            parts.append(f"standard error of program {number}:\n{program.stderr().rstrip()}")
        return "\n".join(parts)

    def wait_for_request(self, method, path_prefix, after=0, timeout=20):
        """The first request to the service from log position `after` on."""
        return self.service.wait_for_request(method, path_prefix, after, timeout, self.describe)

    def wait_for_report(self, timeout=20, **fields):
        """The latest report with these field values."""
        return self.service.wait_for_report(timeout, self.describe, **fields)

    def wait_for_report_after(self, mark, what, timeout=20, **fields):
        """The first report with these field values logged from position `mark` on."""
        def found():
            return next((entry["report"] for entry in self.service.entries()[mark:]
                         if all(entry.get("report", {}).get(name) == value
                                for name, value in fields.items())), None)
        return wait_until(found, what, timeout=timeout, details=self.describe)

    def wait_for_screen(self, window, condition, what, timeout=20):
        """The first screenshot of `window` for which `condition` holds."""
        def check():
            shot = self.x.screenshot(window)
            return shot if condition(shot) else None
        return wait_until(check, what, timeout=timeout, interval=0.2, details=self.describe)

    def assert_stays_open(self, program, window):
        """The program still runs and its window is still managed and mapped."""
        self.assertTrue(program.running(), program.stderr())
        self.assertIn(window, self.x.managed_windows())
        self.assertEqual(self.x.visible_windows(program.process.pid, TITLE), [window])
