#!/usr/bin/env python3
"""Checks the includes and the CMake links of the sources against README's folder table.

Each folder of the table includes only itself and the folders listed before it. Inside
frontends/, a frontend includes its own folder, shared/ and the files at the top of
frontends/ (the app shell); the README's frontends table lists what else one may include.
With --targets, each library target (a file of "name|source dir|linked targets" lines) links
only targets of its own folder or of folders listed before it.

Usage: check_layering.py ROOT [--targets FILE] [--skip DIR]...
Prints every crossing with its file and line; exit status 1 when there is one.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROW = re.compile(r'^\|\s*`([^`]+)`\s*\|(.*)\|\s*$')


def read_tables(readme):
    """The folder table's folders in order, and the frontends table's extra includes."""
    folders, extra = [], {}
    section = None
    for line in open(readme, encoding='utf-8'):
        if line.startswith('#'):
            section = line.strip('# \n').lower()
            continue
        row = ROW.match(line.strip())
        if not row:
            continue
        if section == 'folders':
            folders.append(row.group(1).rstrip('/') + '/')
        elif section == 'inside frontends':
            extra[row.group(1)] = re.findall(r'`([^`]+/)`', row.group(2))
    if not folders:
        sys.exit(f'{readme}: no folder table under a "## Folders" heading')
    return folders, extra


def folder_of(path, folders):
    """The longest folder of the table that holds path, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def frontend_part(path):
    """'frontends/sdl/' for a file of a frontend's folder, the file's own path at the top."""
    rest = path[len('frontends/'):]
    return 'frontends/' + rest.split('/')[0] + ('/' if '/' in rest else '')


def include_allowed(source, included, folders, extra):
    own, target = folder_of(source, folders), folder_of(included, folders)
    if own is None or target is None:
        return True  # not a folder of the table (system or third-party headers)
    if folders.index(target) < folders.index(own):
        return True
    if target != own:
        return False
    if own != 'frontends/':
        return True
    part, wanted = frontend_part(source), frontend_part(included)
    if wanted == part or wanted == 'frontends/shared/' or not wanted.endswith('/'):
        return True
    return wanted in extra.get(part, [])


def check_includes(root, folders, extra, skip):
    crossings = []
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root).replace(os.sep, '/')
        rel_top = '' if rel_top == '.' else rel_top + '/'
        dirs[:] = [d for d in dirs if not d.startswith('.') and d != 'build' and d != 'node_modules'
                   and (rel_top + d + '/') not in skip]
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            source = rel_top + name
            with open(os.path.join(top, name), encoding='utf-8', errors='replace') as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match and not include_allowed(source, match.group(1), folders, extra):
                        crossings.append(f'{source}:{number}: includes "{match.group(1)}", '
                                         f'which the folder table does not allow')
    return crossings


def check_targets(root, targets_file, folders, extra):
    targets = {}
    for line in open(targets_file, encoding='utf-8'):
        name, source_dir, links = line.rstrip('\n').split('|')
        rel = os.path.relpath(source_dir, root).replace(os.sep, '/') + '/'
        targets[name] = (rel, [l for l in links.split(';') if l])
    crossings = []
    for name, (folder, links) in sorted(targets.items()):
        for link in links:
            # A target stands for its folder's CMakeLists.txt, so the include rule applies.
            if link in targets and not include_allowed(folder + 'CMakeLists.txt',
                                                       targets[link][0] + 'CMakeLists.txt', folders, extra):
                crossings.append(f'target {name} ({folder}) links {link} ({targets[link][0]}), '
                                 f'which the folder table does not allow')
    return crossings


def main(argv):
    root, targets_file, skip = None, None, set()
    args = iter(argv)
    for arg in args:
        if arg == '--targets':
            targets_file = next(args)
        elif arg == '--skip':
            skip.add(next(args).rstrip('/') + '/')
        else:
            root = arg
    if root is None:
        sys.exit(__doc__)
    folders, extra = read_tables(os.path.join(root, 'README.md'))
    crossings = check_includes(root, folders, extra, skip)
    if targets_file:
        crossings += check_targets(root, targets_file, folders, extra)
    for crossing in sorted(crossings):
        print(crossing)
    print(f'{len(crossings)} crossing(s) of the folder table ({len(folders)} folders)')
    return 1 if crossings else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
