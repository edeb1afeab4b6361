"""The host services through the page bridge: a local test page (tests/host/services-pages)
calls every granted command and reports the answers, which are checked here against the
real window (xwininfo, xprop, xdotool) and the file system; then window changes, menu
clicks and shortcuts must reach the page's listeners, and Quit the page's exit listener."""

import os
import struct
import subprocess
import unittest
import zlib
from pathlib import Path

from host_case import HostCase
from waiting import wait_until

SERVICES_PROGRAM = os.environ.get("VIMLO_SERVICES_PROGRAM", "")
IDENTIFIER = "com.zorvel.vimlo"


def png(width, height, rgba):
    """A PNG file of one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def icon_bitmap(size, bgra):
    """An icon's 32-bit bitmap image of one colour, with its mask."""
    mask_row = ((size + 31) // 32) * 4
    return (struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
            + bytes(bgra) * size * size + b"\0" * mask_row * size)


def ico(images):
    """An icon file holding (size, image bytes) entries, a bitmap's or a PNG's each."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    data = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 6 + 16 * len(images) + len(data))
        data += image
    return directory + data


class ServicesTest(HostCase):
    def setUp(self):
        super().setUp()
        if not SERVICES_PROGRAM or not os.path.exists(SERVICES_PROGRAM):
            self.fail("VIMLO_SERVICES_PROGRAM names no program")
        self.data_home = self.folder / "data"
        app_data = self.data_home / IDENTIFIER
        app_data.mkdir(parents=True)
        (app_data / "picture.png").write_bytes(png(5, 4, (255, 0, 0, 255)))
        # Most icons made today store their largest image as PNG.
        (app_data / "icon.ico").write_bytes(ico([(16, icon_bitmap(16, (255, 0, 0, 255))),
                                                 (32, png(32, 32, (0, 0, 255, 255)))]))
        self.service.start()
        self.running = self.program(SERVICES_PROGRAM, data_home=self.data_home)
        self.window = self.running.wait_window()
        self.outcomes = self.wait_for_report(page="services", timeout=60)["invoke"]

    def resolved(self, name):
        outcome = self.outcomes[name]
        self.assertEqual(outcome["outcome"], "resolved", f"{name}: {outcome}")
        return outcome["value"]

    def rejected(self, name, starts_with):
        outcome = self.outcomes[name]
        self.assertEqual(outcome["outcome"], "rejected", f"{name}: {outcome}")
        self.assertTrue(outcome["error"].startswith(starts_with), f"{name}: {outcome}")

    def event_reports(self, event):
        return [report["payload"] for report in self.service.reports(page="services-event")
                if report["event"] == event]

    def wait_for_event(self, event, condition, what):
        def matching():
            found = [payload for payload in self.event_reports(event) if condition(payload)]
            return found[-1] if found else None
        return wait_until(matching, what, timeout=20, details=self.describe)

    def wait_for_another(self, event, seen, what):
        """Waits until `event` was reported more often than `seen` times."""
        wait_until(lambda: len(self.event_reports(event)) > seen, what, timeout=20,
                   details=self.describe)

    def latest_selection(self):
        reports = self.service.reports(page="services-selection")
        return reports[-1]["text"] if reports else ""

    def another_window(self):
        """A window of another program, to take the focus away."""
        other = subprocess.Popen(["xmessage", "-name", "vimlo-other", "another window"],
                                 env=self.x.environment(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait, 10)
        self.addCleanup(other.kill)
        return wait_until(
            lambda: [int(w) for w in self.x.tool("xdotool", "search", "--onlyvisible",
                                                 "--classname", "^vimlo-other$",
                                                 check=False).split()][:1],
            "the other window", details=self.describe)[0]

    def test_services_answer_with_the_real_window_and_folders(self):
        program_folder = self.running.folder
        paths = {
            "path appData": str(self.data_home / IDENTIFIER),
            "path appConfig file": str(program_folder / "config" / IDENTIFIER / "settings.json"),
            "path appCache": str(program_folder / "cache" / IDENTIFIER),
            "path appLog": str(self.data_home / IDENTIFIER / "logs"),
            "path home": str(Path.home()),
            "path resource": str(Path(SERVICES_PROGRAM).resolve().parent),
            "path join": "/a/c/d.txt",
            "path normalize": "/x/y",
            "path resolve": "/r/s/t",
            "path dirname": "/a/b",
            "path basename": "c.tar",
            "path extname": ".gz",
            "path is_absolute": False,
        }
        for name, expected in paths.items():
            with self.subTest(name):
                self.assertEqual(self.resolved(name), expected)
        self.rejected("path unknown", "invalid args `directory`")
        self.rejected("path wrong type", "invalid args `paths`")
        self.assertEqual(self.resolved("path page script"), {"sep": "/", "delimiter": ":"})

        x, y, width, height = self.x.client_rectangle(self.window)
        left, right, top, bottom = self.x.frame_extents(self.window)
        screen = {"position": {"x": 0, "y": 0}, "size": {"width": 1920, "height": 1080}}
        work_x, work_y, work_width, work_height = self.x.work_area()
        window = {
            "window all": ["main"],
            "window scale": 1,
            "window inner position": {"x": x, "y": y},
            "window outer position": {"x": x - left, "y": y - top},
            "window inner size": {"width": width, "height": height},
            "window outer size": {"width": width + left + right, "height": height + top + bottom},
            "window fullscreen": False,
            "window minimized": False,
            "window maximized": False,
            "window decorated": True,
            "window resizable": True,
            "window maximizable": True,
            "window minimizable": True,
            "window closable": True,
            "window visible": True,
            "window enabled": True,
            "window always on top": False,
            "window title": "Zorvel Vimlo",
            "window monitor off screen": None,
            "window activity": None,
            "window scene": None,
            "webview all": [{"label": "main", "windowLabel": "main"}],
            "webview position": {"x": 0, "y": 0},
            "webview size": {"width": width, "height": height},
            "webview devtools": None,
            "app version": "1.0.2",
            "app name": "Zorvel Vimlo",
            "app identifier": IDENTIFIER,
            "app bundle type": None,
            "app multiple windows": True,
        }
        for name, expected in window.items():
            with self.subTest(name):
                self.assertEqual(self.resolved(name), expected)
        self.assertIn(self.resolved("window theme"), ("light", "dark"))
        self.assertIsInstance(self.resolved("window focused"), bool)
        for name in ("window current monitor", "window primary monitor", "window monitor at point"):
            with self.subTest(name):
                monitor = self.resolved(name)
                self.assertEqual({key: monitor[key] for key in ("position", "size")}, screen)
                self.assertEqual(monitor["workArea"], {
                    "position": {"x": work_x, "y": work_y},
                    "size": {"width": work_width, "height": work_height}})
                self.assertEqual(monitor["scaleFactor"], 1)
        self.assertEqual(self.resolved("window monitors"), [self.resolved("window primary monitor")])
        cursor = self.resolved("window cursor")
        self.assertTrue(0 <= cursor["x"] < 1920 and 0 <= cursor["y"] < 1080, cursor)
        self.rejected("window monitor huge point", "invalid args `x`")
        self.rejected("window unknown label", "invalid args `label`")

    def test_images_resources_and_events(self):
        self.assertEqual(self.resolved("image new size"), {"width": 2, "height": 1})
        self.assertEqual(self.resolved("image new rgba"), {"bytes": [1, 2, 3, 4, 250, 251, 252, 253]})
        self.assertIsNone(self.resolved("image close"))
        self.rejected("image after close", "invalid args `rid`: no resource with id")
        self.assertEqual(self.resolved("image from raw bytes size"), {"width": 3, "height": 2})
        pixels = self.resolved("image from raw bytes rgba")["bytes"]
        self.assertEqual(len(pixels), 3 * 2 * 4)
        self.assertEqual(pixels[:8], [255, 0, 0, 255, 0, 0, 255, 255])
        self.assertEqual(self.resolved("image from byte array size"), {"width": 3, "height": 2})
        self.rejected("image from broken bytes", "invalid args `bytes`")
        self.assertEqual(self.resolved("image from path size"), {"width": 5, "height": 4})
        self.assertEqual(self.resolved("image from icon size"), {"width": 32, "height": 32})
        self.rejected("image from missing path", "invalid args `path`")
        self.rejected("image too many bytes", "invalid args `rgba`")
        self.rejected("resources unknown", "invalid args `rid`")
        self.rejected("menu nsapp", "invalid args `rid`")

        heard = self.resolved("events heard")
        self.assertEqual([message["payload"] for message in heard], [{"n": 1}, "to-main", "any-listener"])
        self.assertTrue(all(message["event"] == "page-event" and message["same"] for message in heard))
        self.assertEqual(self.resolved("events callback freed"), "undefined")
        self.assertEqual(self.resolved("events window target"), ["any-label-main"])
        self.rejected("events bad name", "invalid args `event`")

    def test_menus_window_events_and_maximize(self):
        items = self.resolved("menu items")
        self.assertEqual([item["kind"] for item in items], ["Submenu", "MenuItem"])
        self.assertEqual(self.resolved("menu get")["kind"], "Check")
        self.assertIsNone(self.resolved("menu set as window menu"))
        moved = self.resolved("menu bar moves the web view")
        self.assertEqual(moved["before"], {"x": 0, "y": 0})
        self.assertEqual(moved["after"]["x"], 0)
        self.assertGreater(moved["after"]["y"], 10, "the menu bar is above the web view")
        self.assertEqual(self.resolved("menu set again")["kind"], "Menu")
        self.rejected("menu popup unknown window", "invalid args `window`")
        self.assertIsNone(self.resolved("menu popup"))

        # The popup lies at (40, 60) of the client area; its first item is "First".
        self.x.click(self.window, 60, 72)
        self.wait_for_event("casement://menu-event", lambda payload: payload == "first",
                            "the popup's first item to report its activation")

        # The menu bar's shortcut.
        self.x.key(self.window, "ctrl+o")
        self.wait_for_event("casement://menu-event", lambda payload: payload == "open",
                            "Ctrl+O to activate the menu bar's Open item")

        # A predefined editing item goes to the window's web view: Select All selects the page.
        self.x.key(self.window, "s")
        self.assertEqual(self.wait_for_report(page="services-selection")["text"], "")
        self.x.key(self.window, "ctrl+shift+l")

        def page_selected():
            self.x.key(self.window, "s")
            return '"services"' in self.latest_selection()
        wait_until(page_selected, "Select All from the menu bar to select the page's text",
                   timeout=20, interval=0.5)

        self.x.tool("xdotool", "windowsize", self.window, 900, 700)
        self.wait_for_event("casement://resize",
                            lambda payload: payload == {"width": 900, "height": 700},
                            "a resize event with the new size")
        self.x.tool("xdotool", "windowmove", self.window, 100, 120)

        def moved_to_frame(payload):
            x, y, _, _ = self.x.client_rectangle(self.window)
            left, _, top, _ = self.x.frame_extents(self.window)
            return payload == {"x": x - left, "y": y - top}
        self.wait_for_event("casement://move", moved_to_frame, "a move event with the frame's place")

        blurs = len(self.event_reports("casement://blur"))
        self.x.activate(self.another_window())
        self.wait_for_another("casement://blur", blurs, "a blur event when another window is active")
        focuses = len(self.event_reports("casement://focus"))
        self.x.activate(self.window)
        self.wait_for_another("casement://focus", focuses, "a focus event when the window is back")
        self.assertEqual(self.event_reports("casement://focus")[-1], None)

        self.x.key(self.window, "m")
        maximized = self.wait_for_report(page="services-maximize")
        self.assertTrue(maximized["maximized"])
        _, _, width, height = self.x.client_rectangle(self.window)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT",
                      self.x.tool("xprop", "-id", self.window, "_NET_WM_STATE"))
        self.assertEqual(maximized["size"], {"width": width, "height": height})
        self.assertTrue(self.running.running(), self.running.stderr())

        # Quit from the menu bar: the page's exit listener runs before the program ends.
        self.x.key(self.window, "ctrl+q")
        exit_requested = self.wait_for_report(page="services-exit")
        self.assertEqual((exit_requested["event"], exit_requested["payload"]),
                         ("casement://app/exit-requested", {"code": 0}))
        self.assertEqual(self.running.exit_status(), 0, self.running.stderr())


if __name__ == "__main__":
    unittest.main()
