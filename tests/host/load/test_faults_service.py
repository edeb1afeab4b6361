"""Faults of the service that the start page must live through: a certificate for another
name, and a probe that is never answered. (A refused connection, 404 and 503 are covered by
test_unreachable_service and test_start_page.)"""

import subprocess
import time
import unittest

from host_case import FAILURE_TEXT, TEXT_TOLERANCE, HostCase
from loopback_service import LoopbackService, read_service_env
from host_case import SERVICE_ENV, SERVICE_SCRIPT


def shows_failure(shot):
    return shot.count(FAILURE_TEXT, TEXT_TOLERANCE) > 50


class ServiceFaultsTest(HostCase):
    def impostor_service(self):
        """The service on its usual port, but with a certificate for another name."""
        folder = self.folder / "impostor"
        folder.mkdir()
        cert, key = folder / "cert.pem", folder / "key.pem"
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "2",
             "-subj", "/CN=other.example", "-addext", "subjectAltName=DNS:other.example",
             "-keyout", str(key), "-out", str(cert)],
            check=True, capture_output=True)
        port, _, _ = read_service_env(SERVICE_ENV)
        env_file = folder / "service.env"
        env_file.write_text(f"VIMLO_TEST_SERVICE_PORT={port}\nVIMLO_TEST_SERVICE_CERT={cert}\n"
                            f"VIMLO_TEST_SERVICE_KEY={key}\n")
        impostor = LoopbackService(SERVICE_SCRIPT, env_file, folder / "service")
        impostor.folder.mkdir()
        self.addCleanup(impostor.stop)
        return impostor

    def test_a_certificate_for_another_name_fails_and_the_retry_still_works(self):
        impostor = self.impostor_service().start()
        program = self.program()
        window = program.wait_window()
        self.wait_for_screen(window, shows_failure, "the failure text after the TLS failure")
        # The handshake failed, so no request ever reached the impostor.
        self.assertEqual(impostor.entries(), [])

        impostor.stop()
        self.service.start()
        self.x.key(window, "Tab", "Return")
        self.wait_for_request("GET", "/v1/ping")
        self.assertTrue(self.wait_for_report(page="app")["desktop"])

    def test_a_probe_never_answered_stays_checking_and_the_retry_still_works(self):
        self.service.start(ping_mode="hang")
        program = self.program()
        window = program.wait_window()
        self.wait_for_request("GET", "/v1/ping")
        # The page has no timer of its own: it keeps showing its first state.
        time.sleep(10)
        self.assertFalse(shows_failure(self.x.screenshot(window)))
        self.assertEqual(self.service.requests("GET", "/app/"), [])

        self.service.control("ping-mode", "answer")
        self.x.key(window, "Tab", "Return")
        self.assertTrue(self.wait_for_report(page="app")["desktop"])
        self.assertEqual(len(self.service.requests("GET", "/v1/ping")), 2)


if __name__ == "__main__":
    unittest.main()
