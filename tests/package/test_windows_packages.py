"""The Windows packages that `cpack` wrote in the Windows tree (the windows-packages test):
the zip holds the program, the WebView2 loader and their texts in one folder; the program
needs nothing beside it but Windows itself and that loader, which it loads at run time; and
the installer is a 64-bit setup program named after version and platform."""

import hashlib
import os
import re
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


def private_headers(path):
    return subprocess.run([OBJDUMP, "--private-headers", path], stdout=subprocess.PIPE,
                          text=True, check=True).stdout


class WindowsPackagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (BUILD_DIR and PROJECT_VERSION and OBJDUMP and SYSTEM_DLLS and LOADER_DIR):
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

    def test_program_imports_only_windows_system_dlls_and_reserves_one_mib_of_stack(self):
        if not Path(SYSTEM_DLLS).is_dir():
            self.fail(f"no folder of Windows system DLLs at {SYSTEM_DLLS}")
        system = {path.name.lower() for path in Path(SYSTEM_DLLS).glob("*.dll")}
        headers = private_headers(self.unpacked / "zorvel-vimlo.exe")
        self.assertIn("Subsystem\t\t00000002", headers)  # the GUI subsystem: no console
        # The main thread's stack: exactly 1,048,576 bytes reserved.
        self.assertRegex(headers, r"SizeOfStackReserve\s+0*100000\n")
        imported = re.findall(r"DLL Name: (\S+)", headers)
        self.assertTrue(imported, headers)
        # The loader is looked up at run time, beside the program, so that a missing one
        # leads to the missing-runtime dialog rather than a loader error from Windows.
        self.assertNotIn("webview2loader.dll", [name.lower() for name in imported])
        self.assertEqual([name for name in imported if name.lower() not in system], [])

    def test_installer_is_a_64_bit_windows_program(self):
        headers = private_headers(self.installer)
        self.assertIn("Magic\t\t\t020b", headers)  # PE32+: a 64-bit program
        self.assertIn("Subsystem\t\t00000002", headers)


if __name__ == "__main__":
    unittest.main()
