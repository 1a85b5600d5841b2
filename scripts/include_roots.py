#!/usr/bin/env python3
"""Builds one include root per layer of scripts/layers.txt: a tree of
symbolic links, spelled with repository paths, that holds only what the
layer may include. The layer's own folder and every layer it may include
are linked whole; a single allowed header, an exception and whatever those
headers include in turn are linked file by file. A file compiled against
its layer's root cannot include anything else.

usage: include_roots.py REPOSITORY OUTPUT
OUTPUT/<layer with '/' as '_'> is the root of each layer. Runs on every
build; a root that is already right is not touched."""

import os
import sys

import check_layers

HEADER_SUFFIXES = (".h", ".hpp", ".def")


def root_name(layer):
    return layer.replace("/", "_")


def quoted_includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for line in text:
            match = check_layers.QUOTED_INCLUDE.match(line)
            if match:
                header = check_layers.resolve(root, path, match.group(1))
                if header is not None and os.path.isfile(os.path.join(root, header)):
                    yield header


def files_under(files, folder):
    return [path for path in files if path.startswith(folder + "/")]


def covered(path, folders):
    return any(path.startswith(folder + "/") for folder in folders)


def wanted_links(root, rules, files, layer):
    """Repository path -> link, for the folders and files of one root."""
    allowed = rules.allowed.get(layer, set())
    folders = {layer} | {name for name in allowed if name in rules.layers}
    # A folder inside another linked folder comes with it.
    folders = {folder for folder in folders if not covered(folder, folders - {folder})}
    singles = {name for name in allowed if name not in rules.layers}
    singles |= {header for file, header in rules.exceptions if rules.layer_of(file) == layer}
    singles = {path for path in singles if os.path.isfile(os.path.join(root, path))}

    # What the linked headers include, followed to the end: a header the
    # layer may include needs what it includes in turn.
    pending = [path for path in files if rules.layer_of(path) == layer] + sorted(singles)
    for folder in folders - {layer}:
        pending += [path for path in files_under(files, folder) if path.endswith(HEADER_SUFFIXES)]
    seen = set()
    while pending:
        path = pending.pop()
        if path in seen:
            continue
        seen.add(path)
        if not covered(path, folders):
            singles.add(path)
        headers = quoted_includes(root, path)
        if rules.layer_of(path) == layer:
            # The layer's own includes bring only what it may include.
            headers = [header for header in headers if check_layers.may_include(rules, path, layer, header)]
        pending.extend(headers)

    links = {folder: os.path.join(root, folder) for folder in folders}
    links.update({path: os.path.join(root, path) for path in singles if not covered(path, folders)})
    return links


def existing_links(tree):
    found = {}
    for directory, subfolders, names in os.walk(tree):
        for name in subfolders + names:
            full = os.path.join(directory, name)
            if os.path.islink(full):
                found[os.path.relpath(full, tree)] = os.readlink(full)
    return found


def update_tree(tree, links):
    for path, target in existing_links(tree).items():
        if links.get(path) != target:
            os.unlink(os.path.join(tree, path))
    # Folders left empty by a link that went: one may become a link itself.
    for directory, _, _ in os.walk(tree, topdown=False):
        if directory != tree and not os.listdir(directory):
            os.rmdir(directory)
    for path, target in sorted(links.items()):
        full = os.path.join(tree, path)
        if os.path.islink(full):
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        os.symlink(target, full)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, output = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    try:
        rules = check_layers.read_rules(os.path.join(root, "scripts", "layers.txt"))
    except (OSError, check_layers.RulesError) as error:
        print(error, file=sys.stderr)
        return 2
    files = list(check_layers.source_files(root))
    for layer in rules.layers:
        tree = os.path.join(output, root_name(layer))
        os.makedirs(tree, exist_ok=True)
        update_tree(tree, wanted_links(root, rules, files, layer))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
