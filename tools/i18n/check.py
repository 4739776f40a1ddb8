#!/usr/bin/env python3
"""Fails when a text a player can see has no translation, naming each one.

    tools/i18n/check.py po/en.po [ROOT]

Checks: every text of the templates, scenes and levels and every Tr() literal of the code has a
translation in the catalog that keeps its {placeholders}; and no Chinese string literal in code
escapes Tr() (log lines and comments are for developers and may stay as written). An
untranslated text would show as the Chinese original.
"""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import texts  # noqa: E402
import update_po  # noqa: E402

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
PLACEHOLDER = re.compile(r"\{[a-z0-9]+\}")


def strip_comment(line):
    """The line without a trailing // comment (a // inside a string literal stays)."""
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif not quoted and line.startswith("//", i):
            return line[:i]
    return line


def unwrapped_literals(root):
    """Chinese string literals in code that are neither in Tr() nor in a log line or comment."""
    found = []
    for d in texts.CODE_DIRS:
        for f in sorted((root / d).rglob("*")):
            if f.suffix not in (".cpp", ".h"):
                continue
            for n, line in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                code = strip_comment(line)
                if "Log::" in code or code.lstrip().startswith("*"):
                    continue
                for m in LITERAL.finditer(code):
                    if not texts.CJK.search(m.group(1)):
                        continue
                    if code[: m.start()].rstrip().endswith("Tr("):
                        continue
                    found.append(f"{f.relative_to(root)}:{n}: {m.group(0)} is shown without Tr()")
    return found


def main(argv):
    po = pathlib.Path(argv[0])
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    catalog = update_po.read_po(po)
    problems = []
    for t in sorted(texts.gather(root)):
        tr = catalog.get(t, "")
        if not tr:
            problems.append(f"no English for {json.dumps(t, ensure_ascii=False)}")
        elif sorted(PLACEHOLDER.findall(t)) != sorted(PLACEHOLDER.findall(tr)):
            problems.append(f"the English for {json.dumps(t, ensure_ascii=False)} loses its placeholders")
    problems += unwrapped_literals(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} text(s) would show untranslated; add them to {po} (tools/i18n/update_po.py)")
        return 1
    print("every text has its translation")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
