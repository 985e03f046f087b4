"""Lists every character the game can draw, from the sources its texts come from.

usage: drawn_characters.py OUT SOURCE...

What each kind of source gives:
- .json (the questions): every string value;
- .def (the text catalogue, TEXT(Name, "pattern") lines): every pattern, without its {slot}
  markers, with both forms of each {slot|one|other} choice;
- .cpp and .h: every string literal (the texts still written in the code, and the names and
  signs a screen puts together);
and, always, the digits and the minus sign, since counters are written at run time.
Control characters and the byte order mark are left out: nothing draws them.
OUT gets the characters, in code point order, as one line of UTF-8.
"""
import json
import re
import sys

ALWAYS = "0123456789-"

# A string literal's body, as a catalogue entry holds one or more of them.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r"\\(?:x([0-9A-Fa-f]{1,2})|u([0-9A-Fa-f]{4})|U([0-9A-Fa-f]{8})|([0-7]{1,3})|(.))")
SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a",
          "b": "\b", "f": "\f", "v": "\v"}
# A catalogue entry, and the slot markers inside a pattern.
CATALOGUE_ENTRY = re.compile(r'TEXT\(\s*\w+\s*,\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)\)')
SLOT = re.compile(r"\{[^{}|]*((?:\|[^{}|]*)*)\}")


def decode_literal(body):
    """The text of a literal's body: escapes resolved, \\x bytes taken together as UTF-8."""
    out = bytearray()
    at = 0
    for m in ESCAPE.finditer(body):
        out += body[at : m.start()].encode("utf-8")
        hex_byte, u4, u8, octal, other = m.groups()
        if hex_byte:
            out.append(int(hex_byte, 16))
        elif u4 or u8:
            out += chr(int(u4 or u8, 16)).encode("utf-8")
        elif octal:
            out.append(int(octal, 8) & 0xFF)
        else:
            out += SIMPLE.get(other, other).encode("utf-8")
        at = m.end()
    out += body[at:].encode("utf-8")
    return out.decode("utf-8")


# What C++ source is made of, as far as finding its string literals goes: comments, character
# literals and string literals (whose bodies are group 1), in the order they start.
CODE_TOKEN = re.compile(
    r"//[^\n]*"  # a line comment
    r"|/\*.*?\*/"  # a block comment
    r"|'(?:[^'\\\n]|\\.)*'"  # a character literal
    r'|(?:u8)?"((?:[^"\\\n]|\\.)*)"',  # a string literal
    re.S,
)


def from_code(text):
    return [decode_literal(m.group(1)) for m in CODE_TOKEN.finditer(text) if m.group(1) is not None]


def without_comments(text):
    return CODE_TOKEN.sub(lambda m: " " if m.group(0).startswith("/") else m.group(0), text)


def from_catalogue(text):
    patterns = []
    for entry in CATALOGUE_ENTRY.finditer(without_comments(text)):
        pattern = "".join(decode_literal(m.group(1)) for m in LITERAL.finditer(entry.group(1)))
        patterns.append(SLOT.sub(lambda m: m.group(1).replace("|", " "), pattern))
    return patterns


def from_json(text):
    found = []

    def walk(value):
        if isinstance(value, str):
            found.append(value)
        elif isinstance(value, list):
            for item in value:
                walk(item)
        elif isinstance(value, dict):
            for item in value.values():
                walk(item)

    walk(json.loads(text))
    return found


def characters(paths):
    chars = set(ALWAYS)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if path.endswith(".json"):
            texts = from_json(text)
        elif path.endswith(".def"):
            texts = from_catalogue(text)
        else:
            texts = from_code(text)
        for t in texts:
            chars.update(t)
    return {c for c in chars if ord(c) >= 0x20 and c != "\ufeff" and not 0x7F <= ord(c) < 0xA0}


def main(argv):
    if len(argv) < 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    found = characters(argv[1:])
    with open(argv[0], "w", encoding="utf-8") as f:
        f.write("".join(sorted(found)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
