#!/usr/bin/env python3
"""Makes the served folder of the web build from the built files.

usage: make_dist.py STAGE DIST [--brotli PATH]

- game.js, game.wasm and the fonts get their content's hash in their name (game.1a2b3c4d5e6f.js),
  so a server may let browsers keep them for a year;
- index.html and sw.js name them: in both, "@NAME@" becomes the hashed name of NAME;
- index.html carries its icon in itself: "@data:icon.svg@" becomes a data: address of icon.svg;
- sw.js gets the list of files to keep offline and a version made from all their contents;
- every text and wasm file gets precompressed copies beside it (NAME.gz, and NAME.br when a
  brotli program is given), written only when smaller than the file.

DIST holds exactly what this run made: files of earlier builds are removed.
"""
import argparse
import urllib.parse
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HASHED = ["game.js", "game.wasm", "DejaVuSans.woff2", "DejaVuSans-Bold.woff2"]
COPIED = ["manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "privacidad.txt"]
INSTALL_ONLY = ["icon-192.png", "icon-512.png"]  # fetched by the browser when it installs the app
# Read by people at the site's address; the game shows the same statement itself.
NOT_OFFLINE = INSTALL_ONLY + ["privacidad.txt"]
TEMPLATES = ["index.html", "sw.js"]  # sw.js is made from sw.js.in
COMPRESSED_SUFFIXES = (".html", ".js", ".wasm", ".webmanifest", ".svg")


def hashed_name(name, data):
    stem, dot, ext = name.rpartition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}.{ext}"


def substitute(text, names):
    for logical, actual in names.items():
        text = text.replace(f"@{logical}@", actual)
    unknown = re.search(r"@[\w.-]+\.\w+@", text)
    if unknown:
        sys.exit(f"make_dist.py: no file for {unknown.group(0)}")
    return text


def svg_address(data):
    """A data: address of an SVG image: the page's icon costs no request (none that races the first
    frame for the link either)."""
    svg = re.sub(r"\s+", " ", data.decode("utf-8")).strip().replace('"', "'")
    return "data:image/svg+xml," + urllib.parse.quote(svg, safe=" /=:,.'-")


def compress(path, brotli):
    data = open(path, "rb").read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data):
        with open(path + ".gz", "wb") as out:
            out.write(packed)
    if brotli:
        subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
        if os.path.getsize(path + ".br") >= len(data):
            os.remove(path + ".br")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("stage")
    parser.add_argument("dist")
    parser.add_argument("--brotli", default="")
    args = parser.parse_args()

    names = {}
    contents = {}
    for name in HASHED + COPIED:
        data = open(os.path.join(args.stage, name), "rb").read()
        actual = hashed_name(name, data) if name in HASHED else name
        names[name] = actual
        contents[actual] = data

    # The offline copy holds every file the game needs to run; its version changes with any file.
    # The PNG icons are only for installing the page as an app, which happens online (the browser
    # keeps its own copy), so a first visit does not fetch them; nor the privacy statement's file.
    # The page itself is kept once, under its folder's address (sw.js answers index.html with it).
    offline = ["./"] + sorted(n for n in contents if n not in NOT_OFFLINE)
    index = open(os.path.join(args.stage, "index.html"), encoding="utf-8").read()
    index = substitute(index.replace("@data:icon.svg@", svg_address(contents["icon.svg"])), names)
    contents["index.html"] = index.encode("utf-8")
    digest = hashlib.sha256()
    for name in sorted(contents):
        digest.update(name.encode() + b"\0" + hashlib.sha256(contents[name]).digest())
    worker = open(os.path.join(args.stage, "sw.js.in"), encoding="utf-8").read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", ", ".join(f"'{f}'" for f in offline))
    contents["sw.js"] = substitute(worker, names).encode("utf-8")

    # Made in a fresh folder beside DIST and put in its place, so DIST is never half written.
    parent = os.path.dirname(os.path.abspath(args.dist))
    fresh = tempfile.mkdtemp(prefix=".dist-", dir=parent)
    try:
        for name, data in contents.items():
            path = os.path.join(fresh, name)
            with open(path, "wb") as out:
                out.write(data)
            os.chmod(path, 0o644)
            if name.endswith(COMPRESSED_SUFFIXES):
                compress(path, args.brotli)
    except BaseException:
        shutil.rmtree(fresh, ignore_errors=True)
        raise
    os.chmod(fresh, 0o755)
    old = None
    if os.path.exists(args.dist):
        old = args.dist + ".old"
        shutil.rmtree(old, ignore_errors=True)
        os.rename(args.dist, old)
    os.rename(fresh, args.dist)
    if old:
        shutil.rmtree(old)


if __name__ == "__main__":
    main()
