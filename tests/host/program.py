"""The program under test, started on the tests' X display with a fresh profile."""

import subprocess
from pathlib import Path

from processes import ChildProcess
from waiting import wait_until

TITLE = "Zorvel Vimlo"


class Program:
    def __init__(self, session, executable, folder, args=(), data_home=None, environment=None):
        self.session = session
        self.executable = executable
        self.folder = Path(folder)
        self.args = list(args)
        self.data_home = Path(data_home) if data_home else self.folder / "data"
        self.extra_environment = dict(environment or {})
        self.stderr_path = self.folder / "program-stderr.txt"
        self.process = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        # Fresh data, cache and settings folders: no profile of an earlier run is reused.
        values = dict(
            XDG_DATA_HOME=str(self.data_home),
            XDG_CACHE_HOME=str(self.folder / "cache"),
            XDG_CONFIG_HOME=str(self.folder / "config"),
            # No accessibility bus runs here; this keeps the engine from warning about it.
            NO_AT_BRIDGE="1",
            # No desktop session either, unless the test brings one: a session bus that the
            # test's own desktop or other programs share would make a program hand over to
            # whatever copy already runs there.
            DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.folder / 'no-session-bus'}")
        values.update(self.extra_environment)
        # A variable given as None is left out.
        environment = {name: value for name, value in self.session.environment(**values).items()
                       if value is not None}
        with open(self.folder / "program-stdout.txt", "wb") as stdout, \
                open(self.stderr_path, "wb") as stderr:
            self.process = ChildProcess([self.executable, *self.args], env=environment,
                                        stdout=stdout, stderr=stderr)
        return self

    def stop(self):
        if self.process is not None:
            self.process.stop()

    def running(self):
        return self.process.running()

    def stderr(self):
        return self.stderr_path.read_text(errors="replace") if self.stderr_path.exists() else ""

    def wait_window(self, timeout=20):
        """The id of the program's visible main window, once there is exactly one."""
        def found():
            if not self.running():
                status = self.process.popen.returncode
                raise AssertionError(f"the program ended with status {status} before showing"
                                     f" its window:\n{self.stderr()}")
            windows = self.session.visible_windows(self.process.pid, TITLE)
            return windows[0] if len(windows) == 1 else None
        return wait_until(found, f'the window "{TITLE}"', timeout=timeout, details=self.stderr)

    def dialogs(self):
        """The program's visible windows other than its main window."""
        output = self.session.tool("xdotool", "search", "--onlyvisible", "--pid", self.process.pid,
                                   check=False)
        return [window for window in map(int, output.split())
                if self.session.title(window) != TITLE]

    def exit_status(self, timeout=20):
        """The status the program ended with; fails the test if it is still running."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs after {timeout} s:\n{self.stderr()}")
