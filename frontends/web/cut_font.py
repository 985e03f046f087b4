"""Cuts a TrueType font down to the characters the game can draw (fontTools, Debian's python3-fonttools).

usage: cut_font.py IN.ttf OUT.ttf TEXT_FILE...

Every character of the text files is kept (drawn_characters.py writes the game's); the glyphs of
all others go, and the glyphs are numbered anew, so the character map, the advance widths and
the kerning pairs hold only what is kept. What the page does not use goes too: the glyph
substitutions and positioning (the browser then kerns with the font's kerning table, as the
desktop's font library does), the mathematical layout, the glyph names and the hinting
instructions (the browser's rasteriser does not run them; the browser-against-desktop golden
comparison shows the drawing unchanged). The names stay, with the copyright and licence.
Characters of the texts that the font does not have are listed on standard error.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

DROPPED = ["GSUB", "GPOS", "GDEF", "MATH", "FFTM"]


def options():
    o = subset.Options()
    o.drop_tables += DROPPED
    o.layout_features = []
    o.legacy_kern = True  # keep the kerning table, which the browser uses without GPOS
    o.hinting = False
    o.glyph_names = False
    o.notdef_outline = True
    o.name_IDs = ["*"]
    o.name_languages = ["*"]
    o.recalc_timestamp = False  # the same input gives the same bytes
    return o


def wanted_characters(paths):
    used = set()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            used.update(ord(ch) for ch in f.read() if ord(ch) >= 0x20)
    return used


def cut(source, target, wanted):
    """Writes the cut font and returns the wanted characters the font does not have."""
    font = TTFont(source, recalcTimestamp=False)
    mapping = font.getBestCmap()
    subsetter = subset.Subsetter(options())
    subsetter.populate(unicodes=sorted(wanted))
    subsetter.subset(font)
    font.save(target)
    return {c for c in wanted if c not in mapping}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source, target, texts = argv[0], argv[1], argv[2:]
    for code in sorted(cut(source, target, wanted_characters(texts))):
        print(f"{source}: no glyph for U+{code:04X} '{chr(code)}', used in the texts", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
