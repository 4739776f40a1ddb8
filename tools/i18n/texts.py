#!/usr/bin/env python3
"""Lists every text a player can see, as the message catalogs know them.

    tools/i18n/texts.py [ROOT...]        prints one msgid per line (JSON-quoted), sorted
    tools/i18n/texts.py --pot FILE       writes a gettext template (.pot) for translators

Texts come from the templates and scenes under assets/ (the "text" of labels, the "format"
patterns of level labels), from the levels (each phrase of a target text with its numbers as
{0}, {1}..., the way the game looks them up) and from code literals passed to Tr().
Several roots may be given to gather texts from more than one checkout.
"""
import json
import pathlib
import re
import sys

CJK = re.compile(r"[\u3000-\u9fff\uff00-\uffef]")
TR_CALL = re.compile(r'\bTr\(\s*"((?:[^"\\]|\\.)*)"\s*\)')
JSON_KEYS = {"text", "format", "value"}
CODE_DIRS = ["match3", "ui", "meta", "progress", "bridge", "app", "engine"]


def json_texts(value, key, out):
    if isinstance(value, dict):
        for k, v in value.items():
            json_texts(v, k, out)
    elif isinstance(value, list):
        for v in value:
            json_texts(v, key, out)
    elif isinstance(value, str) and key in JSON_KEYS and CJK.search(value):
        out.add(value)


def phrase_patterns(text, out):
    for phrase in text.split(", "):
        counter = iter(range(1000))
        out.add(re.sub(r"[0-9]+", lambda m: "{%d}" % next(counter), phrase))


def code_texts(text, out):
    for m in TR_CALL.finditer(text):
        literal = json.loads('"' + m.group(1) + '"')
        if literal:
            out.add(literal)


def gather(root):
    out = set()
    for f in sorted((root / "assets").rglob("*.json")):
        try:
            found = set()
            json_texts(json.loads(f.read_text(encoding="utf-8")), "", found)
        except (ValueError, UnicodeDecodeError):
            continue
        if f.parent.name == "Levels":
            for t in found:
                phrase_patterns(t, out)
        else:
            out |= found
    for d in CODE_DIRS:
        for f in sorted((root / d).rglob("*")):
            if f.suffix in (".cpp", ".h"):
                code_texts(f.read_text(encoding="utf-8", errors="replace"), out)
    return out


def po_quote(s):
    return json.dumps(s, ensure_ascii=False)


def main(argv):
    pot = None
    if len(argv) >= 2 and argv[0] == "--pot":
        pot, argv = argv[1], argv[2:]
    roots = [pathlib.Path(a) for a in argv] or [pathlib.Path(__file__).resolve().parents[2]]
    texts = set()
    for r in roots:
        texts |= gather(r)
    if pot:
        with open(pot, "w", encoding="utf-8") as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
            for t in sorted(texts):
                f.write(f"msgid {po_quote(t)}\nmsgstr \"\"\n\n")
    else:
        for t in sorted(texts):
            print(po_quote(t))


if __name__ == "__main__":
    main(sys.argv[1:])
