#!/usr/bin/env python3
"""Loopback HTTPS stand-in for the remote service, for end-to-end tests and demos.

It answers the start page's probe (GET /v1/ping) with a status that tests can change while
it runs, serves the service's small web application at /app/ and the test pages under
/test/, keeps what those pages report, and logs every request as one JSON line.

    service.py --port 8443 --cert cert.pem --key key.pem [--log FILE] [--ping-status N]
               [--ready-file FILE]

Control while running (all on 127.0.0.1):
    POST /control/ping-status   body: a status code (200..599)
    POST /control/ping-mode     body: "answer" or "hang" (hang: the probe is never answered)
    POST /control/app-redirect  body: a path on this service, e.g. "/test/new-window"; /app/
                                then answers with a redirect to it (an empty body serves the
                                application again)
    ANY  /test/redirect?to=URL  answers 307 to URL (a redirect a POST follows with its body)
    GET  /test/cookies          a page that sets a cookie lasting a day and a session cookie
    GET  /reports, GET /log     what the test pages reported, every request so far (JSON lists)
    GET  /test/download/NAME    a file to save as NAME (query "slow": sent over 3 seconds;
                                "broken": the connection ends halfway; "stalled": half is
                                sent, and the rest never comes while the client waits)

Pages of any origin, the program's local pages included, may POST to /report: it answers
CORS requests and their preflight.
"""

import argparse
import json
import os
import signal
import ssl
import sys
import threading
import time
from datetime import datetime, timezone
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

PAGES = Path(__file__).resolve().parent / "pages"

# Address path -> (file under pages/, Content-Type).
PAGE_ROUTES = {
    "/app/": ("app.html", "text/html; charset=utf-8"),
    "/test/bridge-remote": ("bridge-remote.html", "text/html; charset=utf-8"),
    "/test/bridge-bodies": ("bridge-bodies.html", "text/html; charset=utf-8"),
    "/test/hostile-remote": ("hostile-remote.html", "text/html; charset=utf-8"),
    "/test/new-window": ("new-window.html", "text/html; charset=utf-8"),
    "/test/opened": ("opened.html", "text/html; charset=utf-8"),
    "/test/close": ("close.html", "text/html; charset=utf-8"),
    "/test/back": ("back.html", "text/html; charset=utf-8"),
    "/test/lost": ("lost.html", "text/html; charset=utf-8"),
    "/test/fullscreen": ("fullscreen.html", "text/html; charset=utf-8"),
    "/test/conveniences": ("conveniences.html", "text/html; charset=utf-8"),
    "/test/pushy": ("pushy.html", "text/html; charset=utf-8"),
    "/test/unsaved": ("unsaved.html", "text/html; charset=utf-8"),
    "/test/dialogs": ("dialogs.html", "text/html; charset=utf-8"),
    "/test/history-keys": ("history-keys.html", "text/html; charset=utf-8"),
    "/test/report.js": ("report.js", "text/javascript; charset=utf-8"),
    "/test/body-guard-probe.js": ("body-guard-probe.js", "text/javascript; charset=utf-8"),
}

# /test/download/<name>: a file to download, the same bytes for the same size every time.
DOWNLOAD_PREFIX = "/test/download/"
# /test/cookies sets a cookie that lasts a day and one that lasts the session.
COOKIE_HEADERS = [("Set-Cookie", "kept=day; Max-Age=86400; Path=/; Secure; SameSite=Lax"),
                  ("Set-Cookie", "session=now; Path=/; Secure; SameSite=Lax")]
DOWNLOAD_SIZE = 300_000
SLOW_DOWNLOAD_SECONDS = 3

MAX_BODY = 1 << 20
HANDSHAKE_TIMEOUT = 10
PING_MODES = ("answer", "hang")

# Lets pages of other origins (the program's own local scheme among them) post reports.
REPORT_CORS_HEADERS = {
    "Access-Control-Allow-Origin": "*",
    "Access-Control-Allow-Methods": "POST",
    "Access-Control-Allow-Headers": "Content-Type",
    "Access-Control-Max-Age": "600",
}


def parse_redirect_target(text):
    """A path on this service to send /app/ to, "" for none, or None when it is no such path."""
    target = text.strip()
    if target == "":
        return ""
    # Only paths of this service: a scheme or "//" would send the page to another host.
    if not target.startswith("/") or target.startswith("//") or any(
            ord(character) <= 0x20 or ord(character) == 0x7F for character in target):
        return None
    return target


def download_bytes(size):
    """The content of every download of this size: not text, and no run of it repeats soon."""
    return bytes((index * 7 + index // 256) % 256 for index in range(size))


def parse_status(text):
    """A final HTTP status code, or None."""
    try:
        status = int(text.strip())
    except ValueError:
        return None
    return status if 200 <= status <= 599 else None


class ServiceState:
    """What the service remembers while it runs; shared by all request threads."""

    def __init__(self, ping_status, log_path):
        self.lock = threading.Lock()
        self.ping_status = ping_status
        self.ping_mode = "answer"
        self.app_redirect = ""
        self.reports = []
        self.log = []
        self.log_file = open(log_path, "a", encoding="utf-8") if log_path else None
        # Set at shutdown: lets the threads of hanging requests end without answering.
        self.stopping = threading.Event()

    def record(self, entry):
        with self.lock:
            self.log.append(entry)
            if self.log_file:
                self.log_file.write(json.dumps(entry, ensure_ascii=False) + "\n")
                self.log_file.flush()

    def close(self):
        if self.log_file:
            self.log_file.close()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VimloTestService/1"
    timeout = 60  # an idle kept-alive connection frees its thread after this long

    def do_GET(self):
        self.dispatch()

    do_HEAD = do_POST = do_PUT = do_DELETE = do_OPTIONS = do_PATCH = do_GET

    def dispatch(self):
        body = self.read_body()
        if body is None:
            return
        path = urlsplit(self.path).path
        entry = {
            "time": datetime.now(timezone.utc).isoformat(timespec="milliseconds"),
            "method": self.command,
            "path": self.path,
            "headers": dict(self.headers.items()),
        }
        state = self.server.state
        if (self.command, path) == ("POST", "/report"):
            self.take_report(entry, body)
            return
        state.record(entry)
        if (self.command, path) == ("OPTIONS", "/report"):
            self.send_text(204, "", REPORT_CORS_HEADERS)
            return

        if path == "/v1/ping":
            self.ping()
        elif path == "/control/ping-status":
            self.control_ping_status(body)
        elif path == "/control/ping-mode":
            self.control_ping_mode(body)
        elif path == "/control/app-redirect":
            self.control_app_redirect(body)
        elif path == "/app/" and self.app_redirect():
            self.get_only(lambda: self.send_text(302, "", {"Location": self.app_redirect()}))
        elif path == "/test/redirect":
            self.redirect_to_query()
        elif path == "/reports":
            self.get_only(lambda: self.send_json(self.snapshot(state.reports)))
        elif path == "/log":
            self.get_only(lambda: self.send_json(self.snapshot(state.log)))
        elif path == "/test/cookies":
            self.get_only(lambda: self.send_body(200, "text/html; charset=utf-8",
                                                 (PAGES / "cookies.html").read_bytes(),
                                                 COOKIE_HEADERS))
        elif path in PAGE_ROUTES:
            self.get_only(lambda: self.send_page(*PAGE_ROUTES[path]))
        elif path.startswith(DOWNLOAD_PREFIX) and len(path) > len(DOWNLOAD_PREFIX):
            self.get_only(lambda: self.send_download(path[len(DOWNLOAD_PREFIX):],
                                                     urlsplit(self.path).query))
        else:
            self.send_text(404, "not found: " + path + "\n")

    def read_body(self):
        """The request body as bytes; None when the request was refused for it."""
        length_text = self.headers.get("Content-Length") or "0"
        if not length_text.isdigit():
            self.close_connection = True
            self.send_text(400, "bad Content-Length\n")
            return None
        length = int(length_text)
        if length > MAX_BODY:
            self.close_connection = True
            self.send_text(413, "body too large\n")
            return None
        return self.rfile.read(length) if length > 0 else b""

    def redirect_to_query(self):
        """307 to the address in ?to=, for any method: a page's POST follows it, body and all."""
        target = parse_qs(urlsplit(self.path).query).get("to", [""])[0]
        if not target:
            self.send_text(400, "no ?to= address\n")
            return
        self.send_text(307, "", {"Location": target})

    def get_only(self, answer):
        if self.command in ("GET", "HEAD"):
            answer()
        else:
            self.send_text(405, "method not allowed\n", {"Allow": "GET, HEAD"})

    def ping(self):
        state = self.server.state
        if self.command not in ("GET", "HEAD"):
            self.send_text(405, "method not allowed\n", {"Allow": "GET, HEAD"})
            return
        with state.lock:
            status, mode = state.ping_status, state.ping_mode
        if mode == "hang":
            # The request was read; it gets no answer at all. Only this thread waits.
            self.close_connection = True
            state.stopping.wait()
            return
        self.send_json({"service": "zorvel-vimlo test service", "status": status}, status)

    def control_ping_status(self, body):
        if self.command != "POST":
            self.send_text(405, "method not allowed\n", {"Allow": "POST"})
            return
        status = parse_status(body.decode("utf-8", "replace"))
        if status is None:
            self.send_text(400, "expected a status code from 200 to 599\n")
            return
        with self.server.state.lock:
            self.server.state.ping_status = status
        self.send_text(200, f"ping status {status}\n")

    def control_ping_mode(self, body):
        if self.command != "POST":
            self.send_text(405, "method not allowed\n", {"Allow": "POST"})
            return
        mode = body.decode("utf-8", "replace").strip()
        if mode not in PING_MODES:
            self.send_text(400, "expected one of: " + ", ".join(PING_MODES) + "\n")
            return
        with self.server.state.lock:
            self.server.state.ping_mode = mode
        self.send_text(200, f"ping mode {mode}\n")

    def control_app_redirect(self, body):
        if self.command != "POST":
            self.send_text(405, "method not allowed\n", {"Allow": "POST"})
            return
        target = parse_redirect_target(body.decode("utf-8", "replace"))
        if target is None:
            self.send_text(400, "expected a path on this service, or nothing\n")
            return
        with self.server.state.lock:
            self.server.state.app_redirect = target
        self.send_text(200, f"app redirect {target or 'off'}\n")

    def app_redirect(self):
        with self.server.state.lock:
            return self.server.state.app_redirect

    def take_report(self, entry, body):
        state = self.server.state
        try:
            report = json.loads(body.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            entry["error"] = f"invalid report: {error}"
            state.record(entry)
            self.send_text(400, f"invalid report: {error}\n", REPORT_CORS_HEADERS)
            return
        entry["report"] = report
        with state.lock:
            state.reports.append(report)
        state.record(entry)
        self.send_text(204, "", REPORT_CORS_HEADERS)

    def snapshot(self, items):
        with self.server.state.lock:
            return list(items)

    def send_page(self, name, content_type):
        self.send_body(200, content_type, (PAGES / name).read_bytes())

    def send_download(self, name, how):
        data = download_bytes(DOWNLOAD_SIZE)
        slow = how == "slow"
        self.send_response(200)
        self.send_header("Cache-Control", "no-store")
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Disposition", f'attachment; filename="{name}"')
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command == "HEAD":
            return
        if how == "broken":
            self.wfile.write(data[:len(data) // 2])
            self.close_connection = True
            return
        if how == "stalled":
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            # Until the client goes: it sends nothing more on this connection meanwhile.
            self.rfile.read(1)
            self.close_connection = True
            return
        parts = 30 if slow else 1
        step = len(data) // parts
        for start in range(0, len(data), step):
            self.wfile.write(data[start:start + step])
            self.wfile.flush()
            if slow:
                time.sleep(SLOW_DOWNLOAD_SECONDS / parts)

    def send_json(self, value, status=200):
        text = json.dumps(value, ensure_ascii=False, indent=1) + "\n"
        self.send_body(status, "application/json; charset=utf-8", text.encode("utf-8"))

    def send_text(self, status, text, headers=None):
        self.send_body(status, "text/plain; charset=utf-8", text.encode("utf-8"), headers)

    def send_body(self, status, content_type, data, headers=None):
        self.send_response(status)
        self.send_header("Cache-Control", "no-store")
        for name, value in (headers.items() if isinstance(headers, dict) else headers or []):
            self.send_header(name, value)
        has_body = status not in (204, 304)
        if has_body:
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if has_body and self.command != "HEAD":
            self.wfile.write(data)

    def log_message(self, format, *args):
        """Requests go to the JSON log instead of standard error."""


class Service(ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False  # idle kept-alive connections must not hold up the exit

    def __init__(self, port, context, state):
        self.context = context
        self.state = state
        super().__init__(("127.0.0.1", port), Handler)

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the request's own thread, so a client that connects and
        # says nothing cannot stall the accept loop.
        request.settimeout(HANDSHAKE_TIMEOUT)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            print(f"service: TLS handshake with {client_address[0]} failed: {error}",
                  file=sys.stderr)
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            tls.close()

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionError, TimeoutError, ssl.SSLError)):
            super().handle_error(request, client_address)


def write_ready_file(path, port):
    temporary = Path(str(path) + ".tmp")
    temporary.write_text(json.dumps({"port": port, "pid": os.getpid(),
                                     "url": f"https://127.0.0.1:{port}"}) + "\n")
    temporary.replace(path)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Loopback HTTPS test service")
    parser.add_argument("--port", type=int, required=True, help="port on 127.0.0.1; 0 picks one")
    parser.add_argument("--cert", required=True, help="PEM certificate")
    parser.add_argument("--key", required=True, help="PEM private key")
    parser.add_argument("--log", help="append one JSON line per request to this file")
    parser.add_argument("--ping-status", default="200", help="status of /v1/ping (200..599)")
    parser.add_argument("--ready-file", help="written once the service listens")
    options = parser.parse_args(argv)
    ping_status = parse_status(options.ping_status)
    if ping_status is None:
        parser.error("--ping-status must be a status code from 200 to 599")

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    state = ServiceState(ping_status, options.log)
    service = Service(options.port, context, state)
    port = service.server_address[1]

    def stop(signum, frame):
        threading.Thread(target=service.shutdown).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if options.ready_file:
        write_ready_file(options.ready_file, port)
    print(f"service: listening on https://127.0.0.1:{port}", file=sys.stderr, flush=True)
    try:
        service.serve_forever()
    finally:
        state.stopping.set()
        service.server_close()
        state.close()
        if options.ready_file:
            Path(options.ready_file).unlink(missing_ok=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
