"""The service's pages after the hand-over are remote: the host refuses every call they make."""

import unittest

from host_case import HostCase

BRIDGE = "ipc://localhost"


class RemoteBridgeTest(HostCase):
    def test_remote_page_and_its_frames_are_refused(self):
        self.service.start(app_redirect="/test/bridge-remote?bridge=" + BRIDGE)
        program = self.program()
        program.wait_window()
        result = self.wait_for_report(page="bridge-remote")
        self.assertTrue(result["hasInternals"], "remote pages get the injected bridge too")

        expected_errors = {
            "plugin:window|inner_size": "Command plugin:window|inner_size not allowed by ACL",
            # The tray permissions are in the default set, but for local pages only.
            "plugin:tray|new": "Command plugin:tray|new not allowed by ACL",
            "hello": "Command hello not found",
        }
        for command, error in expected_errors.items():
            with self.subTest(command=command):
                self.assertEqual(result["invoke"][command], {"outcome": "rejected", "error": error})

        # A request with a key that is not this run's gets no answer at all, and the host
        # says so on standard error without naming any key.
        self.assertEqual(result["wrongKeyFetch"], {"settled": False})
        self.assertIn("the bridge key did not match", program.stderr())
        self.assertNotIn("not-the-key", program.stderr())
        self.assertEqual(result["bridgeGet"], {"settled": True, "status": 405,
                                               "body": "only POST and OPTIONS are allowed"})

        # The cross-origin frame is a sandboxed srcdoc frame with an opaque origin: the
        # engine sends "Origin: null", which is no address, so the bridge refuses each call
        # with that check's message before the grant is even asked. The calls are refused,
        # not left unanswered.
        frame = result["iframe"]
        self.assertEqual(frame["origin"], "null")
        self.assertTrue(frame["hasInternals"])
        refused = {"outcome": "rejected", "error": "Origin header is not a valid URL"}
        for command in expected_errors:
            with self.subTest(frame_command=command):
                self.assertEqual(frame["invoke"][command], refused)

    def test_bodies_the_engine_holds_elsewhere_are_refused_and_the_program_lives_on(self):
        # WebKit ends the program when the host asks it for a body that holds a Blob; the
        # host decides these calls from their headers and never asks. Remote documents keep
        # the engine's own fetch, XMLHttpRequest and sendBeacon: the page scripts guard
        # bodies only in the host's own origins.
        self.service.start(app_redirect="/test/bridge-bodies?bridge=" + BRIDGE)
        program = self.program()
        window = program.wait_window()
        result = self.wait_for_report(page="bridge-bodies", timeout=120)

        refused = {"status": 200, "body": '"Command plugin:window|inner_size not allowed by ACL"'}
        no_channel = {"status": 200, "body": '"missing channel id header"'}
        multipart = {"status": 500, "body": "content type multipart/form-data is not implemented"}
        # The engine itself refuses to upload a stream.
        unsupported = {"failed": "NotSupportedError"}
        for kind in ("blob", "file", "form data with file", "form data", "stream", "bytes"):
            form = kind.startswith("form data")
            host = {
                "granted to local pages": multipart if form else refused,
                "channel fetch": multipart if form else no_channel,
                "wrong key": multipart if form else "no answer",
            }
            if kind == "stream":
                host = dict.fromkeys(host, unsupported)
            for call, expected in host.items():
                with self.subTest(sender="worker", body=kind, call=call):
                    self.assertEqual(result["fromWorker"][f"{kind}, {call}"], expected)
                with self.subTest(sender="page", body=kind, call=call):
                    self.assertEqual(result["fromPage"][f"{kind}, {call}"], expected)

        own = dict.fromkeys(["fetch", "XMLHttpRequest.prototype.open",
                             "XMLHttpRequest.prototype.send", "navigator.sendBeacon"], True)
        for place in ("page", "srcdoc"):
            with self.subTest(guard=place):
                probe = result["guard"][place]
                self.assertEqual(probe["origin"], f"https://127.0.0.1:{self.service.port}")
                self.assertEqual(probe["functions"], own)
                self.assertEqual(probe["fetch"], refused)
                self.assertEqual(probe["xhr"], refused)
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
