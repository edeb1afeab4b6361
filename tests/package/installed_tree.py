"""`cmake --install` of a build tree into a temporary root, and readers for what it laid out."""

import configparser
import os
import shutil
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

APP_ID = "com.zorvel.vimlo"
PROGRAM_NAME = "zorvel-vimlo"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def expected_files(with_debian_changelog):
    """Paths under the prefix (relative, without the leading "usr/") of a Linux install."""
    files = {
        f"bin/{PROGRAM_NAME}",
        f"share/applications/{APP_ID}.desktop",
        f"share/metainfo/{APP_ID}.metainfo.xml",
        f"share/man/man1/{PROGRAM_NAME}.1.gz",
        f"share/doc/{PROGRAM_NAME}/copyright",
        f"share/icons/hicolor/128x128@2/apps/{APP_ID}.png",
        f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    }
    files |= {f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in ICON_SIZES}
    if with_debian_changelog:
        files.add(f"share/doc/{PROGRAM_NAME}/changelog.Debian.gz")
    return files


def files_under(folder):
    folder = Path(folder)
    return {str(path.relative_to(folder)) for path in folder.rglob("*") if not path.is_dir()}


def png_size(path):
    """(width, height) from a PNG's header chunk."""
    data = Path(path).read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", data[16:24])


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def metainfo(path):
    return ElementTree.parse(path).getroot()


def run(argv, **options):
    """Runs a tool; returns (exit status, standard output and error together)."""
    result = subprocess.run([str(arg) for arg in argv], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, **options)
    return result.returncode, result.stdout


class InstalledTree:
    """The build tree installed with prefix /usr into a fresh folder, removed on `remove`."""

    def __init__(self, build_dir):
        self.root = Path(tempfile.mkdtemp(prefix="vimlo-install-"))
        environment = dict(os.environ, DESTDIR=str(self.root))
        status, output = run(["cmake", "--install", build_dir, "--prefix", "/usr"],
                             env=environment)
        if status != 0:
            self.remove()
            raise AssertionError(f"cmake --install failed ({status}):\n{output}")
        self.prefix = self.root / "usr"

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)
