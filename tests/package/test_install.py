"""`cmake --install`: the program, its desktop entry, icons, AppStream metadata, man page and
licence land where desktops and software centres look, and the distribution's validators
accept them."""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from installed_tree import (APP_ID, ICON_SIZES, PROGRAM_NAME, InstalledTree, desktop_entry,
                            expected_files, files_under, metainfo, png_size, run)

BUILD_DIR = os.environ.get("VIMLO_BUILD_DIR", "")
PROJECT_VERSION = os.environ.get("VIMLO_PROJECT_VERSION", "")
sys.path.insert(0, os.environ.get("VIMLO_HOST_TEST_HELPERS", ""))


def problems(output, markers):
    """The lines of a validator's report that carry one of `markers`."""
    return [line for line in output.splitlines() if any(marker in line for marker in markers)]


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not BUILD_DIR or not PROJECT_VERSION:
            raise unittest.SkipTest("run through ctest: VIMLO_BUILD_DIR and"
                                    " VIMLO_PROJECT_VERSION name the tree")
        cls.tree = InstalledTree(BUILD_DIR)
        cls.addClassCleanup(cls.tree.remove)
        cls.prefix = cls.tree.prefix
        cls.desktop_file = cls.prefix / f"share/applications/{APP_ID}.desktop"
        cls.metainfo_file = cls.prefix / f"share/metainfo/{APP_ID}.metainfo.xml"

    def test_installs_exactly_the_program_and_its_desktop_files(self):
        self.assertEqual(files_under(self.prefix), expected_files(with_debian_changelog=False))
        self.assertTrue(os.access(self.prefix / "bin" / PROGRAM_NAME, os.X_OK))

    def test_each_icon_has_the_size_its_theme_folder_names(self):
        folders = {f"{size}x{size}": (size, size) for size in ICON_SIZES}
        folders["128x128@2"] = (256, 256)
        for folder, size in folders.items():
            with self.subTest(folder=folder):
                icon = self.prefix / f"share/icons/hicolor/{folder}/apps/{APP_ID}.png"
                self.assertEqual(png_size(icon), size)

    def test_desktop_entry_passes_desktop_file_validate(self):
        status, output = run(["desktop-file-validate", self.desktop_file])
        self.assertEqual(status, 0, output)
        self.assertEqual(problems(output, ("error:", "warning:")), [], output)

    def test_metainfo_passes_appstream_validation_without_warnings(self):
        # Pedantic notes (P:) and infos (I:) are allowed; errors and warnings are not.
        for command in (["validate", "--no-net", "--pedantic", self.metainfo_file],
                        ["validate-tree", "--no-net", "--pedantic", self.tree.root]):
            with self.subTest(command=command[0]):
                status, output = run(["appstreamcli", *command])
                self.assertEqual(status, 0, output)
                self.assertEqual(problems(output, ("E: ", "W: ")), [], output)

    def test_entry_and_metadata_point_at_the_installed_program_and_icon(self):
        entry = desktop_entry(self.desktop_file)
        self.assertEqual(entry["Name"], "Zorvel Vimlo")
        self.assertEqual(entry["Exec"].split()[0], PROGRAM_NAME)
        self.assertEqual(entry["Icon"], APP_ID)

        component = metainfo(self.metainfo_file)
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("name"), "Zorvel Vimlo")
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"),
                         self.desktop_file.name)
        self.assertEqual(component.findtext("provides/binary"), PROGRAM_NAME)
        # The newest release comes first and names the version being built.
        self.assertEqual(component.find("releases/release").get("version"), PROJECT_VERSION)

    def test_entry_and_metadata_speak_persian_too(self):
        persian = re.compile("[\u0600-\u06ff]")
        entry = desktop_entry(self.desktop_file)
        for key in ("GenericName[fa]", "Comment[fa]"):
            with self.subTest(key=key):
                self.assertRegex(entry.get(key, ""), persian)

        component = metainfo(self.metainfo_file)
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        self.assertRegex(component.findtext(f"summary[@{lang}='fa']") or "", persian)
        paragraphs = component.findall("description/p")
        english = [paragraph for paragraph in paragraphs if paragraph.get(lang) is None]
        farsi = [paragraph for paragraph in paragraphs if paragraph.get(lang) == "fa"]
        # Every paragraph has its Persian translation.
        self.assertEqual(len(farsi), len(english))
        for paragraph in farsi:
            self.assertRegex(paragraph.text, persian)

    def test_scalable_icon_is_the_square_artwork(self):
        icon = ElementTree.parse(self.prefix / f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
        icon = icon.getroot()
        self.assertEqual(icon.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(icon.get("width"), icon.get("height"))

    def test_the_running_window_names_the_desktop_entry_it_was_installed_with(self):
        from program import Program
        from session_bus import SessionBus
        from x_session import XSession

        entry = desktop_entry(self.desktop_file)
        folder = self.tree.root / "run"
        session = XSession(folder / "x").start()
        self.addCleanup(session.stop)
        # A desktop session: the application id is published through its bus.
        bus = SessionBus(folder / "bus").start()
        self.addCleanup(bus.stop)
        program = Program(session, self.prefix / "bin" / PROGRAM_NAME, folder / "program",
                          environment=bus.environment())
        program.start()
        self.addCleanup(program.stop)
        window = program.wait_window()
        output = session.tool("xprop", "-id", window, "WM_CLASS", "_GTK_APPLICATION_ID")
        names = re.findall(r'"([^"]*)"', output)
        # Desktops match the window to its entry by the class (StartupWMClass) or by the
        # application id, and both should be the entry's own id.
        self.assertEqual(names, [APP_ID, APP_ID, APP_ID], output)
        self.assertEqual(entry["StartupWMClass"], APP_ID)

if __name__ == "__main__":
    unittest.main()
