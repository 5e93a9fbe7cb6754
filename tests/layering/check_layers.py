#!/usr/bin/env python3
"""Checks that every #include "..." of the sources, and every library a tarn_library links, stays
on its floor or below.

Headers are included by bare file name; each is found by searching the tree. A folder may use
the folders of its own floor and the floors below it; the programs use none of each other.
Prints every include and link that reaches too high and exits with 1 when there is one.
Usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys

# Floors from the bottom up: a folder may include its own floor's folders and lower ones.
FLOORS = [
    ["platform"],
    ["communication/base", "generic-communication"],
    ["data"],
    ["communication", "controls"],
    ["windows", "monitor-sim", "resources"],
    ["taskprogram"],
    ["online", "calibration", "offline", "presentation", "steward"],
]
# Folders whose files use no other folder of their floor.
SEPARATE = {"online", "calibration", "offline", "presentation", "steward"}
# Not checked: tests, benchmarks and fuzz targets may use every floor.
UNCHECKED = ("tests", "bench", "fuzz", "cmake", "scripts")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The most specific folder of the floor table that holds path (relative, with '/')."""
    best = None
    for floor, folders in enumerate(FLOORS):
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best[1])):
                best = (floor, folder)
    return best


def source_files(root):
    for directory, subdirs, files in os.walk(root):
        relative = os.path.relpath(directory, root).replace(os.sep, "/")
        subdirs[:] = [d for d in subdirs if not d.startswith((".", "build"))]
        if relative != "." and relative.split("/")[0] in UNCHECKED:
            continue
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield (name if relative == "." else relative + "/" + name)


def reaches_too_high(own, other):
    """Whether a file of the folder own may not use one of the folder other (both from folder_of)."""
    if other is None or other[1] == own[1]:
        return False
    return other[0] > own[0] or (other[0] == own[0] and (own[1] in SEPARATE or other[1] in SEPARATE))


LIBRARY = re.compile(r"tarn_library\(\s*([\w-]+)((?:\s+[\w:$.{}-]+)*)\s*\)")


def library_faults(root):
    """The tarn_library calls of the tree whose DEPS link a library of a higher floor."""
    libraries = {}
    for directory, subdirs, files in os.walk(root):
        relative = os.path.relpath(directory, root).replace(os.sep, "/")
        subdirs[:] = [d for d in subdirs if not d.startswith((".", "build"))]
        if relative == "." or relative.split("/")[0] in UNCHECKED or "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(directory, "CMakeLists.txt"), encoding="utf-8") as lists:
            text = re.sub(r"#.*", "", lists.read())
        for name, arguments in LIBRARY.findall(text):
            words = arguments.split()
            deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
            libraries[name] = (relative, deps)
    faults = []
    for name, (folder, deps) in libraries.items():
        own = folder_of(folder + "/CMakeLists.txt")
        for dep in deps:
            if dep in libraries and own is not None:
                other = folder_of(libraries[dep][0] + "/CMakeLists.txt")
                if reaches_too_high(own, other):
                    faults.append(f"{folder}/CMakeLists.txt: {name} links {dep} of {libraries[dep][0]} "
                                  f"({other[1]} is not below {own[1]})")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    files = list(source_files(root))
    by_name = {}
    for path in files:
        by_name.setdefault(os.path.basename(path), []).append(path)

    faults = []
    for path in files:
        own = folder_of(path)
        if own is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for included in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), included)).replace(os.sep, "/")
            targets = [beside] if beside in files else by_name.get(os.path.basename(included), [])
            for target in targets:
                other = folder_of(target)
                if reaches_too_high(own, other):
                    faults.append(f'{path}: #include "{included}" reaches {target} ({other[1]} is not '
                                  f'below {own[1]})')
    faults += library_faults(root)
    for fault in faults:
        print(fault)
    print(f"{len(files)} source files and the libraries checked, {len(faults)} reach too high")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
