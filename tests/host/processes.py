"""Child processes of the tests: each in a process group of its own, stopped on every path."""

import atexit
import os
import resource
import select
import signal
import subprocess
from pathlib import Path

_running = set()


def _child_setup():
    # An aborting program must not leave a core file behind (or spend seconds writing one).
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class ChildProcess:
    """A process started for a test. Its group holds its own children too (the web engine's
    processes), so stopping the group ends everything it started."""

    def __init__(self, argv, *, env=None, stdout=None, stderr=None, pass_fds=()):
        self.argv = [str(arg) for arg in argv]
        self.popen = subprocess.Popen(
            self.argv, env=env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
            pass_fds=pass_fds, start_new_session=True, preexec_fn=_child_setup)
        self.group = self.popen.pid
        _running.add(self)

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, timeout):
        """The exit status; raises subprocess.TimeoutExpired if it is still running."""
        return self.popen.wait(timeout)

    def stop(self, grace=5.0):
        """Ends the process (SIGTERM, then SIGKILL after `grace` seconds) and what is left of
        its group. Safe to call more than once."""
        if self.running():
            self._signal_group(signal.SIGTERM)
            try:
                self.popen.wait(grace)
            except subprocess.TimeoutExpired:
                self._signal_group(signal.SIGKILL)
                self.popen.wait()
        if self in _running:
            # Helpers of an exited process (the web engine's) go with it.
            self._signal_group(signal.SIGKILL)
            _running.discard(self)

    def _signal_group(self, number):
        try:
            os.killpg(self.group, number)
        except ProcessLookupError:
            pass


def start_announcing(argv_with_fd, log_path, what, timeout=20):
    """Starts a daemon that writes one line (its address, its display) to the file descriptor
    it is given once it accepts connections: `argv_with_fd(fd)` is its command line. Returns
    the child and that line; stops the child and raises with its log if no line comes."""
    read_end, write_end = os.pipe()
    try:
        with open(log_path, "wb") as log:
            child = ChildProcess(argv_with_fd(write_end), stdout=log, stderr=log,
                                 pass_fds=(write_end,))
        os.close(write_end)
        write_end = None
        text = b""
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], timeout)
            chunk = os.read(read_end, 256) if ready else b""
            if not chunk:
                child.stop()
                raise RuntimeError(f"{what} did not start:\n" +
                                   Path(log_path).read_text(errors="replace"))
            text += chunk
        return child, text.decode().strip()
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)


@atexit.register
def _stop_leftovers():
    for child in list(_running):
        child.stop(grace=1.0)
