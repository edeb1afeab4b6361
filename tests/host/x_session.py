"""An X display of the tests' own (Xvfb) with a real window manager (openbox) on it, and
the X tools that find, inspect, drive and photograph windows there."""

import os
import re
import subprocess
from pathlib import Path

from processes import ChildProcess, start_announcing
from screenshot import Screenshot
from waiting import wait_until

SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080
OPENBOX_CONFIG = Path(__file__).resolve().parent / "openbox-rc.xml"
TOOL_TIMEOUT = 20


class XSession:
    """Xvfb on a free display number plus openbox; one per test module."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.xvfb = None
        self.window_manager = None
        self.display = None

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.xvfb, number = start_announcing(
            lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0",
                        f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp"],
            self.folder / "xvfb.log", "Xvfb")
        self.display = ":" + number
        with open(self.folder / "openbox.log", "wb") as log:
            self.window_manager = ChildProcess(
                ["openbox", "--sm-disable", "--config-file", OPENBOX_CONFIG],
                env=self.environment(), stdout=log, stderr=log)
        wait_until(self._window_manager_ready, "openbox to manage the display",
                   details=lambda: (self.folder / "openbox.log").read_text(errors="replace"))
        return self

    def stop(self):
        for child in (self.window_manager, self.xvfb):
            if child is not None:
                child.stop()

    def environment(self, **extra):
        """The test process's environment, pointed at this display only."""
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        environment.update(DISPLAY=self.display, GDK_BACKEND="x11", **extra)
        return environment

    def _window_manager_ready(self):
        if not self.window_manager.running():
            raise RuntimeError("openbox ended: " +
                               (self.folder / "openbox.log").read_text(errors="replace"))
        return "window id" in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)

    def tool(self, *argv, check=True):
        """Runs an X tool on this display and returns its standard output."""
        result = subprocess.run([str(arg) for arg in argv], env=self.environment(),
                                capture_output=True, text=True, timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(map(str, argv))} failed ({result.returncode}): "
                               f"{result.stderr.strip()}")
        return result.stdout

    # Windows

    def visible_windows(self, pid, title):
        """Ids of the mapped windows of process `pid` whose title is exactly `title`."""
        output = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", pid,
                           "--name", "^" + re.escape(title) + "$", check=False)
        return [int(line) for line in output.split()]

    def managed_windows(self):
        """Every top-level window the window manager manages (_NET_CLIENT_LIST)."""
        output = self.tool("xprop", "-root", "_NET_CLIENT_LIST", check=False)
        return [int(value, 16) for value in re.findall(r"0x[0-9a-fA-F]+", output)]

    def title(self, window):
        return self.tool("xdotool", "getwindowname", window).rstrip("\n")

    def client_rectangle(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        output = self.tool("xwininfo", "-id", window)
        value = {key: int(re.search(rf"{key}:\s+(-?\d+)", output).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return (value["Absolute upper-left X"], value["Absolute upper-left Y"],
                value["Width"], value["Height"])

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame the window manager drew around it."""
        output = self.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS")
        return tuple(int(value) for value in re.findall(r"\d+", output.split("=", 1)[1]))

    def states(self, window):
        """The window manager's state atoms of the window (_NET_WM_STATE)."""
        output = self.tool("xprop", "-id", window, "_NET_WM_STATE")
        return re.findall(r"_NET_WM_STATE_\w+", output.split("=", 1)[-1])

    def work_area(self):
        """(x, y, width, height) of the desktop's work area."""
        output = self.tool("xprop", "-root", "_NET_WORKAREA")
        return tuple(int(value) for value in re.findall(r"\d+", output.split("=", 1)[1])[:4])

    def active_window(self):
        """The window the window manager has made active, or None."""
        output = self.tool("xdotool", "getactivewindow", check=False).strip()
        return int(output) if output else None

    # Input

    def activate(self, window):
        self.tool("xdotool", "windowactivate", "--sync", window)

    def key(self, window, *keys):
        """Presses keys (xdotool names, e.g. "Tab", "alt+F4") in the active `window`."""
        self.activate(window)
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def click(self, window, x, y, button=1, modifier=None):
        """Clicks at (x, y) of the window's client area, holding `modifier` if given."""
        self.activate(window)
        # One xdotool run, so the move, keys and click reach the server in this order.
        # (No --sync on the move: it waits for motion, and there is none when the pointer
        # is already there.)
        move = ["mousemove", "--window", window, x, y]
        click = ["click", button]
        if modifier:
            click = ["keydown", modifier, *click, "keyup", modifier]
        self.tool("xdotool", *move, *click)

    # Pictures

    def screenshot(self, window):
        """The window's client area as it is on the screen now."""
        x, y, width, height = self.client_rectangle(window)
        data = subprocess.run(
            ["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
             "+repage", "-depth", "8", "ppm:-"],
            env=self.environment(), capture_output=True, timeout=TOOL_TIMEOUT, check=True).stdout
        return Screenshot.from_ppm(data)
