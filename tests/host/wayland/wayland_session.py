"""A headless Wayland compositor (weston) of the tests' own, with a module that lets a test
make the compositor ask every window to close."""

import os
import signal
from pathlib import Path

from processes import ChildProcess
from waiting import wait_until

WESTON = os.environ.get("VIMLO_WESTON", "weston")
CLOSE_MODULE = os.environ.get("VIMLO_WESTON_CLOSE_MODULE", "")
SOCKET = "wayland-vimlo-test"


class WaylandSession:
    """weston --backend=headless-backend.so in a runtime folder of its own."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.runtime = self.folder / "runtime"
        self.log = self.folder / "weston.log"
        self.weston = None

    def start(self):
        self.runtime.mkdir(parents=True, mode=0o700)
        with open(self.log, "wb") as log:
            self.weston = ChildProcess(
                [WESTON, "--backend=headless-backend.so", f"--socket={SOCKET}",
                 "--width=1920", "--height=1080", "--idle-time=0",
                 f"--modules={CLOSE_MODULE}"],
                env=self._base_environment(), stdout=log, stderr=log)
        wait_until(self._ready, "weston to listen", details=self.weston_log)
        if "Failed to load module" in self.weston_log():
            self.stop()
            raise RuntimeError("weston did not load the closing module:\n" + self.weston_log())
        return self

    def stop(self):
        if self.weston is not None:
            self.weston.stop()

    def weston_log(self):
        return self.log.read_text(errors="replace")

    def _ready(self):
        if not self.weston.running():
            raise RuntimeError("weston ended:\n" + self.weston_log())
        return (self.runtime / SOCKET).exists()

    def _base_environment(self):
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        environment["XDG_RUNTIME_DIR"] = str(self.runtime)
        return environment

    def environment(self, **extra):
        """The environment of a program on this compositor only: no X display to fall back to."""
        environment = self._base_environment()
        environment.update(WAYLAND_DISPLAY=SOCKET, GDK_BACKEND="wayland", **extra)
        return environment

    def close_windows(self):
        """The compositor asks every window to close, as the user closing it does."""
        self.weston.popen.send_signal(signal.SIGUSR2)
