"""The program's fatal paths on Linux: without a display, when memory runs out, and when an
exception is not caught, it writes its one message and ends abnormally (abort), never with
GTK's own warning or exit status."""

import os
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest
from pathlib import Path

PROGRAM = os.environ.get("VIMLO_PROGRAM", "")
FAULT_INJECTOR = os.environ.get("VIMLO_FAULT_INJECTOR", "")
SANITIZED = os.environ.get("VIMLO_SANITIZED") == "1"
PREFIX = "error while running Zorvel Vimlo: "


def no_core_file():
    # An aborting program must not leave a core file behind (or spend seconds writing one).
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class FatalPathsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not PROGRAM or not FAULT_INJECTOR:
            raise unittest.SkipTest("run through ctest: VIMLO_PROGRAM and VIMLO_FAULT_INJECTOR"
                                    " name the program and the injector")

    def run_program(self, environment):
        """Runs the program with a fresh profile; returns its exit status and standard error."""
        folder = Path(tempfile.mkdtemp(prefix="vimlo-fatal-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # No desktop session: a copy running in the tester's own would take the launch over.
        env.update(XDG_DATA_HOME=str(folder / "data"), XDG_CACHE_HOME=str(folder / "cache"),
                   NO_AT_BRIDGE="1",
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={folder / 'no-session-bus'}")
        env.update(environment)
        result = subprocess.run([PROGRAM], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                                preexec_fn=no_core_file)
        return result.returncode, result.stderr.decode(errors="replace")

    def assert_fatal(self, status, stderr, reason):
        self.assertEqual(stderr, PREFIX + reason + "\n")
        self.assertEqual(status, -signal.SIGABRT, stderr)

    def test_no_display_is_a_fatal_start_up_error(self):
        cases = {
            "no display named": ({}, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"),
            "empty names": ({"DISPLAY": "", "WAYLAND_DISPLAY": ""},
                            "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"),
            # A display number no X server here uses.
            "display that cannot be opened": ({"DISPLAY": ":4093"},
                                              "cannot open display: :4093"),
        }
        for case, (environment, reason) in cases.items():
            with self.subTest(case):
                self.assert_fatal(*self.run_program(environment), reason)

    def test_running_out_of_memory_and_uncaught_exceptions_end_through_the_fatal_path(self):
        cases = {
            "exception": "uncaught exception: injected fault",
            "exception-on-thread": "uncaught exception: injected fault on a thread",
            "unknown-exception": "uncaught exception of an unknown type",
        }
        if not SANITIZED:
            cases["allocation"] = "out of memory"
        for fault, reason in cases.items():
            with self.subTest(fault):
                environment = {"LD_PRELOAD": FAULT_INJECTOR, "VIMLO_FAULT": fault}
                self.assert_fatal(*self.run_program(environment), reason)


if __name__ == "__main__":
    unittest.main()
