"""Self-test of the loopback test service: runs the real script over TLS on a free port."""

import http.client
import json
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

SERVICE = Path(__file__).resolve().parent / "service.py"


def make_certificate(folder):
    cert, key = folder / "cert.pem", folder / "key.pem"
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", str(key), "-out", str(cert)],
        check=True, capture_output=True)
    return cert, key


class RunningService:
    """One service process on a port of its own choosing, stopped by SIGTERM."""

    def __init__(self, folder, cert, key, *extra):
        self.ready_file = folder / f"ready-{id(self)}.json"
        self.log_file = folder / f"log-{id(self)}.jsonl"
        self.process = subprocess.Popen(
            [sys.executable, str(SERVICE), "--port", "0", "--cert", str(cert), "--key", str(key),
             "--log", str(self.log_file), "--ready-file", str(self.ready_file), *extra],
            stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 15
        while not self.ready_file.exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                raise RuntimeError("service did not start: " + self.process.communicate()[1])
            time.sleep(0.05)
        self.port = json.loads(self.ready_file.read_text())["port"]
        self.context = ssl.create_default_context(cafile=str(cert))

    def request(self, method, path, body=None, timeout=10):
        connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=timeout,
                                                 context=self.context)
        try:
            connection.request(method, path, body=body,
                               headers={"X-Test": "self-test", "Content-Type": "text/plain"})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read().decode("utf-8")
        finally:
            connection.close()

    def stop(self, timeout=10):
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout)
        finally:
            self.process.stderr.close()


class ServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder_handle = tempfile.TemporaryDirectory()
        cls.folder = Path(cls.folder_handle.name)
        cls.cert, cls.key = make_certificate(cls.folder)
        cls.service = RunningService(cls.folder, cls.cert, cls.key)

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        cls.folder_handle.cleanup()

    def setUp(self):
        self.assertEqual(self.service.request("POST", "/control/ping-status", "200")[0], 200)
        self.assertEqual(self.service.request("POST", "/control/ping-mode", "answer")[0], 200)
        self.assertEqual(self.service.request("POST", "/control/app-redirect", "")[0], 200)

    def ping_status(self):
        return self.service.request("GET", f"/v1/ping?t={time.time_ns() // 1_000_000}")[0]

    def test_ping_answers_the_status_set_through_the_control_endpoint(self):
        self.assertEqual(self.ping_status(), 200)
        for status in (404, 503, 500, 200, 302):
            with self.subTest(status=status):
                self.assertEqual(self.service.request("POST", "/control/ping-status",
                                                      f"{status}\n")[0], 200)
                self.assertEqual(self.ping_status(), status)
        self.assertEqual(self.service.request("GET", "/v1/ping")[0], 302)

    def test_invalid_control_requests_are_refused_and_change_nothing(self):
        self.service.request("POST", "/control/ping-status", "503")
        for path, body in [("/control/ping-status", "abc"), ("/control/ping-status", "99"),
                           ("/control/ping-status", "600"), ("/control/ping-status", ""),
                           ("/control/ping-mode", "sleep"), ("/control/ping-mode", "")]:
            with self.subTest(path=path, body=body):
                self.assertEqual(self.service.request("POST", path, body)[0], 400)
        self.assertEqual(self.service.request("GET", "/control/ping-status")[0], 405)
        self.assertEqual(self.ping_status(), 503)

    def test_hanging_probe_gets_no_answer_and_blocks_nothing_else(self):
        self.service.request("POST", "/control/ping-mode", "hang")
        for _ in range(2):
            with self.assertRaises(TimeoutError):
                self.service.request("GET", "/v1/ping?t=1", timeout=1.5)
        # Other requests, and the control endpoint itself, still answer at once.
        started = time.monotonic()
        self.assertEqual(self.service.request("GET", "/reports", timeout=3)[0], 200)
        self.assertEqual(self.service.request("POST", "/control/ping-mode", "answer")[0], 200)
        self.assertLess(time.monotonic() - started, 3)
        self.assertEqual(self.ping_status(), 200)

    def test_reports_are_kept_in_order_and_logged(self):
        first = {"page": "self-test", "step": 1, "text": "سلام"}
        second = {"page": "self-test", "step": 2}
        self.assertEqual(self.service.request("POST", "/report", json.dumps(first))[0], 204)
        self.assertEqual(self.service.request("POST", "/report", json.dumps(second))[0], 204)
        self.assertEqual(self.service.request("POST", "/report", "{not json")[0], 400)
        status, headers, body = self.service.request("GET", "/reports")
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("application/json"))
        mine = [report for report in json.loads(body) if report.get("page") == "self-test"]
        self.assertEqual(mine, [first, second])
        logged = [entry["report"] for entry in json.loads(self.service.request("GET", "/log")[2])
                  if "report" in entry]
        self.assertIn(first, logged)

    def test_reports_answer_cross_origin_pages_and_their_preflight(self):
        status, headers, _ = self.service.request("OPTIONS", "/report")
        self.assertEqual(status, 204)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "*")
        self.assertEqual(headers["Access-Control-Allow-Methods"], "POST")
        self.assertEqual(headers["Access-Control-Allow-Headers"], "Content-Type")
        for body, expected in [('{"page": "cors"}', 204), ("{not json", 400)]:
            with self.subTest(body=body):
                status, headers, _ = self.service.request("POST", "/report", body)
                self.assertEqual(status, expected)
                self.assertEqual(headers["Access-Control-Allow-Origin"], "*")
        # Only /report is open to other origins.
        self.assertNotIn("Access-Control-Allow-Origin", self.service.request("GET", "/reports")[1])

    def test_app_redirect_sends_the_application_to_a_page_of_this_service(self):
        target = "/test/bridge-remote?bridge=ipc://localhost"
        self.assertEqual(self.service.request("POST", "/control/app-redirect", target)[0], 200)
        status, headers, _ = self.service.request("GET", "/app/?desktop=1")
        self.assertEqual((status, headers["Location"]), (302, target))
        for bad in ("https://elsewhere.example/", "//elsewhere.example/", "test/close", "/a b"):
            with self.subTest(target=bad):
                self.assertEqual(
                    self.service.request("POST", "/control/app-redirect", bad)[0], 400)
                self.assertEqual(self.service.request("GET", "/app/")[1]["Location"], target)
        self.assertEqual(self.service.request("GET", "/control/app-redirect")[0], 405)
        self.assertEqual(self.service.request("POST", "/control/app-redirect", "")[0], 200)
        status, _, body = self.service.request("GET", "/app/?desktop=1")
        self.assertEqual(status, 200)
        self.assertIn("history.length", body)

    def test_log_has_one_json_line_per_request_in_memory_and_in_the_file(self):
        self.service.request("GET", "/v1/ping?t=1234567")
        self.service.request("GET", "/nowhere")
        entries = json.loads(self.service.request("GET", "/log")[2])
        ping = [entry for entry in entries if entry["path"] == "/v1/ping?t=1234567"]
        self.assertEqual(len(ping), 1)
        self.assertEqual(ping[0]["method"], "GET")
        self.assertEqual(ping[0]["headers"]["X-Test"], "self-test")
        self.assertRegex(ping[0]["time"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\+00:00$")
        self.assertIn("/nowhere", [entry["path"] for entry in entries])

        lines = self.service.log_file.read_text(encoding="utf-8").splitlines()
        from_file = [json.loads(line) for line in lines]
        # The file holds everything logged so far, including the /log request just made.
        self.assertEqual(from_file[:len(entries)], entries)

    def test_pages_are_served_and_unknown_paths_are_not(self):
        for path, kind in [("/app/?desktop=1", "text/html"), ("/app/", "text/html"),
                           ("/test/bridge-remote?bridge=ipc://localhost", "text/html"),
                           ("/test/new-window", "text/html"), ("/test/opened", "text/html"),
                           ("/test/close", "text/html"), ("/test/back", "text/html"),
                           ("/test/fullscreen", "text/html"),
                           ("/test/report.js", "text/javascript")]:
            with self.subTest(path=path):
                status, headers, body = self.service.request("GET", path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], kind + "; charset=utf-8")
                self.assertEqual(headers["Cache-Control"], "no-store")
                self.assertTrue(body)
        app = self.service.request("GET", "/app/?desktop=1")[2]
        self.assertIn('invoke("plugin:window|inner_size", {})', app)
        for path in ("/", "/app", "/test/", "/test/download/", "/v1/pong"):
            with self.subTest(path=path):
                self.assertEqual(self.service.request("GET", path)[0], 404)
        self.assertEqual(self.service.request("POST", "/app/")[0], 405)


class ServiceProcessTest(unittest.TestCase):
    def setUp(self):
        self.folder_handle = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder_handle.cleanup)
        self.folder = Path(self.folder_handle.name)
        self.cert, self.key = make_certificate(self.folder)

    def test_ping_status_option_sets_the_first_status(self):
        service = RunningService(self.folder, self.cert, self.key, "--ping-status", "503")
        try:
            self.assertEqual(service.request("GET", "/v1/ping?t=1")[0], 503)
        finally:
            self.assertEqual(service.stop(), 0)

    def test_invalid_ping_status_option_is_refused(self):
        result = subprocess.run(
            [sys.executable, str(SERVICE), "--port", "0", "--cert", str(self.cert),
             "--key", str(self.key), "--ping-status", "abc"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--ping-status", result.stderr)

    def test_stops_on_sigterm_while_a_probe_hangs_and_removes_the_ready_file(self):
        service = RunningService(self.folder, self.cert, self.key)
        service.request("POST", "/control/ping-mode", "hang")
        hanging = socket.create_connection(("127.0.0.1", service.port))
        tls = service.context.wrap_socket(hanging, server_hostname="127.0.0.1")
        tls.sendall(b"GET /v1/ping?t=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        try:
            self.assertEqual(service.stop(timeout=5), 0)
            self.assertFalse(service.ready_file.exists())
            # The hanging request ends without any answer.
            tls.settimeout(5)
            try:
                answer = tls.recv(1024)
            except (ssl.SSLError, ConnectionError):
                answer = b""
            self.assertEqual(answer, b"")
        finally:
            tls.close()

    def test_a_silent_client_does_not_stall_other_connections(self):
        service = RunningService(self.folder, self.cert, self.key)
        silent = socket.create_connection(("127.0.0.1", service.port))
        try:
            self.assertEqual(service.request("GET", "/v1/ping?t=1", timeout=3)[0], 200)
        finally:
            silent.close()
            self.assertEqual(service.stop(), 0)

    def test_listens_on_loopback_only(self):
        service = RunningService(self.folder, self.cert, self.key)
        try:
            listening = [line.split() for line in Path("/proc/net/tcp").read_text().splitlines()[1:]]
            ours = [fields[1] for fields in listening
                    if fields[3] == "0A" and int(fields[1].split(":")[1], 16) == service.port]
            self.assertEqual(ours, ["0100007F:%04X" % service.port])
        finally:
            service.stop()


if __name__ == "__main__":
    unittest.main()
