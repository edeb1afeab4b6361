"""A desktop session bus of the test's own (dbus-daemon), for what a program does only inside
a desktop session: finding the copy that already runs, showing notifications."""

from pathlib import Path

from processes import start_announcing


class SessionBus:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.daemon = None
        self.address = None

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.daemon, self.address = start_announcing(
            lambda fd: ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                        f"--address=unix:dir={self.folder}", f"--print-address={fd}"],
            self.folder / "dbus-daemon.log", "dbus-daemon")
        return self

    def stop(self):
        if self.daemon is not None:
            self.daemon.stop()

    def environment(self):
        """What a process needs to join this session."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}
