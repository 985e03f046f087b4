#!/usr/bin/env python3
"""The web page's own strings, from the text catalogue (texts.def), at build time.

page_texts.py js TEXTS.def OUT.js PREFIX...
    writes Module.estrellasTexts = {Name: "text", ...} with the texts whose names start with
    one of the prefixes (the page's scripts read them from there).
page_texts.py fill TEXTS.def IN.html OUT.html
    replaces @text:Name@ with the text escaped for HTML (element text or an attribute) and
    @js:Name@ with it as a JavaScript string literal (inside a <script> element).
page_texts.py doc TEXTS.def OUT.txt TITLE NAME...
    writes a plain-text document: the text TITLE as its heading, then each text NAME, its
    paragraphs (split by blank lines) wrapped at 72 columns (the privacy statement the install
    and the web build carry).
A name the catalogue does not have, or a text with slots, stops the build.
"""
import html
import json
import re
import sys
import textwrap

ENTRY = re.compile(r'^\s*TEXT\(\s*(\w+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*\)', re.M)


def read(path):
    texts = {}
    for name, literal in ENTRY.findall(open(path, encoding='utf-8').read()):
        # C escapes (\u00A0, \n, \") back to characters, leaving other characters as they are.
        texts[name] = literal.encode('latin-1', 'backslashreplace').decode('unicode_escape')
    if not texts:
        sys.exit(f'{path}: no TEXT entries')
    return texts


def plain(texts, name, where):
    if name not in texts:
        sys.exit(f'{where}: the catalogue has no text {name}')
    if '{' in texts[name]:
        sys.exit(f'{where}: text {name} has slots; the page takes only texts without them')
    return texts[name]


def main(argv):
    if len(argv) >= 4 and argv[0] == 'js':
        texts = read(argv[1])
        chosen = {n: plain(texts, n, argv[1]) for n in texts if any(n.startswith(p) for p in argv[3:])}
        with open(argv[2], 'w', encoding='utf-8') as out:
            out.write('// Generated from text/texts.def by text/page_texts.py: the page\'s own strings.\n')
            out.write('Module.estrellasTexts = ' + json.dumps(chosen, ensure_ascii=False, indent=1) + ';\n')
        return 0
    if len(argv) == 4 and argv[0] == 'fill':
        texts = read(argv[1])
        page = open(argv[2], encoding='utf-8').read()
        page = re.sub(r'@text:(\w+)@', lambda m: html.escape(plain(texts, m.group(1), argv[2]), quote=True), page)
        page = re.sub(r'@js:(\w+)@',
                      lambda m: json.dumps(plain(texts, m.group(1), argv[2]), ensure_ascii=False).replace('</', '<\\/'),
                      page)
        with open(argv[3], 'w', encoding='utf-8') as out:
            out.write(page)
        return 0
    if len(argv) >= 5 and argv[0] == 'doc':
        texts = read(argv[1])
        title = plain(texts, argv[3], argv[1])
        blocks = [title, '=' * len(title)]
        for name in argv[4:]:
            for paragraph in plain(texts, name, argv[1]).split('\n\n'):
                blocks.append('')
                blocks.append(textwrap.fill(paragraph, width=72, break_on_hyphens=False))
        with open(argv[2], 'w', encoding='utf-8') as out:
            out.write('\n'.join(blocks) + '\n')
        return 0
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
