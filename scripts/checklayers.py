#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails when a source folder includes a header of a folder above it, or
when code outside platform/linux/ reaches the operating system itself.

The layers, bottom first; a folder may include its own headers and those of
the layers below its own, never those of its own layer's other folders or of
a higher one. A folder inside another (remote/http/) is a room of its own:
its files belong to it, not to the folder around it. tests/ and bench/ stand
above everything and are not checked.

Operating-system headers (sd-bus, xcb, POSIX) are included only in
platform/linux/ and its folders (dbus/, wayland/, x11/, posix/, xdg/), and no
header elsewhere names one of their types: the code above builds against the
platform/ interfaces alone.

The top-level CMakeLists.txt builds the same top-level source folders, each
after those of the layers below it, so that its list reads as the layers do.
"""
import pathlib
import re
import sys

LAYERS = [
    ["platform", "core"],
    ["ui"],
    ["power"],
    ["manual"],
    ["scheduler"],
    ["control"],
    ["remote/http"],
    ["cpumon", "screenshot", "remote", "hotkeys", "mqtt"],
    ["config"],
    ["app"],
]

RANK = {folder: rank for rank, folder_list in enumerate(LAYERS) for folder in folder_list}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(
    r'^\s*#\s*include\s*<(systemd/|xcb/|X11/|sys/|arpa/|netinet/|unistd\.h|fcntl\.h|poll\.h|dlfcn\.h|'
    r'signal\.h|csignal|spawn\.h|pwd\.h|grp\.h|malloc\.h|netdb\.h)')
SYSTEM_TYPE = re.compile(r'\b(sd_bus\w*|xcb_\w+|pid_t|ssize_t|pollfd|sockaddr\w*)\b')
OS_CODE = "platform/linux"
# Built by the top-level CMakeLists.txt after the source folders, unchecked.
NOT_LAYERED = {"tests", "bench", "packaging"}
FOLDER_LIST = re.compile(r"foreach\(dir ([^)]*)\)")


def folder_list_faults(top):
    """The top-level folder list against the layers: every source folder
    once, none before a folder of a layer below its own."""
    cmake = top / "CMakeLists.txt"
    match = FOLDER_LIST.search(cmake.read_text(encoding="utf-8"))
    if not match:
        return [f"{cmake.name}: no foreach(dir ...) folder list"]
    folders = [folder for folder in match.group(1).split() if folder not in NOT_LAYERED]
    faults = [f"{cmake.name}: builds {folder}/, which no layer holds" for folder in folders if folder not in RANK]
    # A sub-folder's layer (remote/http) is built by its folder's own list.
    faults += [f"{cmake.name}: does not build {folder}/"
               for folder in RANK if "/" not in folder and folder not in folders]
    ranked = [folder for folder in folders if folder in RANK]
    for before, after in zip(ranked, ranked[1:]):
        if RANK[after] < RANK[before]:
            faults.append(f"{cmake.name}: {after}/ comes after {before}/, a layer above it")
    return faults


def folder_of(path):
    """The most specific folder of RANK that holds `path` (a/b/c.h), or None."""
    parts = path.split("/")[:-1]
    while parts:
        if "/".join(parts) in RANK:
            return "/".join(parts)
        parts.pop()
    return None


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = folder_list_faults(top)
    for folder, rank in RANK.items():
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            where = path.relative_to(top)
            if folder_of(where.as_posix()) != folder:
                continue  # a room inside this folder, checked as its own
            os_code = where.as_posix().startswith(OS_CODE + "/")
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                if not os_code and SYSTEM_INCLUDE.match(line):
                    faults.append(f"{where}:{number}: operating-system header outside {OS_CODE}/: {line.strip()}")
                if not os_code and path.suffix == ".h" and SYSTEM_TYPE.search(line.split("//")[0]):
                    faults.append(f"{where}:{number}: a header outside {OS_CODE}/ names an operating-system type")
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                target = folder_of(included) if "/" in included else folder
                if included.startswith(".."):
                    target = None
                if target == folder:
                    continue
                if target in RANK and RANK[target] < rank:
                    continue
                faults.append(f"{where}:{number}: {folder}/ includes \"{included}\"")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults; layers, bottom first: "
              + " | ".join(", ".join(layer) for layer in LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
