#!/usr/bin/env python3
"""Lists the translation keys used in the code that have no English text in data/lng/lang.eng.

Usage: scripts/lang_keys.py [--check] [--template]
  (no option)  print the missing keys, one a line
  --check      the same, and exit with 1 when any key is missing (the ctest entry runs this)
  --template   print the missing keys as "Key=" lines to paste into the language file

A key counts as used when it is an argument, written as a literal, of a translating call
(TRANSLATORS and KEY_ARGUMENTS below), or stands in a table row that the code translates (TABLES and
KEYED_ROWS below). Keys put
together at run time (a number appended, a word split off) are not seen here; the runtime check of
the main window's tests (TLanguageHandler::MissingKeys) covers what the windows show.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LANG_FILE = ROOT / "data" / "lng" / "lang.eng"
CODE_DIRS = ["foundation", "geometry", "bikemodel", "drawing", "appframe", "projectwindow", "dialogs",
             "mainwindow", "webbrowser", "launcher"]

# Calls whose first literal argument is a translation key. Short helper names (Tr, T, S) are the
# file-local wrappers around the language handler.
TRANSLATORS = ["DlgText", "DlgText2", "GetString", "GetSentence", "MsgDlgLangStr", "Tr", "TrWith", "Translate", "T", "S",
               "LangStr", "TrKey"]
# Table rows whose given field (0-based, counting string literals of the row) is a key:
# file glob -> literal index.
TABLES = {
    "mainwindow/main_commands.cpp": 1,
}
# Helpers that take a key in another place than the first literal: name -> pattern whose group 1 is
# the key, matched from the call's opening bracket.
KEY_ARGUMENTS = {
    "DlgText2": r'\(\s*(?:QStringLiteral\()?"[^"]*"\)?\s*,\s*(?:QStringLiteral\()?"([^"]*)"',
    "NewLabel": r'\([^,()]+,\s*"([^"]*)"',
}
# Tables whose rows span lines or hold keys among other names: file -> patterns whose group 1 is a
# key shown on the screen.
KEYED_ROWS = {
    "dialogs/new_settings_form.cpp": [
        r'\{"TabSheet\w*",\s*"([^"]+)"\}',              # page captions
        r'std::tuple\{rb\w+,\s*"[^"]*",\s*"([^"]+)"\}',  # method choices
        r'TRow\{(?:\w+,\s*){2}(?:"[^"]*",\s*){2}"([^"]+)"',  # calibration choices
        r'std::pair\{"([^"]+)",',                         # title labels
    ],
    "dialogs/up_down.cpp": [r'std::tuple\{\w+,\s*"([^"]+)"'],
    "dialogs/param_fields.cpp": [r'\{pf\w+,\s*"\w+",\s*"([^"]+)"\}', r'\{pf\w+,\s*"([^"]+)",\s*\d'],
    "mainwindow/open_form.cpp": [r'\{(?:std::pair\{)?"([^"]+)",\s*cb\w+\}'],
    "projectwindow/edit_field_table.cpp": [r'\{fld\w+,\s*eg\w+,\s*"([^"]+)"'],
    "projectwindow/project_commands.cpp": [r'\{pc\w+,\s*"([^"]+)",\s*(?:true|false),'],  # button captions
}
# Files whose table keys are shown as a sentence: a key with "_" is translated word by word.
SENTENCE_ROWS = {"projectwindow/edit_field_table.cpp"}

LITERAL = r'(?:QStringLiteral\(|QLatin1String\(|QString::fromLatin1\(|u)?"((?:[^"\\]|\\.)*)"'
CALL = re.compile(r'(?<![A-Za-z0-9_>.:])(?:GetLanguageHandler\(\)->)?(' + "|".join(TRANSLATORS) +
                  r')\(\s*' + LITERAL)
METHOD_CALL = re.compile(r'->(GetString|GetSentence)\(\s*' + LITERAL)
ROW = re.compile(r'\{[^{}\n]*\}')
# Whole keys only: a prefix ending in "_" is completed at run time, and "__" keys are language
# properties that have defaults of their own.
KEY_SHAPE = re.compile(r'^(?!__)[A-Za-z][A-Za-z0-9_ ]*(?<![_ ])$')


def english_keys():
    if not LANG_FILE.exists():
        return set()
    raw = LANG_FILE.read_bytes()
    for bom, codec in ((b"\xef\xbb\xbf", "utf-8-sig"), (b"\xff\xfe", "utf-16"), (b"\xfe\xff", "utf-16")):
        if raw.startswith(bom):
            text = raw.decode(codec)
            break
    else:
        text = raw.decode("utf-16-le")
    keys = set()
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";") or line.startswith("[") or "=" not in line:
            continue
        key, value = line.split("=", 1)
        if key.strip() and value.strip():
            keys.add(key.strip().upper())
    return keys


def used_keys():
    used = {}
    for d in CODE_DIRS:
        for path in sorted((ROOT / d).glob("*.cpp")) + sorted((ROOT / d).glob("*.h")):
            rel = path.relative_to(ROOT).as_posix()
            text = path.read_text(encoding="utf-8", errors="replace")
            found = [m.group(2) for m in CALL.finditer(text)] + [m.group(2) for m in METHOD_CALL.finditer(text)]
            for name, pattern in KEY_ARGUMENTS.items():
                found += re.findall(r'(?<![A-Za-z0-9_])' + name + pattern, text)
            for pattern in KEYED_ROWS.get(rel, []):
                for key in re.findall(pattern, text):
                    if rel in SENTENCE_ROWS and "_" in key:
                        found += [w for w in key.split("_") if len(w) > 1]
                    else:
                        found.append(key)
            field = TABLES.get(rel)
            if field is not None:
                for row in ROW.finditer(text):
                    literals = re.findall(LITERAL, row.group(0))
                    if len(literals) > field:
                        found.append(literals[field])
            for key in found:
                if KEY_SHAPE.match(key):
                    used.setdefault(key, rel)
    return used


def main(argv):
    have = english_keys()
    missing = sorted((k, f) for k, f in used_keys().items() if k.upper() not in have)
    for key, where in missing:
        print(f"{key}=" if "--template" in argv else f"{key}\t{where}")
    if "--check" in argv and missing:
        print(f"{len(missing)} keys used in the code have no English text in {LANG_FILE.relative_to(ROOT)}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
