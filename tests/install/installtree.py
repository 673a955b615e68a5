#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the build into a temporary DESTDIR and checks what lands there: the file list, the
desktop entry and metainfo (validated by their desktop tools), the icon sizes,
the manual pages, the copyright and changelog, and a run of the installed command line."""
import argparse
import configparser
import gzip
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

parser = argparse.ArgumentParser()
parser.add_argument("--build", required=True)
parser.add_argument("--prefix", required=True, help="the install prefix the build was configured with")
parser.add_argument("--id", required=True)
parser.add_argument("--version", required=True)
args = parser.parse_args()
app = args.id

EXPECTED = {
    "bin/inkreel",
    "bin/inkreel-cli",
    f"share/applications/{app}.desktop",
    f"share/metainfo/{app}.metainfo.xml",
    f"share/icons/hicolor/48x48/apps/{app}.png",
    f"share/icons/hicolor/128x128/apps/{app}.png",
    f"share/icons/hicolor/256x256/apps/{app}.png",
    f"share/icons/hicolor/scalable/apps/{app}.svg",
    "share/man/man1/inkreel.1.gz",
    "share/man/man1/inkreel-cli.1.gz",
    "share/doc/inkreel/copyright",
    "share/doc/inkreel/changelog.gz",
    "lib/systemd/user/inkreel-follow.service",
    "lib/systemd/user/inkreel-follow.timer",
}
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def png_size(path):
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


with tempfile.TemporaryDirectory(prefix="inkreel-install.") as destdir:
    installed = run(["cmake", "--install", args.build], env={**os.environ, "DESTDIR": destdir})
    if installed.returncode != 0:
        sys.exit(f"cmake --install failed:\n{installed.stdout}{installed.stderr}")
    root = Path(destdir + args.prefix)
    files = {str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir()}
    outside = [str(p) for p in Path(destdir).rglob("*") if not p.is_dir() and root not in p.parents]
    check(files == EXPECTED, f"installed files differ: missing {sorted(EXPECTED - files)}, "
                             f"unexpected {sorted(files - EXPECTED)}")
    check(not outside, f"files installed outside {args.prefix}: {outside}")

    for program in ("bin/inkreel", "bin/inkreel-cli"):
        check(os.access(root / program, os.X_OK), f"{program} is not executable")

    desktop = root / f"share/applications/{app}.desktop"
    if desktop.exists():
        result = run(["desktop-file-validate", str(desktop)])
        check(result.returncode == 0 and not result.stdout.strip(),
              f"desktop-file-validate: {result.stdout}{result.stderr}")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(desktop, encoding="utf-8")
        fields = entry["Desktop Entry"]
        for key in ("Name", "GenericName", "Comment", "Exec", "Icon", "Keywords"):
            check(fields.get(key, "").strip() != "", f"the desktop entry has no {key}")
        check("/" not in fields.get("Exec", ""), f"Exec names a path: {fields.get('Exec')}")
        check(fields.get("Icon") == app, f"Icon is {fields.get('Icon')!r}, not the id")
        check(fields.get("Categories") == "Network;FileTransfer;", f"Categories: {fields.get('Categories')}")

    metainfo = root / f"share/metainfo/{app}.metainfo.xml"
    if metainfo.exists():
        result = run(["appstreamcli", "validate", "--no-net", str(metainfo)])
        check(result.returncode == 0, f"appstreamcli validate: {result.stdout}{result.stderr}")
        component = ET.parse(metainfo).getroot()
        check(component.findtext("id") == app, f"metainfo id is {component.findtext('id')!r}")
        check(component.findtext("launchable") == f"{app}.desktop", "the launchable is not the desktop entry")
        check(component.findtext("project_license") == "GPL-3.0-or-later", "the metainfo names no project license")
        for path in ("summary", "description/p", "screenshots/screenshot/caption"):
            check((component.findtext(path) or "").strip() != "", f"the metainfo has no {path}")
        releases = [r.get("version") for r in component.iterfind("releases/release")]
        check(args.version in releases, f"no release {args.version} in the metainfo: {releases}")

    for size in (48, 128, 256):
        icon = root / f"share/icons/hicolor/{size}x{size}/apps/{app}.png"
        if icon.exists():
            check(png_size(icon) == (size, size), f"{icon.name} in {size}x{size} is {png_size(icon)}")
    svg = root / f"share/icons/hicolor/scalable/apps/{app}.svg"
    if svg.exists():
        check(ET.parse(svg).getroot().tag == "{http://www.w3.org/2000/svg}svg", "the scalable icon is no SVG")

    for name, title, mention in (("inkreel", "INKREEL", "inkreel\\-cli"), ("inkreel-cli", "INKREEL-CLI", "sites")):
        man = root / f"share/man/man1/{name}.1.gz"
        if not man.exists():
            continue
        page = gzip.decompress(man.read_bytes()).decode("utf-8")
        check(f".TH {title} 1" in page and f"inkreel {args.version}" in page, f"{name}.1 has no title line")
        check(mention in page, f"{name}.1 does not mention {mention}")
        result = run(["man", "--warnings", "-l", str(man)], env={**os.environ, "MANWIDTH": "80"})
        check(result.returncode == 0 and result.stdout.strip() and not result.stderr.strip(),
              f"man -l {name}.1: {result.stderr}")

    # Debian's machine-readable copyright names the license; the changelog names this release.
    copyright = root / "share/doc/inkreel/copyright"
    if copyright.exists():
        text = copyright.read_text(encoding="utf-8")
        check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
              "the copyright file is not in the machine-readable format")
        check("License: GPL-3+" in text and "/usr/share/common-licenses/GPL-3" in text,
              "the copyright file does not name GPL-3+")
    changelog = root / "share/doc/inkreel/changelog.gz"
    if changelog.exists():
        first = gzip.decompress(changelog.read_bytes()).decode("utf-8").splitlines()[0]
        check(first.startswith(f"inkreel ({args.version})"), f"the changelog starts with {first!r}")

    # The unattended run's user units start the installed command line every 6 hours.
    service = root / "lib/systemd/user/inkreel-follow.service"
    timer = root / "lib/systemd/user/inkreel-follow.timer"
    if service.exists() and timer.exists():
        check(f"ExecStart={args.prefix}/bin/inkreel-cli favorites check --download-new\n" in service.read_text(),
              "the service does not run the installed inkreel-cli")
        check("OnCalendar=0/6:00\n" in timer.read_text() and "Persistent=true\n" in timer.read_text(),
              "the timer is not every 6 hours and persistent")

    # The installed command line runs on its own, from a data folder of its own.
    cli = root / "bin/inkreel-cli"
    if cli.exists():
        env = {**os.environ, "HOME": destdir, "XDG_CONFIG_HOME": os.path.join(destdir, "config")}
        result = run([str(cli), "sites"], env=env)
        check(result.returncode == 0 and result.stdout.strip() != "", f"inkreel-cli sites: {result.stderr}")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(f"{len(EXPECTED)} files installed and checked")
