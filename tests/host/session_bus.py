"""A desktop session bus of the test's own (dbus-daemon), for what a program does only inside
a desktop session: finding the copy that already runs, showing notifications."""

import os
import select
from pathlib import Path

from processes import ChildProcess

TOOL_TIMEOUT = 20


class SessionBus:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.daemon = None
        self.address = None

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        read_end, write_end = os.pipe()
        try:
            with open(self.folder / "dbus-daemon.log", "wb") as log:
                self.daemon = ChildProcess(
                    ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     f"--address=unix:dir={self.folder}", f"--print-address={write_end}"],
                    stdout=log, stderr=log, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            self.address = self._read_address(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        return self

    def stop(self):
        if self.daemon is not None:
            self.daemon.stop()

    def environment(self):
        """What a process needs to join this session."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def _read_address(self, read_end):
        text = b""
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], TOOL_TIMEOUT)
            chunk = os.read(read_end, 256) if ready else b""
            if not chunk:
                self.stop()
                log = (self.folder / "dbus-daemon.log").read_text(errors="replace")
                raise RuntimeError("dbus-daemon did not start:\n" + log)
            text += chunk
        return text.decode().strip()
