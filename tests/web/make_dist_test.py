"""Checks make_dist.py, which makes the served folder of the web build.

usage: make_dist_test.py MAKE_DIST.py
"""
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

MAKE_DIST = sys.argv[1]
BROTLI = shutil.which("brotli") or ""
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def stage_in(folder, index_text):
    files = {
        "game.js": b"console.log('game');" * 50,
        "game.wasm": b"\0asm" + bytes(4000),
        "DejaVuSans.woff2": b"wOF2 regular",
        "DejaVuSans-Bold.woff2": b"wOF2 bold",
        "manifest.webmanifest": b'{"name": "Estrellas"}',
        "icon.svg": b"<svg/>",
        "icon-192.png": b"png 192",
        "icon-512.png": b"png 512",
        "privacidad.txt": "Privacidad\n".encode(),
        "index.html": index_text.encode(),
        "sw.js.in": b"const VERSION = '@VERSION@';\nconst FILES = [@FILES@];\n",
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def run(stage, dist, brotli):
    return subprocess.run([sys.executable, MAKE_DIST, stage, dist, "--brotli=" + brotli],
                          capture_output=True, text=True)


with tempfile.TemporaryDirectory() as tmp:
    stage = os.path.join(tmp, "page")
    dist = os.path.join(tmp, "dist")
    os.mkdir(stage)
    stage_in(stage, '<script src="@game.js@"></script><link href="@game.wasm@">' + "x" * 500)
    os.mkdir(dist)
    with open(os.path.join(dist, "game.000000000000.js"), "w") as f:
        f.write("an earlier build")

    for brotli in ["", BROTLI] if BROTLI else [""]:
        result = run(stage, dist, brotli)
        check(result.returncode == 0, f"make_dist failed: {result.stderr}")
        names = sorted(os.listdir(dist))
        js = [n for n in names if re.fullmatch(r"game\.[0-9a-f]{12}\.js", n)]
        wasm = [n for n in names if re.fullmatch(r"game\.[0-9a-f]{12}\.wasm", n)]
        check(len(js) == 1 and len(wasm) == 1, f"one hashed game.js and game.wasm: {names}")
        check("game.000000000000.js" not in names, "the earlier build's files are gone")
        index = open(os.path.join(dist, "index.html")).read()
        check(js and f'src="{js[0]}"' in index and wasm and f'href="{wasm[0]}"' in index, "index.html names them")
        worker = open(os.path.join(dist, "sw.js")).read()
        files = next((line for line in worker.splitlines() if line.startswith("const FILES")), "")
        check(wasm and f"'{wasm[0]}'" in files and "'./'" in files and "index.html" not in files,
              "the offline list has the page once and the hashed files")
        check("icon-512.png" not in worker and "icon-192.png" not in worker and "'icon.svg'" in worker,
              "the install-only icons stay out of the offline list")
        check("privacidad.txt" in names and "privacidad.txt" not in worker,
              "the privacy statement is served, outside the offline list")
        check(re.search(r"VERSION = '[0-9a-f]{16}'", worker) is not None, "a version")
        for name in ["index.html", "sw.js"] + js + wasm:
            packed = os.path.join(dist, name + ".gz")
            check(os.path.isfile(packed) and gzip.decompress(open(packed, "rb").read())
                  == open(os.path.join(dist, name), "rb").read(), f"{name}.gz is the file")
            check(os.path.isfile(os.path.join(dist, name + ".br")) == bool(brotli), f"{name}.br only with brotli")
        check(not any(n.endswith("woff2.gz") or n.endswith("png.gz") for n in names), "no copies of packed files")
        check(not os.path.exists(os.path.join(dist, "icon.svg.gz")) or os.path.getsize(
            os.path.join(dist, "icon.svg.gz")) < os.path.getsize(os.path.join(dist, "icon.svg")),
              "a copy is written only when smaller")

    # The version follows the contents.
    before = open(os.path.join(dist, "sw.js")).read()
    with open(os.path.join(stage, "icon-512.png"), "wb") as f:
        f.write(b"another icon")
    run(stage, dist, "")
    check(open(os.path.join(dist, "sw.js")).read() != before, "a changed file changes the version")

    # A name index.html asks for that the build does not make is an error, and DIST stays as it was.
    kept = sorted(os.listdir(dist))
    stage_in(stage, '<script src="@gmae.js@"></script>')
    result = run(stage, dist, "")
    check(result.returncode != 0 and "@gmae.js@" in result.stderr, f"unknown name refused: {result.stderr}")
    check(sorted(os.listdir(dist)) == kept, "the served folder untouched")
    check(not [n for n in os.listdir(tmp) if n.startswith(".dist-")], "no half-made folder left")

for f in failures:
    print("FAIL:", f)
print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
