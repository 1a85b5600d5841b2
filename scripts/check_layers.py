#!/usr/bin/env python3
"""Fails when a file under sdk/, plugin/, platform/ or host/ includes a header its
layer may not include. The allowed edges are in scripts/layers.txt."""

import os
import re
import sys

SCANNED_FOLDERS = ("sdk", "plugin", "platform", "host")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".def")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")


class RulesError(Exception):
    pass


class Rules:
    def __init__(self):
        self.layers = []
        self.allowed = {}  # layer -> set of layers or header paths
        self.exceptions = set()  # (file, header)
        self.libraries = []  # (prefix, set of layers)

    def layer_of(self, path):
        best = None
        for layer in self.layers:
            if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
                best = layer
        return best


def read_rules(path):
    rules = Rules()
    with open(path, encoding="utf-8") as text:
        lines = list(enumerate(text, 1))
    for number, line in lines:
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        kind, args = words[0], words[1:]
        where = f"{path}:{number}"
        if kind == "layer" and len(args) == 1:
            rules.layers.append(args[0].rstrip("/"))
        elif kind == "allow" and args:
            rules.allowed.setdefault(args[0], set()).update(args[1:])
        elif kind == "except" and len(args) == 2:
            rules.exceptions.add((args[0], args[1]))
        elif kind == "library" and len(args) >= 2:
            rules.libraries.append((args[0], set(args[1:])))
        else:
            raise RulesError(f"{where}: cannot read '{line.strip()}'")
    for source, targets in rules.allowed.items():
        for name in {source} | targets:
            if name.endswith(SOURCE_SUFFIXES):
                if rules.layer_of(name) is None:
                    raise RulesError(f"{path}: {name} is in no layer")
            elif name not in rules.layers:
                raise RulesError(f"{path}: {name} is not a layer")
    for _, layers in rules.libraries:
        for name in layers - set(rules.layers):
            raise RulesError(f"{path}: {name} is not a layer")
    return rules


def source_files(root):
    for folder in SCANNED_FOLDERS:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(directory, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def resolve(root, including_file, header):
    """Includes are written from the repository root; a bare name next to the
    including file is taken from its folder."""
    if header.split("/", 1)[0] in SCANNED_FOLDERS:
        return header
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), header))
    if os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    return None


def may_include(rules, file, source_layer, header):
    target_layer = rules.layer_of(header)
    if target_layer is None:
        return False
    allowed = rules.allowed.get(source_layer, set())
    return (target_layer == source_layer or target_layer in allowed
            or header in allowed or (file, header) in rules.exceptions)


def check(root, rules):
    """Returns the list of faults, each naming the file, the line and the edge."""
    faults = []
    used_exceptions = set()
    for file in source_files(root):
        source_layer = rules.layer_of(file)
        if source_layer is None:
            faults.append(f"{file}: in no layer of scripts/layers.txt")
            continue
        with open(os.path.join(root, file), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                quoted = QUOTED_INCLUDE.match(line)
                if quoted:
                    header = resolve(root, file, quoted.group(1))
                    if header is None:
                        faults.append(f"{file}:{number}: \"{quoted.group(1)}\" is in no layer")
                        continue
                    if (file, header) in rules.exceptions:
                        used_exceptions.add((file, header))
                    if not may_include(rules, file, source_layer, header):
                        target = rules.layer_of(header) or "no layer"
                        faults.append(f"{file}:{number}: {source_layer} may not include "
                                      f"{header} ({target})")
                    continue
                angled = ANGLED_INCLUDE.match(line)
                if angled:
                    for prefix, layers in rules.libraries:
                        if angled.group(1).startswith(prefix) and source_layer not in layers:
                            faults.append(f"{file}:{number}: {source_layer} may not include "
                                          f"<{angled.group(1)}> (only {', '.join(sorted(layers))})")
    for file, header in sorted(rules.exceptions - used_exceptions):
        faults.append(f"scripts/layers.txt: the exception {file} -> {header} "
                      f"no longer exists; take it out")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rules_path = argv[2] if len(argv) > 2 else os.path.join(root, "scripts", "layers.txt")
    try:
        rules = read_rules(rules_path)
    except (OSError, RulesError) as error:
        print(error, file=sys.stderr)
        return 2
    faults = check(root, rules)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
