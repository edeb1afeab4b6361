"""The Windows packages that `cpack` wrote in the Windows tree (the windows-packages test):
the zip holds the program, the WebView2 loader and their texts in one folder; the program
needs nothing beside it but Windows itself and that loader, which it loads at run time; and
the installer is a 64-bit setup program named after version and platform."""

import hashlib
import os
import re
import struct
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

BUILD_DIR = os.environ.get("VIMLO_BUILD_DIR", "")
PROJECT_VERSION = os.environ.get("VIMLO_PROJECT_VERSION", "")
# Wine's own builds of the Windows system DLLs: the names a Windows program may import.
SYSTEM_DLLS = os.environ.get("VIMLO_WINE_SYSTEM_DLLS", "")
OBJDUMP = os.environ.get("VIMLO_OBJDUMP", "")
LOADER_DIR = os.environ.get("VIMLO_LOADER_DIR", "")
ICONS_DIR = os.environ.get("VIMLO_ICONS_DIR", "")


def private_headers(path):
    return subprocess.run([OBJDUMP, "--private-headers", path], stdout=subprocess.PIPE,
                          text=True, check=True).stdout


def resource(path, kind, name=None):
    """The raw bytes of a resource of a Windows program (icoutils' wrestool)."""
    selection = [f"--type={kind}"] + ([f"--name={name}"] if name else [])
    return subprocess.run(["wrestool", "--extract", "--raw", *selection, str(path)],
                          stdout=subprocess.PIPE, check=True).stdout


def version_block(data):
    """A version resource as {"fixed": (file version, product version), key: value}, where
    each string of its string tables is keyed by its name."""
    found = {}

    def walk(offset, end):
        while offset + 6 <= end:
            length, value_length, text = struct.unpack_from("<HHH", data, offset)
            if length == 0:
                return
            key_end = offset + 6
            while data[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = data[offset + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            size = value_length * 2 if text else value_length
            if key == "VS_VERSION_INFO":
                ms, ls, product_ms, product_ls = struct.unpack_from("<4I", data, value + 8)
                found["fixed"] = tuple(".".join(str(part) for part in (a >> 16, a & 0xFFFF,
                                                                        b >> 16, b & 0xFFFF))
                                       for a, b in ((ms, ls), (product_ms, product_ls)))
            elif text and value_length:
                found[key] = data[value:value + size].decode("utf-16-le").rstrip("\0")
            walk((value + size + 3) & ~3, offset + length)
            offset = (offset + length + 3) & ~3

    walk(0, len(data))
    return found


def icon_images(ico):
    """The images of an .ico file, as bytes."""
    count = struct.unpack_from("<H", ico, 4)[0]
    entries = (struct.unpack_from("<II", ico, 6 + 16 * index + 8) for index in range(count))
    return sorted(ico[offset:offset + size] for size, offset in entries)


class WindowsPackagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (BUILD_DIR and PROJECT_VERSION and OBJDUMP and SYSTEM_DLLS and LOADER_DIR
                and ICONS_DIR):
            raise unittest.SkipTest("run through ctest: the Windows tree is given in the"
                                    " environment")
        cls.top = f"zorvel-vimlo-{PROJECT_VERSION}-windows-x86_64"
        cls.zip = Path(BUILD_DIR) / "packages" / (cls.top + ".zip")
        cls.installer = Path(BUILD_DIR) / "packages" / (cls.top + "-setup.exe")
        cls.folder = tempfile.TemporaryDirectory()
        with zipfile.ZipFile(cls.zip) as archive:
            cls.names = {name for name in archive.namelist() if not name.endswith("/")}
            archive.extractall(cls.folder.name)
        cls.unpacked = Path(cls.folder.name) / cls.top

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_holds_the_program_the_loader_and_their_texts_in_one_folder(self):
        expected = {"zorvel-vimlo.exe", "WebView2Loader.dll", "README-windows.txt",
                    "copyright.txt", "third-party-notices.txt"}
        self.assertEqual(self.names, {f"{self.top}/{name}" for name in expected})

    def test_loader_is_the_checked_one_and_its_licence_is_among_the_notices(self):
        sums = {name: digest for digest, name in
                (line.split("  ", 1) for line in
                 (Path(LOADER_DIR) / "SHA256SUMS").read_text().splitlines())}
        loader = (self.unpacked / "WebView2Loader.dll").read_bytes()
        self.assertEqual(hashlib.sha256(loader).hexdigest(), sums["WebView2Loader.dll"])
        licence = (Path(LOADER_DIR) / "LICENSE.txt").read_text()
        self.assertIn(licence, (self.unpacked / "third-party-notices.txt").read_text())

    def test_readme_tells_how_to_install_and_where_data_lives_and_asks_for_nothing(self):
        readme = (self.unpacked / "README-windows.txt").read_text()
        for text in (f"{self.top}-setup.exe", "/S", "uninstall.exe", "/REMOVEDATA",
                     r"%LOCALAPPDATA%\Programs\Zorvel Vimlo", r"%LOCALAPPDATA%\com.zorvel.vimlo",
                     "https://developer.microsoft.com/microsoft-edge/webview2/", "SmartScreen"):
            with self.subTest(text=text):
                self.assertIn(text, readme)
        # The loader comes with the program: nobody is sent to fetch it from the SDK.
        self.assertNotRegex(readme, r"SDK|NuGet|not part of this zip")
        self.assertNotIn("@", readme)

    def test_program_is_stripped_imports_only_system_dlls_and_reserves_one_mib_of_stack(self):
        if not Path(SYSTEM_DLLS).is_dir():
            self.fail(f"no folder of Windows system DLLs at {SYSTEM_DLLS}")
        system = {path.name.lower() for path in Path(SYSTEM_DLLS).glob("*.dll")}
        headers = private_headers(self.unpacked / "zorvel-vimlo.exe")
        self.assertIn("Subsystem\t\t00000002", headers)  # the GUI subsystem: no console
        # Stripped, and with no time stamp: the same sources give the same program.
        self.assertIn("Time/Date\t\tThu Jan  1 00:00:00 1970", headers)
        self.assertIn("symbols stripped", headers)
        # The main thread's stack: exactly 1,048,576 bytes reserved.
        self.assertRegex(headers, r"SizeOfStackReserve\s+0*100000\n")
        imported = re.findall(r"DLL Name: (\S+)", headers)
        self.assertTrue(imported, headers)
        # The loader is looked up at run time, beside the program, so that a missing one
        # leads to the missing-runtime dialog rather than a loader error from Windows.
        self.assertNotIn("webview2loader.dll", [name.lower() for name in imported])
        self.assertEqual([name for name in imported if name.lower() not in system], [])

    def test_installer_is_a_64_bit_windows_program_with_the_icon_and_a_version(self):
        headers = private_headers(self.installer)
        self.assertIn("Magic\t\t\t020b", headers)  # PE32+: a 64-bit program
        self.assertIn("Subsystem\t\t00000002", headers)

        # The program's icon, every image of it, and no other.
        groups = subprocess.run(["wrestool", "--list", "--type=14", str(self.installer)],
                                stdout=subprocess.PIPE, text=True, check=True).stdout
        self.assertEqual(len(groups.splitlines()), 1, groups)
        count = struct.unpack_from("<H", resource(self.installer, 14), 4)[0]
        images = sorted(resource(self.installer, 3, index) for index in range(1, count + 1))
        self.assertEqual(images, icon_images((Path(ICONS_DIR) / "icon.ico").read_bytes()))

        version = version_block(resource(self.installer, 16))
        four_parts = f"{PROJECT_VERSION}.0"
        self.assertEqual(version["fixed"], (four_parts, four_parts))
        self.assertEqual(version["ProductName"], "Zorvel Vimlo")
        self.assertEqual(version["FileDescription"], "Zorvel Vimlo Setup")
        self.assertEqual(version["ProductVersion"], PROJECT_VERSION)
        self.assertEqual(version["FileVersion"], PROJECT_VERSION)
        # One publisher: the installer's company is the program's own.
        program = version_block(resource(self.unpacked / "zorvel-vimlo.exe", 16))
        self.assertEqual(version["CompanyName"], program["CompanyName"])


if __name__ == "__main__":
    unittest.main()
