"""The Windows zip made by CPack from the Windows tree: the program and its texts in one
folder, and a program that needs nothing beside it but Windows itself and the WebView2
loader, which it loads at run time."""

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


class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (BUILD_DIR and PROJECT_VERSION and OBJDUMP and SYSTEM_DLLS):
            raise unittest.SkipTest("run through ctest: the Windows tree is given in the"
                                    " environment")
        result = subprocess.run(["cpack", "-G", "ZIP", "--config",
                                 Path(BUILD_DIR) / "CPackConfig.cmake"],
                                cwd=BUILD_DIR, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True)
        if result.returncode != 0:
            raise AssertionError(f"cpack failed ({result.returncode}):\n{result.stdout}")
        cls.top = f"zorvel-vimlo-{PROJECT_VERSION}-windows-x86_64"
        cls.zip = Path(BUILD_DIR) / "packages" / (cls.top + ".zip")
        print(f"\npackage: {cls.zip} ({cls.zip.stat().st_size} bytes)", flush=True)

    def test_holds_the_program_and_its_texts_in_one_folder(self):
        with zipfile.ZipFile(self.zip) as archive:
            names = {name for name in archive.namelist() if not name.endswith("/")}
            readme = archive.read(f"{self.top}/README-windows.txt").decode()
        expected = {"zorvel-vimlo.exe", "README-windows.txt", "copyright.txt",
                    "third-party-notices.txt"}
        self.assertEqual(names, {f"{self.top}/{name}" for name in expected})
        # The text tells where the two parts that are not in the zip come from.
        self.assertIn("WebView2Loader.dll", readme)
        self.assertIn("WebView2 Runtime", readme)

    def test_program_imports_only_windows_system_dlls(self):
        if not Path(SYSTEM_DLLS).is_dir():
            self.fail(f"no folder of Windows system DLLs at {SYSTEM_DLLS}")
        system = {path.name.lower() for path in Path(SYSTEM_DLLS).glob("*.dll")}
        with tempfile.TemporaryDirectory() as folder:
            with zipfile.ZipFile(self.zip) as archive:
                program = Path(archive.extract(f"{self.top}/zorvel-vimlo.exe", folder))
            headers = subprocess.run([OBJDUMP, "--private-headers", program],
                                     stdout=subprocess.PIPE, text=True, check=True).stdout
        self.assertIn("Subsystem\t\t00000002", headers)  # the GUI subsystem: no console
        imported = re.findall(r"DLL Name: (\S+)", headers)
        self.assertTrue(imported, headers)
        # The loader is looked up at run time, beside the program, so that a missing one
        # leads to the missing-runtime dialog rather than a loader error from Windows.
        self.assertNotIn("webview2loader.dll", [name.lower() for name in imported])
        self.assertEqual([name for name in imported if name.lower() not in system], [])


if __name__ == "__main__":
    unittest.main()
