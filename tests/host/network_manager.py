"""The system's network manager, as a test needs it: owns org.freedesktop.NetworkManager on the
bus given by DBUS_SYSTEM_BUS_ADDRESS and reports the network as the test says. Each line on
standard input, "online" or "offline", changes the state and announces it, as the real one
does when a cable is plugged in or pulled out. Prints "ready" once it owns its name.
Runs under the system's Python (it needs GObject introspection):
network_manager.py online|offline"""

import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.NetworkManager">
    <property name="State" type="u" access="read"/>
    <property name="Connectivity" type="u" access="read"/>
    <property name="Metered" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/NetworkManager"
NAME = "org.freedesktop.NetworkManager"
# NetworkManager's own numbers: connected to the internet, or not connected at all.
STATES = {"online": (70, 4), "offline": (20, 1)}


def main():
    state = {"now": STATES[sys.argv[1]]}
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    loop = GLib.MainLoop()

    def get_property(connection, sender, path, interface, name):
        values = {"State": state["now"][0], "Connectivity": state["now"][1], "Metered": 4}
        return GLib.Variant("u", values[name])

    connection = Gio.bus_get_sync(Gio.BusType.SYSTEM, None)
    connection.register_object(PATH, node.interfaces[0], None, get_property, None)

    def on_line(channel, condition):
        line = channel.readline().strip()
        if not line:
            loop.quit()
            return False
        state["now"] = STATES[line]
        changed = {"State": GLib.Variant("u", state["now"][0]),
                   "Connectivity": GLib.Variant("u", state["now"][1])}
        connection.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                               GLib.Variant("(sa{sv}as)", (node.interfaces[0].name, changed, [])))
        print("changed", line, flush=True)
        return True

    def on_name(connection, name):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(connection, NAME, Gio.BusNameOwnerFlags.NONE, on_name, None)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_line)
    loop.run()


if __name__ == "__main__":
    main()
