"""Polling with a deadline: the tests wait for conditions, never for fixed times."""

import time

DEFAULT_TIMEOUT = 20.0


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT, interval=0.1, details=None):
    """Polls `condition` until it returns a true value, and returns that value.

    On time-out it fails the test, naming `what` and adding the text of `details()`.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            message = f"timed out after {timeout:g} s waiting for {what}"
            if details is not None:
                message += "\n" + details()
            raise AssertionError(message)
        time.sleep(interval)
