"""Cuts a TrueType font down to the characters a page needs, with the standard library only.

usage: cut_font.py IN.ttf OUT.ttf RANGES [TEXT_FILE ...]

RANGES is a comma-separated list of code points and ranges in the form U+0020-007E,U+20AC.
Every character of the text files is kept as well. The glyphs of other characters are emptied
(glyph numbers stay as they are, so the metrics, kerning and other tables that refer to glyphs
by number stay valid), the glyph names are dropped and so are the glyph substitutions, which
nothing on the page uses and which could lead to an emptied glyph, and the glyph positioning
and mathematical layout tables: the browser then kerns with the font's kerning table, as the
desktop's font library does, and the page is smaller. Characters the text files
use that the font does not have are listed on standard error.
"""
import struct
import sys

# Substitutions, positioning (with the glyph classes it uses) and mathematical layout.
DROPPED = (b"GSUB", b"GPOS", b"GDEF", b"MATH")


def read_tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i : 28 + 16 * i])
        tables[tag] = data[offset : offset + length]
    return tables


def character_map(cmap):
    """code point -> glyph number, from the Unicode subtable of format 12, else of format 4."""
    count = struct.unpack(">H", cmap[2:4])[0]
    subtables = {}
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i : 12 + 8 * i])
        subtables[(platform, encoding, struct.unpack(">H", cmap[offset : offset + 2])[0])] = offset
    mapping = {}
    for key in ((3, 10, 12), (0, 4, 12)):
        if key in subtables:
            offset = subtables[key]
            groups = struct.unpack(">I", cmap[offset + 12 : offset + 16])[0]
            for g in range(groups):
                start, end, glyph = struct.unpack(">III", cmap[offset + 16 + 12 * g : offset + 28 + 12 * g])
                for code in range(start, end + 1):
                    mapping[code] = glyph + code - start
            return mapping
    for key in ((3, 1, 4), (0, 3, 4)):
        if key in subtables:
            offset = subtables[key]
            segments = struct.unpack(">H", cmap[offset + 6 : offset + 8])[0] // 2
            ends = struct.unpack(f">{segments}H", cmap[offset + 14 : offset + 14 + 2 * segments])
            base = offset + 16 + 2 * segments
            starts = struct.unpack(f">{segments}H", cmap[base : base + 2 * segments])
            deltas = struct.unpack(f">{segments}h", cmap[base + 2 * segments : base + 4 * segments])
            range_base = base + 4 * segments
            range_offsets = struct.unpack(f">{segments}H", cmap[range_base : range_base + 2 * segments])
            for s in range(segments):
                for code in range(starts[s], ends[s] + 1):
                    if code == 0xFFFF:
                        continue
                    if range_offsets[s] == 0:
                        glyph = (code + deltas[s]) & 0xFFFF
                    else:
                        at = range_base + 2 * s + range_offsets[s] + 2 * (code - starts[s])
                        glyph = struct.unpack(">H", cmap[at : at + 2])[0]
                        glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                    if glyph:
                        mapping[code] = glyph
            return mapping
    raise ValueError("the font has no Unicode character map")


def glyph_offsets(tables):
    glyphs = struct.unpack(">H", tables[b"maxp"][4:6])[0]
    long_offsets = struct.unpack(">h", tables[b"head"][50:52])[0] == 1
    loca = tables[b"loca"]
    if long_offsets:
        return list(struct.unpack(f">{glyphs + 1}I", loca[: 4 * (glyphs + 1)])), True
    return [2 * o for o in struct.unpack(f">{glyphs + 1}H", loca[: 2 * (glyphs + 1)])], False


def components(glyph):
    """The glyph numbers a composite glyph is built from (none for a simple glyph)."""
    if len(glyph) < 10 or struct.unpack(">h", glyph[:2])[0] >= 0:
        return []
    found, at = [], 10
    while at + 4 <= len(glyph):
        flags, index = struct.unpack(">HH", glyph[at : at + 4])
        found.append(index)
        at += 4 + (4 if flags & 0x0001 else 2)  # the two arguments: words or bytes
        if flags & 0x0008:  # one scale
            at += 2
        elif flags & 0x0040:  # x and y scales
            at += 4
        elif flags & 0x0080:  # a two by two matrix
            at += 8
        if not flags & 0x0020:  # no more components
            break
    return found


def checksum(data):
    padded = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(padded) // 4}I", padded)) & 0xFFFFFFFF


def write_font(tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", 0x00010000, count, 16 * power, power.bit_length() - 1, 16 * (count - power))
    directory, body = b"", b""
    offset = 12 + 16 * count
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    # The font's own checksum goes into head, which was written with zero in its place.
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[: tags.index(b"head")])
    adjustment = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[head_at + 8 : head_at + 12] = struct.pack(">I", adjustment)
    return bytes(font)


def parse_ranges(text):
    codes = set()
    for part in filter(None, text.split(",")):
        first, _, last = part.strip().upper().removeprefix("U+").partition("-")
        codes.update(range(int(first, 16), int(last or first, 16) + 1))
    return codes


def cut(data, wanted):
    tables = read_tables(data)
    mapping = character_map(tables[b"cmap"])
    offsets, long_offsets = glyph_offsets(tables)
    glyf = tables[b"glyf"]
    keep = {0} | {mapping[c] for c in wanted if c in mapping}
    pending = list(keep)
    while pending:
        g = pending.pop()
        for part in components(glyf[offsets[g] : offsets[g + 1]]):
            if part not in keep and part + 1 < len(offsets):
                keep.add(part)
                pending.append(part)

    new_glyf, new_offsets = bytearray(), []
    for g in range(len(offsets) - 1):
        new_offsets.append(len(new_glyf))
        if g in keep:
            new_glyf += glyf[offsets[g] : offsets[g + 1]]
    new_offsets.append(len(new_glyf))
    tables[b"glyf"] = bytes(new_glyf)
    if long_offsets:
        tables[b"loca"] = struct.pack(f">{len(new_offsets)}I", *new_offsets)
    else:
        tables[b"loca"] = struct.pack(f">{len(new_offsets)}H", *(o // 2 for o in new_offsets))
    tables[b"post"] = struct.pack(">I", 0x00030000) + tables[b"post"][4:32]  # no glyph names
    for tag in DROPPED:
        tables.pop(tag, None)
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)
    return write_font(tables), {c for c in wanted if c not in mapping}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source, target, ranges, texts = argv[0], argv[1], argv[2], argv[3:]
    wanted = parse_ranges(ranges)
    used = set()
    for path in texts:
        with open(path, encoding="utf-8") as f:
            used.update(ord(ch) for ch in f.read() if ord(ch) >= 0x20)
    with open(source, "rb") as f:
        font, missing = cut(f.read(), wanted | used)
    for code in sorted(missing & used):
        print(f"{source}: no glyph for U+{code:04X} '{chr(code)}', used in the texts", file=sys.stderr)
    with open(target, "wb") as f:
        f.write(font)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
