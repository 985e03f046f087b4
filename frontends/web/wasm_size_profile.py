#!/usr/bin/env python3
"""Where the bytes of a game.wasm go: each section's size, the code by library and the largest functions.

usage: wasm_size_profile.py GAME.wasm [--top N]

GAME.wasm needs its name section: link it again with --profiling-funcs (the README's web section
shows how). The names are demangled with c++filt when it is on the PATH. Sizes are the bytes of
each function's body in the code section, before compression.
"""
import argparse
import collections
import shutil
import subprocess
import sys


def leb(data, pos):
    value = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, pos


def sections(data):
    if data[:4] != b"\0asm":
        sys.exit("wasm_size_profile.py: not a wasm file")
    pos = 8
    while pos < len(data):
        kind = data[pos]
        size, pos = leb(data, pos + 1)
        yield kind, data[pos:pos + size]
        pos += size


def imported_functions(body):
    count, pos = leb(body, 0)
    functions = 0
    for _ in range(count):
        for _ in range(2):  # module and field names
            length, pos = leb(body, pos)
            pos += length
        kind = body[pos]
        pos += 1
        if kind == 0:  # function: type index
            _, pos = leb(body, pos)
            functions += 1
        elif kind == 1:  # table: element type, limits
            pos += 1
            flags, pos = leb(body, pos)
            _, pos = leb(body, pos)
            if flags & 1:
                _, pos = leb(body, pos)
        elif kind == 2:  # memory: limits
            flags, pos = leb(body, pos)
            _, pos = leb(body, pos)
            if flags & 1:
                _, pos = leb(body, pos)
        elif kind == 3:  # global: type, mutability
            pos += 2
        elif kind == 4:  # tag: attribute, type index
            pos += 1
            _, pos = leb(body, pos)
    return functions


def function_names(body):
    names = {}
    pos = 0
    length, pos = leb(body, pos)
    if body[pos:pos + length] != b"name":
        return names
    pos += length
    while pos < len(body):
        kind = body[pos]
        size, pos = leb(body, pos + 1)
        end = pos + size
        if kind == 1:
            count, p = leb(body, pos)
            for _ in range(count):
                index, p = leb(body, p)
                length, p = leb(body, p)
                names[index] = body[p:p + length].decode("utf-8", "replace")
                p += length
        pos = end
    return names


def library(name):
    """A coarse owner for a demangled function name."""
    if name.startswith(("std::", "void std::", "bool std::")) or " std::" in name.split("(")[0]:
        if any(w in name for w in ("basic_ostream", "basic_istream", "basic_ios", "locale", "num_put",
                                   "num_get", "ctype", "codecvt", "basic_streambuf", "ios_base",
                                   "basic_stringbuf", "basic_filebuf", "moneypunct", "time_put")):
            return "libc++ streams/locale"
        return "libc++ other"
    if name.startswith(("__cxa", "__cxxabiv1", "__gxx", "_Unwind", "__dynamic_cast", "typeinfo")):
        return "c++abi/unwind"
    if "::" in name:
        head = name.split("(")[0]
        for word in head.replace("<", " ").split():
            if "::" in word:
                return word.split("::")[0].lstrip("*&") or "(global)"
        return "(c++ other)"
    if name in ("dlmalloc", "dlfree", "dlrealloc", "emmalloc_malloc") or "malloc" in name or "free" == name:
        return "malloc"
    return "libc/runtime (C names)"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wasm")
    parser.add_argument("--top", type=int, default=30)
    args = parser.parse_args()
    data = open(args.wasm, "rb").read()

    imports = 0
    sizes = []
    names = {}
    segments = []
    totals = collections.Counter()
    for kind, body in sections(data):
        totals[kind] += len(body)
        if kind == 2:
            imports = imported_functions(body)
        elif kind == 10:
            count, pos = leb(body, 0)
            for _ in range(count):
                size, pos = leb(body, pos)
                sizes.append(size)
                pos += size
        elif kind == 11:
            count, pos = leb(body, 0)
            segments.append(count)
        elif kind == 0:
            names.update(function_names(body))
    if not names:
        sys.exit("wasm_size_profile.py: no name section (link with --profiling-funcs)")

    raw = [names.get(imports + i, f"func{imports + i}") for i in range(len(sizes))]
    if shutil.which("c++filt"):
        out = subprocess.run(["c++filt"], input="\n".join(raw), capture_output=True, text=True, check=True)
        demangled = out.stdout.split("\n")[:len(raw)]
    else:
        demangled = raw
    section_names = {1: "type", 2: "import", 3: "function", 7: "export", 9: "elem", 10: "code",
                     11: "data", 0: "custom (names)"}
    print(f"{args.wasm}: {len(data)} bytes")
    for kind, size in sorted(totals.items(), key=lambda kv: -kv[1]):
        print(f"  section {section_names.get(kind, kind):15} {size:8}")
    by_library = collections.Counter()
    count = collections.Counter()
    for name, size in zip(demangled, sizes):
        by_library[library(name)] += size
        count[library(name)] += 1
    print(f"\ncode by library ({sum(sizes)} bytes in {len(sizes)} functions)")
    for owner, size in by_library.most_common():
        print(f"  {size:8} {count[owner]:5}  {owner}")
    print(f"\nthe {args.top} largest functions")
    for name, size in sorted(zip(demangled, sizes), key=lambda p: -p[1])[:args.top]:
        print(f"  {size:8}  {name[:150]}")


if __name__ == "__main__":
    main()
