#!/usr/bin/env python3
"""Fails when a source folder includes a header of a folder above it.

The layers, bottom first; a folder may include its own headers and those of
the layers below its own, never those of its own layer's other folders or of
a higher one. tests/ and bench/ stand above everything and are not checked.
"""
import pathlib
import re
import sys

LAYERS = [
    ["platform", "core"],
    ["power"],
    ["scheduler"],
    ["cpumon", "screenshot", "remote", "hotkeys"],
    ["config"],
    ["app"],
]

RANK = {folder: rank for rank, folder_list in enumerate(LAYERS) for folder in folder_list}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = []
    for folder, rank in RANK.items():
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                target = included.split("/")[0] if "/" in included else folder
                if included.startswith(".."):
                    target = None
                if target == folder:
                    continue
                if target in RANK and RANK[target] < rank:
                    continue
                where = path.relative_to(top)
                faults.append(f"{where}:{number}: {folder}/ includes \"{included}\"")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes reach a folder that is not below their own; layers, bottom first: "
              + " | ".join(", ".join(layer) for layer in LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
