"""A private session bus with the accessibility bus on it, for one X display: the programs
started with `environment()` publish their accessibility trees there, and `tree()` reads
one as a screen reader does."""

import json
import subprocess
from pathlib import Path

from processes import ChildProcess
from session_bus import SessionBus
from waiting import wait_until

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The system's Python has the AT-SPI bindings; the tests' own may not.
SYSTEM_PYTHON = "/usr/bin/python3"
READER = Path(__file__).resolve().parent / "accessible_tree.py"
TIMEOUT = 20


class AccessibilityBus:
    def __init__(self, x_session, folder):
        self.x = x_session
        self.folder = Path(folder)
        self.session_bus = SessionBus(self.folder / "session")
        self.launcher = None
        self.address = None

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.address = self.session_bus.start().address
        # Started here rather than on demand, so that it is stopped with the bus; on the
        # display, where the toolkit looks first.
        with open(self.folder / "at-spi-bus.log", "wb") as log:
            self.launcher = ChildProcess([BUS_LAUNCHER, "--launch-immediately"],
                                         env=self._tool_environment(), stdout=log, stderr=log)
        wait_until(self._accessibility_bus_ready, "the accessibility bus",
                   details=lambda: (self.folder / "at-spi-bus.log").read_text(errors="replace"))
        return self

    def stop(self):
        if self.launcher is not None:
            self.launcher.stop()
        self.session_bus.stop()

    def environment(self, **extra):
        """What a program on this bus gets besides the display's environment: this bus, and
        the toolkit's accessibility left on (None: the variable is removed)."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "NO_AT_BRIDGE": None, **extra}

    def tree(self, pid):
        """The program's accessible tree: {"nodes": [...], "focused": node or None}, or None
        while the program has not joined the bus."""
        result = subprocess.run([SYSTEM_PYTHON, "-B", READER, str(pid)],
                                env=self._tool_environment(),
                                capture_output=True, text=True, timeout=TIMEOUT)
        if result.returncode != 0:
            raise RuntimeError(f"reading the accessible tree failed: {result.stderr.strip()}")
        return json.loads(result.stdout)

    def _tool_environment(self):
        return {**self.x.environment(), "DBUS_SESSION_BUS_ADDRESS": self.address}

    def _accessibility_bus_ready(self):
        if not self.launcher.running():
            raise RuntimeError("the accessibility bus launcher ended")
        # Asked of the bus itself: a call to the launcher's name would start another one.
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=self._tool_environment(), capture_output=True, text=True, timeout=TIMEOUT)
        return "boolean true" in result.stdout
