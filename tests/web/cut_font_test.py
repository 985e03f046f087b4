"""Checks the font cutter of the web build on Debian's DejaVu Sans.

usage: cut_font_test.py CUT_FONT_DIR FONT.ttf
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, sys.argv[1])
import cut_font  # noqa: E402

FONT = sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def glyphs_of(data):
    tables = cut_font.read_tables(data)
    offsets, _ = cut_font.glyph_offsets(tables)
    mapping = cut_font.character_map(tables[b"cmap"])
    glyf = tables[b"glyf"]
    return tables, mapping, lambda g: glyf[offsets[g] : offsets[g + 1]]


with open(FONT, "rb") as f:
    original = f.read()
with tempfile.TemporaryDirectory() as work:
    text = os.path.join(work, "texts.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write("ñ★ \u4e2d\n")  # the last one is not in the font
    out = os.path.join(work, "cut.ttf")
    run = subprocess.run([sys.executable, os.path.join(sys.argv[1], "cut_font.py"), FONT, out, "U+0041-005A", text],
                         capture_output=True, text=True)
    check(run.returncode == 0, f"exit status {run.returncode}: {run.stderr}")
    check("U+4E2D" in run.stderr and run.stderr.count("\n") == 1, f"one line for the missing character: {run.stderr!r}")
    with open(out, "rb") as f:
        cut = f.read()

_, mapping, before = glyphs_of(original)
tables, cut_mapping, after = glyphs_of(cut)
check(cut_mapping == mapping, "the character map is kept whole")
for ch in "AQZñ★":
    g = mapping[ord(ch)]
    check(after(g) == before(g) and after(g), f"{ch!r} keeps its glyph")
    for part in cut_font.components(after(g)):
        check(after(part) == before(part) and after(part), f"{ch!r} keeps the parts it is built from")
for ch in "aπ€":
    check(after(mapping[ord(ch)]) == b"", f"{ch!r} is emptied")
check(len(cut) < len(original) / 3, f"the cut font is small: {len(cut)} of {len(original)} bytes")
check(b"GSUB" not in tables and b"GPOS" not in tables, "no glyph substitutions or positioning")
check(b"kern" in tables, "the kerning table is kept")
check(struct.unpack(">I", tables[b"post"][:4])[0] == 0x00030000, "no glyph names")
check(cut_font.checksum(cut) == 0xB1B0AFBA, "the font's checksum adds up")
count = struct.unpack(">H", cut[4:6])[0]
for i in range(count):
    tag, sum_, offset, length = struct.unpack(">4sIII", cut[12 + 16 * i : 28 + 16 * i])
    if tag != b"head":
        check(cut_font.checksum(cut[offset : offset + length]) == sum_, f"checksum of {tag!r}")

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
print(f"cut_font: {len(failures)} failures; {len(original)} -> {len(cut)} bytes")
sys.exit(1 if failures else 0)
