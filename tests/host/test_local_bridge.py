"""A local page in the window "main" (a test build whose start page is tests/host/pages):
granted calls are answered, everything else is refused with the grant's texts."""

import os
import unittest

from host_case import LOCALPAGES_PROGRAM, HostCase


class LocalBridgeTest(HostCase):
    def test_local_page_gets_granted_calls_and_refusals(self):
        if not LOCALPAGES_PROGRAM or not os.path.exists(LOCALPAGES_PROGRAM):
            self.fail("VIMLO_LOCALPAGES_PROGRAM names no program")
        self.service.start()
        program = self.program(LOCALPAGES_PROGRAM)
        window = program.wait_window()
        result = self.wait_for_report(page="local-bridge")
        self.assertEqual(result["origin"], "casement://localhost")
        outcomes = result["invoke"]

        _, _, width, height = self.x.client_rectangle(window)
        self.assertEqual(outcomes["plugin:window|inner_size"],
                         {"outcome": "resolved", "value": {"width": width, "height": height}})

        expected = {
            "plugin:window|close": ("rejected", "Command plugin:window|close not allowed by ACL"),
            "plugin:app|exit": ("rejected", "Command plugin:app|exit not allowed by ACL"),
            # The window service exists, but the grant is asked first.
            "plugin:window|frobnicate": ("rejected",
                                         "Command plugin:window|frobnicate not allowed by ACL"),
            # Granted, but no tray service is registered.
            "plugin:tray|new": ("rejected", "plugin tray not found"),
            "plugin:app|version": ("resolved", "1.0.2"),
            "plugin:app|name": ("resolved", "Zorvel Vimlo"),
            "hello": ("rejected", "Command hello not found"),
        }
        for command, (outcome, value) in expected.items():
            with self.subTest(command=command):
                key = "value" if outcome == "resolved" else "error"
                self.assertEqual(outcomes[command], {"outcome": outcome, key: value})

        # WebKit would end the program if the host read a Blob body, so every document of
        # the local origin, and every opaque one, has the page scripts' guard: a bridge call
        # with such a body fails in the page and never reaches the host.
        guarded = dict.fromkeys(["fetch", "XMLHttpRequest.prototype.open",
                                 "XMLHttpRequest.prototype.send", "navigator.sendBeacon"], False)
        in_page = {"failed": "TypeError"}
        origins = {"page": "casement://localhost", "srcdoc": "casement://localhost",
                   "about:blank": "casement://localhost", "blob": "casement://localhost",
                   "sandboxed": "null"}
        for place, origin in origins.items():
            with self.subTest(guard=place):
                probe = result["guard"][place]
                self.assertEqual(probe["origin"], origin)
                self.assertEqual(probe["functions"], guarded)
                self.assertEqual(probe["fetch"], in_page)
                self.assertEqual(probe["xhr"], in_page)

        # A refused close changes nothing: the window is still there.
        self.assert_stays_open(program, window)


if __name__ == "__main__":
    unittest.main()
