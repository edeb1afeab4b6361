"""What a hostile remote page, the service's application after the hand-over, can make of the
host: calls from frames and workers of every kind are refused, and floods and huge bodies
leave the host's memory and standard error bounded."""

import os
import threading
import time
import unittest

from host_case import HostCase
from waiting import wait_until

BRIDGE = "ipc://localhost"
MIB = 1 << 20
# The sanitizers' allocator holds freed memory back: memory figures mean nothing there.
SANITIZED = os.environ.get("VIMLO_SANITIZED") == "1"
NOT_ALLOWED = {"status": 200, "body": '"Command plugin:window|inner_size not allowed by ACL"'}
NO_ORIGIN = {"status": 500, "body": "Origin header is not a valid URL"}


def resident_bytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


class MemoryWatch:
    """Samples a process's resident memory until stopped: the peak and the latest value."""

    def __init__(self, pid):
        self.pid = pid
        self.baseline = resident_bytes(pid)
        self.peak = self.latest = self.baseline
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()

    def _sample(self):
        while not self._stop.wait(0.05):
            try:
                self.latest = resident_bytes(self.pid)
            except OSError:
                return
            self.peak = max(self.peak, self.latest)

    def stop(self):
        self._stop.set()
        self._thread.join()

    def figures(self):
        return (f"baseline {self.baseline / MIB:.0f} MiB, peak {self.peak / MIB:.0f} MiB,"
                f" latest {self.latest / MIB:.0f} MiB")


class HostileRemotePageTest(HostCase):
    def run_page(self, query):
        self.service.start(app_redirect=f"/test/hostile-remote?bridge={BRIDGE}&{query}")
        program = self.program()
        window = program.wait_window()
        return program, window

    def test_calls_from_frames_workers_and_redirects_are_refused(self):
        program, window = self.run_page("run=frames")
        result = self.wait_for_report(page="hostile-remote", stage="done", timeout=90)["result"]

        # Frames of the page's own origin and its worker are remote like the page; frames of
        # an opaque origin send "Origin: null", which no grant can match.
        remote = {"fetched": NOT_ALLOWED,
                  "viaObject": {"rejected": "Command plugin:window|inner_size not allowed by ACL"}}
        opaque = {"origin": "null", "fetched": NO_ORIGIN,
                  "viaObject": {"rejected": "Origin header is not a valid URL"}}
        expected = {
            "data:": opaque,
            "about:blank": remote,
            "srcdoc": remote,
            "sandboxed srcdoc": opaque,
            "blob:": remote,
            "dedicated worker": {"fetched": NOT_ALLOWED, "viaObject": "no bridge object"},
        }
        for caller, outcome in expected.items():
            with self.subTest(caller=caller):
                got = dict(result[caller])
                if "origin" not in outcome:
                    self.assertEqual(got.pop("origin"), f"https://127.0.0.1:{self.service.port}")
                self.assertEqual(got, outcome)
        # The engine does not follow a redirect from the service to the host's scheme.
        self.assertEqual(result["redirect to the bridge"], {"failed": "TypeError"})
        # Channel ids are random and tied to the web view that queued the data: a guess,
        # sequential or random, finds nothing.
        self.assertEqual(result["guessed channel ids"],
                         [{"status": 200, "body": '"data not found"'}] * 6)
        self.assert_stays_open(program, window)

    def flood(self, calls, bytes_per_call):
        """Floods the host with wrong-key calls; the UI process's memory while they are held,
        and how the calls ended."""
        program, window = self.run_page(f"run=flood&calls={calls}&bytes={bytes_per_call}")
        watch = MemoryWatch(program.process.pid)
        self.addCleanup(watch.stop)
        self.wait_for_report(page="hostile-remote", stage="sent", timeout=120)
        time.sleep(2)
        held = watch.latest
        result = self.wait_for_report(page="hostile-remote", stage="done", timeout=120)["result"]
        watch.stop()
        print(f"\n{calls} wrong-key calls of {bytes_per_call} bytes: {watch.figures()},"
              f" held while in flight {held / MIB:.0f} MiB", flush=True)
        self.assert_stays_open(program, window)
        return program, watch, held, result

    def test_a_flood_of_wrong_key_calls_is_held_within_bounds(self):
        program, watch, held, result = self.flood(20000, 0)
        # The host holds 32 dropped calls; the rest fail at once, the 32 after their time.
        self.assertEqual(result, {"answered": 0, "failed": 20000})
        if not SANITIZED:
            self.assertLess(held - watch.baseline, 64 * MIB, watch.figures())
        lines = [line for line in program.stderr().splitlines()
                 if "the bridge key did not match" in line]
        self.assertLessEqual(len(lines), 10, "\n".join(lines))

    def test_a_flood_of_large_wrong_key_calls_is_released(self):
        program, watch, held, result = self.flood(256, 8 * MIB)
        self.assertEqual(result, {"answered": 0, "failed": 256})
        # The engine keeps each held call's body: 32 of them at most, then none once they
        # have ended. What the allocators keep of freed memory varies from run to run, so
        # "none" is measured as well under the 256 MiB that the 32 held bodies take.
        if not SANITIZED:
            self.assertLess(held - watch.baseline, 32 * 8 * MIB + 64 * MIB, watch.figures())
            self.assertLess(watch.latest - watch.baseline, 192 * MIB, watch.figures())

    @unittest.skipIf(SANITIZED, "memory figures mean nothing under the sanitizers")
    def test_a_huge_body_is_refused_without_being_read(self):
        program, window = self.run_page(f"run=large&bytes={512 * MIB}")
        watch = MemoryWatch(program.process.pid)
        self.addCleanup(watch.stop)
        result = self.wait_for_report(page="hostile-remote", stage="done", timeout=180)["result"]
        time.sleep(5)
        watch.stop()
        print(f"\none call with a body of 512 MiB: {watch.figures()}", flush=True)
        self.assertEqual(result, {"granted": NOT_ALLOWED})
        # The engine's own copies of the body (the message from the page's process and the
        # request made of it), and nothing of the host's: before the host read bodies only
        # when a call runs, it peaked at more than four times the body.
        self.assertLess(watch.peak - watch.baseline, 2 * 512 * MIB + 128 * MIB, watch.figures())
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
