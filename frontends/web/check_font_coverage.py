"""Fails the web build when the game writes a character that the cut-down fonts lack.

usage: check_font_coverage.py FONT [FONT ...] -- TEXT_FILE [TEXT_FILE ...]

Every character of the text files (the questions and the layout's sources) must be in every
font; the ones that are not are listed, with the file they come from.
"""
import sys

from fontTools.ttLib import TTFont


def main(argv):
    if "--" not in argv:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    split = argv.index("--")
    fonts, texts = argv[:split], argv[split + 1:]
    wanted = {}
    for path in texts:
        with open(path, encoding="utf-8") as f:
            for ch in f.read():
                if ord(ch) >= 0x20:
                    wanted.setdefault(ch, path)
    status = 0
    for font in fonts:
        have = TTFont(font).getBestCmap()
        missing = sorted(ch for ch in wanted if ord(ch) not in have)
        for ch in missing:
            print(f"{font}: no glyph for U+{ord(ch):04X} '{ch}' (used in {wanted[ch]})", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
