"""Reads a program's accessibility tree from the accessibility bus, as a screen reader does,
and prints it as JSON: {"nodes": [...], "focused": node or null}. Each node is
{"role", "name", "tooltip", "keys", "depth"}, in tree order, for the widgets that are
showing; the web page's own content is left out.

Run by the system's Python (/usr/bin/python3), which has the AT-SPI bindings:
    accessible_tree.py PID
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Where the page's content begins: the engine's own tree, of no interest here.
PAGE_ROLES = {Atspi.Role.DOCUMENT_WEB, Atspi.Role.DOCUMENT_FRAME, Atspi.Role.EMBEDDED}


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def keys_of(accessible):
    """The key that presses it (a mnemonic), as the toolkit announces it."""
    action = accessible.get_action_iface()
    if action is None or action.get_n_actions() == 0:
        return ""
    return action.get_key_binding(0) or ""


def describe(accessible, depth):
    return {"role": accessible.get_role_name(), "name": accessible.get_name() or "",
            "tooltip": accessible.get_description() or "", "keys": keys_of(accessible),
            "depth": depth}


def walk(accessible, depth, nodes, focused):
    states = accessible.get_state_set()
    if depth > 0 and not states.contains(Atspi.StateType.SHOWING):
        return
    node = describe(accessible, depth)
    nodes.append(node)
    if states.contains(Atspi.StateType.FOCUSED):
        focused.append(node)
    if accessible.get_role() in PAGE_ROLES:
        return
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, nodes, focused)


def main():
    pid = int(sys.argv[1])
    app = application(pid)
    if app is None:
        print(json.dumps(None))
        return
    nodes, focused = [], []
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is not None:
            walk(window, 0, nodes, focused)
    print(json.dumps({"nodes": nodes, "focused": focused[0] if focused else None},
                     ensure_ascii=False))


if __name__ == "__main__":
    main()
