"""The Debian package made by scripts/package: its files, control fields and a clean lintian
report. The package is built once, in a release tree of its own inside the test tree."""

import os
import re
import stat
import subprocess
import tarfile
import tempfile
import unittest
from pathlib import Path

from installed_tree import PROGRAM_NAME, expected_files, files_under, run

PACKAGE_SCRIPT = os.environ.get("VIMLO_PACKAGE_SCRIPT", "")
PACKAGE_BUILD_DIR = os.environ.get("VIMLO_PACKAGE_BUILD_DIR", "")
PROJECT_VERSION = os.environ.get("VIMLO_PROJECT_VERSION", "")


def control_fields(deb):
    status, output = run(["dpkg-deb", "--field", deb])
    if status != 0:
        raise AssertionError(output)
    fields = {}
    for line in output.splitlines():
        if line and not line[0].isspace():
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def depended_packages(depends):
    """Package names of a Depends value, alternatives included, versions dropped."""
    return {re.match(r"\s*([a-z0-9][a-z0-9.+-]*)", choice).group(1)
            for clause in depends.split(",") for choice in clause.split("|")}


class DebPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (PACKAGE_SCRIPT and PACKAGE_BUILD_DIR and PROJECT_VERSION):
            raise unittest.SkipTest("run through ctest: the package script and its build"
                                    " folder are given in the environment")
        result = subprocess.run([PACKAGE_SCRIPT, PACKAGE_BUILD_DIR], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            raise AssertionError(f"scripts/package failed ({result.returncode}):\n"
                                 f"{result.stderr[-6000:]}")
        cls.deb = Path(result.stdout.strip())
        print(f"\npackage: {cls.deb} ({cls.deb.stat().st_size} bytes)", flush=True)
        cls.root = Path(tempfile.mkdtemp(prefix="vimlo-deb-"))
        status, output = run(["dpkg-deb", "-x", cls.deb, cls.root])
        if status != 0:
            raise AssertionError(output)

    @classmethod
    def tearDownClass(cls):
        if hasattr(cls, "root"):
            subprocess.run(["rm", "-rf", cls.root], check=False)

    def test_holds_the_installed_layout_under_usr_with_the_debian_changelog(self):
        self.assertEqual(files_under(self.root),
                         {"usr/" + path for path in expected_files(with_debian_changelog=True)})

    def test_file_modes_and_owners_are_those_of_a_system_package(self):
        with tempfile.TemporaryFile() as archive:
            archive.write(subprocess.run(["dpkg-deb", "--fsys-tarfile", self.deb],
                                         stdout=subprocess.PIPE, check=True).stdout)
            archive.seek(0)
            with tarfile.open(fileobj=archive) as tar:
                members = tar.getmembers()
        for member in members:
            with self.subTest(path=member.name):
                self.assertEqual((member.uname, member.gname), ("root", "root"))
                executable = member.isdir() or member.name.endswith("/bin/" + PROGRAM_NAME)
                self.assertEqual(stat.S_IMODE(member.mode), 0o755 if executable else 0o644)

    def test_program_is_stripped_and_trusts_no_test_certificate(self):
        program = self.root / "usr/bin" / PROGRAM_NAME
        status, sections = run(["readelf", "--section-headers", "--wide", program])
        self.assertEqual(status, 0, sections)
        self.assertNotRegex(sections, r"\.(symtab|debug_\w+)\b")
        self.assertNotIn(b"BEGIN CERTIFICATE", program.read_bytes())

    def test_control_fields_describe_a_debian_12_package(self):
        fields = control_fields(self.deb)
        self.assertEqual(fields["Package"], PROGRAM_NAME)
        self.assertEqual(fields["Version"], PROJECT_VERSION + "-1")
        self.assertEqual(fields["Architecture"], "amd64")
        self.assertEqual(fields["Section"], "web")
        self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$")
        self.assertEqual(fields["Description"], "Desktop client for the Zorvel Vimlo service")
        # The libraries the program is linked against, read from the binary.
        self.assertLessEqual({"libwebkit2gtk-4.1-0", "libgtk-3-0", "libbrotli1", "libc6"},
                             depended_packages(fields["Depends"]))

    def test_lintian_reports_no_errors(self):
        status, report = run(["lintian", "--tag-display-limit", "0", self.deb])
        print("\nlintian:\n" + (report or "(nothing to report)\n"), flush=True)
        errors = [line for line in report.splitlines() if line.startswith("E: ")]
        self.assertEqual(errors, [], report)
        self.assertEqual(status, 0, report)


if __name__ == "__main__":
    unittest.main()
