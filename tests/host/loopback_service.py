"""The loopback HTTPS test service, run for a test on the port compiled into the program."""

import http.client
import json
import ssl
import sys
import time
from pathlib import Path

from processes import ChildProcess
from waiting import wait_until


def read_service_env(path):
    """Port, certificate and key of the build's test service (its service.env)."""
    values = dict(line.split("=", 1) for line in Path(path).read_text().splitlines() if "=" in line)
    return (int(values["VIMLO_TEST_SERVICE_PORT"]), values["VIMLO_TEST_SERVICE_CERT"],
            values["VIMLO_TEST_SERVICE_KEY"])


class LoopbackService:
    """One service process at a time; its request log (a JSON line per request) lives in a
    file that outlasts restarts, so a test can read it while the service is down."""

    def __init__(self, script, env_file, folder):
        self.script = script
        self.port, self.cert, self.key = read_service_env(env_file)
        self.folder = Path(folder)
        self.log_path = self.folder / "service-log.jsonl"
        self.ready_path = self.folder / "service-ready.json"
        self.output_path = self.folder / "service-output.txt"
        self.process = None
        self.context = ssl.create_default_context(cafile=self.cert)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self, ping_status=200, ping_mode="answer", app_redirect=""):
        self.ready_path.unlink(missing_ok=True)
        with open(self.output_path, "ab") as output:
            self.process = ChildProcess(
                [sys.executable, "-B", self.script, "--port", self.port, "--cert", self.cert,
                 "--key", self.key, "--log", self.log_path, "--ready-file", self.ready_path,
                 "--ping-status", ping_status],
                stdout=output, stderr=output)
        wait_until(self._ready, f"the test service to listen on port {self.port}",
                   details=lambda: self.output_path.read_text(errors="replace"))
        if ping_mode != "answer":
            self.control("ping-mode", ping_mode)
        if app_redirect:
            self.control("app-redirect", app_redirect)
        return self

    def _ready(self):
        if not self.process.running():
            raise RuntimeError("the test service ended (is its port in use?):\n" +
                               self.output_path.read_text(errors="replace"))
        return self.ready_path.exists()

    def stop(self):
        if self.process is not None:
            self.process.stop()
            self.process = None

    def control(self, name, body):
        """Changes the running service's behaviour through /control/<name>."""
        connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=10,
                                                 context=self.context)
        try:
            connection.request("POST", "/control/" + name, body=str(body))
            response = connection.getresponse()
            answer = response.read().decode()
        finally:
            connection.close()
        if response.status != 200:
            raise RuntimeError(f"/control/{name} {body!r}: {response.status} {answer}")

    def fetch(self, path):
        """The body of a GET of `path`, as the program would get it."""
        connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=10,
                                                 context=self.context)
        try:
            connection.request("GET", path)
            return connection.getresponse().read()
        finally:
            connection.close()

    # What the service saw

    def entries(self):
        """Every logged request so far, oldest first."""
        if not self.log_path.exists():
            return []
        entries = []
        for line in self.log_path.read_text(encoding="utf-8").splitlines():
            try:
                entries.append(json.loads(line))
            except json.JSONDecodeError:
                break  # a line still being written
        return entries

    def requests(self, method, path_prefix, after=0):
        """Logged requests with this method whose address starts with `path_prefix`, from
        log position `after` on."""
        return [entry for entry in self.entries()[after:]
                if entry["method"] == method and entry["path"].startswith(path_prefix)]

    def reports(self, **fields):
        """Reports the pages posted, optionally only those with the given field values."""
        return [entry["report"] for entry in self.entries()
                if "report" in entry and isinstance(entry["report"], dict)
                and all(entry["report"].get(key) == value for key, value in fields.items())]

    def wait_for_request(self, method, path_prefix, after=0, timeout=20, details=None):
        return wait_until(lambda: self.requests(method, path_prefix, after),
                          f"{method} {path_prefix}… at the test service", timeout=timeout,
                          details=details or self.describe)[0]

    def wait_for_report(self, timeout=20, details=None, **fields):
        return wait_until(lambda: self.reports(**fields), f"a report with {fields}",
                          timeout=timeout, details=details or self.describe)[-1]

    def describe(self):
        """The request log in short, for failure messages."""
        lines = ["requests at the test service:"]
        for entry in self.entries():
            report = entry.get("report")
            lines.append(f"  {entry['time']} {entry['method']} {entry['path']}"
                         + (f" {json.dumps(report, ensure_ascii=False)[:300]}" if report else ""))
        if self.output_path.exists():
            lines.append("test service output:")
            lines.append(self.output_path.read_text(errors="replace").rstrip())
        return "\n".join(lines)


def now_ms():
    return time.time_ns() // 1_000_000
