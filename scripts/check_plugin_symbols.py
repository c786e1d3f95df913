#!/usr/bin/env python3
"""Checks that a plugin can be loaded into its program: every symbol the plugin leaves undefined is
exported by the program or defined by a shared library that the plugin or the program needs.
Prints the missing symbols (demangled) and fails when there are any.
Usage: check_plugin_symbols.py PROGRAM PLUGIN"""
import subprocess
import sys


def symbols(path, defined):
    flag = "--defined-only" if defined else "--undefined-only"
    out = subprocess.run(["nm", "-D", flag, path], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if not parts:
            continue
        kind, name = (parts[-2], parts[-1]) if len(parts) >= 2 else ("", parts[-1])
        if not defined and kind in ("w", "v"):
            continue  # a weak reference may stay unresolved
        names.add(name.split("@")[0])
    return names


def needed(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    libs = []
    for line in out.splitlines():
        if "=>" in line:
            target = line.split("=>")[1].split("(")[0].strip()
            if target.startswith("/"):
                libs.append(target)
        elif line.strip().startswith("/"):
            libs.append(line.split("(")[0].strip())
    return libs


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, plugin = sys.argv[1:]
    provided = symbols(program, True)
    for lib in set(needed(plugin)) | set(needed(program)):
        provided |= symbols(lib, True)
    missing = sorted(symbols(plugin, False) - provided)
    if missing:
        names = subprocess.run(["c++filt"], input="\n".join(missing), capture_output=True, text=True).stdout
        print("the plugin needs symbols that the program does not export:\n" + names)
        return 1
    print("every symbol the plugin needs is there")
    return 0


if __name__ == "__main__":
    sys.exit(main())
