#!/usr/bin/env python3
"""Brings po/<lang>.po up to date with the texts of the game.

    tools/i18n/update_po.py po/en.po [ROOT...]

Keeps every translation already in the file, adds an empty entry for each new text (msgmerge
style), and lists the texts that still need a translation. Translators then fill in msgstr.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import texts  # noqa: E402


def read_po(path):
    entries, msgid, msgstr, field = {}, None, None, None
    def flush():
        if msgid is not None and msgid != "":
            entries[msgid] = msgstr or ""
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines() if pathlib.Path(path).exists() else []:
        line = line.strip()
        if line.startswith("msgid "):
            flush()
            msgid, msgstr, field = json.loads(line[6:]), None, "id"
        elif line.startswith("msgstr "):
            msgstr, field = json.loads(line[7:]), "str"
        elif line.startswith('"') and field == "id":
            msgid += json.loads(line)
        elif line.startswith('"') and field == "str":
            msgstr += json.loads(line)
    flush()
    return entries


def write_po(path, lang, entries):
    q = lambda s: json.dumps(s, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Bakeshop's texts in another language. The game is written in Chinese; each msgid is\n")
        f.write("# a text as the game shows it, each msgstr its translation (empty: shown as written).\n")
        f.write('msgid ""\nmsgstr ""\n')
        f.write('"Project-Id-Version: bakeshop\\n"\n"PO-Revision-Date: 2026-12-24 00:00+0000\\n"\n')
        f.write('"Last-Translator: Bakeshop developers\\n"\n"Language-Team: Bakeshop developers\\n"\n')
        f.write(f'"Language: {lang}\\n"\n"MIME-Version: 1.0\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
        f.write('"Content-Transfer-Encoding: 8bit\\n"\n\n')
        for k in sorted(entries):
            f.write(f"msgid {q(k)}\nmsgstr {q(entries[k])}\n\n")


def main(argv):
    po = pathlib.Path(argv[0])
    roots = [pathlib.Path(a) for a in argv[1:]] or [pathlib.Path(__file__).resolve().parents[2]]
    entries = read_po(po)
    wanted = set()
    for r in roots:
        wanted |= texts.gather(r)
    for t in wanted:
        entries.setdefault(t, "")
    write_po(po, po.stem, entries)
    missing = sorted(t for t in wanted if not entries[t])
    for t in missing:
        print("untranslated:", json.dumps(t, ensure_ascii=False))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
