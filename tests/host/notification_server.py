"""The desktop's notification server, as a test needs it: owns org.freedesktop.Notifications on
the session bus and writes each notification it is given to a file, one JSON object a line.
With "click" after the file, the user clicks each notification as soon as it is shown; with
"markup", the server says it reads bodies as markup, as many do.
Runs under the system's Python (it needs GObject introspection):
notification_server.py FILE [click] [markup]"""

import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


def hint_text(value):
    """A hint as text; an image as its size, which is what a test can check."""
    if value.get_type_string() == "(iiibiiay)":
        width, height = value.get_child_value(0).get_int32(), value.get_child_value(1).get_int32()
        return f"image {width}x{height}"
    return str(value.unpack())


def main():
    record = open(sys.argv[1], "a", buffering=1)
    click = "click" in sys.argv[2:]
    capabilities = ["body", "actions"] + (["body-markup"] if "markup" in sys.argv[2:] else [])
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    numbers = iter(range(1, 1 << 31))

    def call(connection, sender, path, interface, method, parameters, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (capabilities,)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("tests", "vimlo", "1", "1.2")))
        elif method == "Notify":
            app_name, _, app_icon, summary, body, _, hints, _ = (
                parameters.get_child_value(index) for index in range(8))
            hints = {key: hint_text(hints.lookup_value(key, None))
                     for key in hints.keys()}
            record.write(json.dumps({"app_name": app_name.get_string(),
                                     "app_icon": app_icon.get_string(),
                                     "summary": summary.get_string(), "body": body.get_string(),
                                     "hints": hints}) + "\n")
            number = next(numbers)
            invocation.return_value(GLib.Variant("(u)", (number,)))
            if click:
                connection.emit_signal(sender, "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "ActionInvoked",
                                       GLib.Variant("(us)", (number, "default")))
        else:
            if method == "CloseNotification":
                record.write(json.dumps({"closed": parameters.get_child_value(0).get_uint32()})
                             + "\n")
            invocation.return_value(None)

    def acquired(connection, name):
        connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], call)
        print("ready", flush=True)

    def lost(connection, name):
        sys.exit("could not own " + name)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.DO_NOT_QUEUE, None, acquired, lost)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
