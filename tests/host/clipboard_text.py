"""Prints the text on the X display's clipboard, as a program pasting it would get it (empty
when there is none).

Run by the system's Python (/usr/bin/python3), which has the toolkit's bindings:
    clipboard_text.py
"""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main():
    Gtk.init(sys.argv)
    text = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()
    sys.stdout.write(text or "")


if __name__ == "__main__":
    main()
