"""Checks the font cutter of the web build on Debian's DejaVu Sans, and the list of characters it
is given.

usage: cut_font_test.py CUT_FONT_DIR FONT.ttf
"""
import os
import subprocess
import sys
import tempfile

FONT = sys.argv[2]
# A test that cannot run fails, saying what is missing.
if not os.path.isfile(FONT):
    sys.exit(f"FAILED: {FONT} is missing: install the Debian package fonts-dejavu-core")
try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit(f"FAILED: fontTools is missing for {sys.executable}: install the Debian package python3-fonttools")

sys.path.insert(0, sys.argv[1])
import drawn_characters  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def outline(font, ch):
    """The points and contour ends of a character's glyph, with the parts of a composite placed."""
    glyph = font["glyf"][font.getBestCmap()[ord(ch)]]
    coordinates, ends, _ = glyph.getCoordinates(font["glyf"])
    return list(coordinates), list(ends)


def kerning(font):
    cmap = font.getBestCmap()
    names = {name: chr(code) for code, name in cmap.items()}
    table = font["kern"].kernTables[0].kernTable
    return {(names[a], names[b]): v for (a, b), v in table.items() if a in names and b in names}


KEPT = "AVTaoyñ★ Éé«»0"
with tempfile.TemporaryDirectory() as work:
    text = os.path.join(work, "characters.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write(KEPT + "\u4e2d\n")  # the last one is not in the font
    out = os.path.join(work, "cut.ttf")
    run = subprocess.run([sys.executable, os.path.join(sys.argv[1], "cut_font.py"), FONT, out, text],
                         capture_output=True, text=True)
    check(run.returncode == 0, f"exit status {run.returncode}: {run.stderr}")
    check("U+4E2D" in run.stderr and run.stderr.count("\n") == 1, f"one line for the missing character: {run.stderr!r}")
    original, cut = TTFont(FONT), TTFont(out)
    size_before, size_after = os.path.getsize(FONT), os.path.getsize(out)
    # The same input gives the same bytes (the build's hashed names depend on it).
    again = os.path.join(work, "again.ttf")
    subprocess.run([sys.executable, os.path.join(sys.argv[1], "cut_font.py"), FONT, again, text], check=True,
                   capture_output=True)
    check(open(out, "rb").read() == open(again, "rb").read(), "two cuts of the same font are the same bytes")

cut_map = cut.getBestCmap()
check(set(cut_map) == {ord(c) for c in KEPT}, f"the character map holds exactly the kept characters: {sorted(cut_map)}")
for ch in KEPT:
    check(outline(cut, ch) == outline(original, ch), f"{ch!r} keeps its outline")
    check(cut["hmtx"][cut_map[ord(ch)]][0] == original["hmtx"][original.getBestCmap()[ord(ch)]][0],
          f"{ch!r} keeps its advance width")
before, after = kerning(original), kerning(cut)
kept_pairs = {pair: v for pair, v in before.items() if pair[0] in KEPT and pair[1] in KEPT}
check(kept_pairs and after == kept_pairs, f"the kerning pairs of the kept characters are kept as they were: {after}")
check(len(cut.getGlyphOrder()) < 40, f"only the kept glyphs and their parts remain: {len(cut.getGlyphOrder())}")
check(size_after < size_before / 20, f"the cut font is small: {size_after} of {size_before} bytes")
for tag in ("GSUB", "GPOS", "GDEF", "MATH", "fpgm", "prep"):
    check(tag not in cut, f"no {tag} table")
check(cut["post"].formatType == 3.0, "no glyph names")
check("Bitstream" in str(cut["name"].getDebugName(0)), "the copyright notice is kept")
check(cut["name"].getDebugName(13), "the licence is kept")

# The characters the game draws, from each kind of source.
with tempfile.TemporaryDirectory() as work:
    sources = {
        "preguntas.json": '[{"pregunta": "¿Qué año?", "opciones": ["Año «1»", "Ñu"]}]',
        "texts.def": '// One TEXT(Name, "pattern") a line: {slot}, {slot|one|other}.\n'
                     'TEXT(Stars, "Tienes {stars} {stars|estrella|estrellas} ★")\nTEXT(Two, "a" "\\u00A0b")\n',
        "screen.cpp": 'label(box, "Nombre", "Volver \\u203A", kSize);  // a comment: "ü" is not drawn\n'
                      '/* nor "{x|y}" */'
                      'const char* s = "caf\\xC3\\xA9"; char c = \'"\';',
    }
    for name, body in sources.items():
        with open(os.path.join(work, name), "w", encoding="utf-8") as f:
            f.write(body)
    found = drawn_characters.characters([os.path.join(work, n) for n in sources])
    expected = set("¿Qué año?" + "Año «1»" + "Ñu" + "Tienes estrella estrellas ★" + "a\u00a0b" + "Nombre" +
                   "Volver \u203a" + "café" + "0123456789-")
    check(found == expected, f"characters from the sources: extra {sorted(found - expected)}, "
                             f"missing {sorted(expected - found)}")
    check("{" not in found and "|" not in found, "the catalogue's slot markers are not drawn")
    check("ü" not in found and "p" not in found, "comments and names of members are not texts")

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
print(f"cut_font: {len(failures)} failures; {size_before} -> {size_after} bytes")
sys.exit(1 if failures else 0)
