#!/usr/bin/python3
"""Cuts the interface font down to the characters the game can show, for the browser build.

usage: subset_font.py FONT OUT.ttf SOURCE-DIR...

The characters are every printable ASCII one plus every non-ASCII character in the game's sources,
data files and message catalogs (texts shown to the player are literals there), written as they are
or as escapes (\\u4e2d, \\U0001F36A, \\xe4\\xb8\\xad in C++; \\u4e2d in JSON). Runs with Debian's python3,
which has fontTools (package python3-fonttools).
"""
import pathlib
import re
import sys

from fontTools import subset


# \u and \U escapes, and runs of \x escapes that spell UTF-8 bytes.
ESCAPES = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})|((?:\\x[0-9a-fA-F]{2})+)")


def escaped(text):
    for m in ESCAPES.finditer(text):
        if m.group(3):
            data = bytes(int(h, 16) for h in re.findall(r"[0-9a-fA-F]{2}", m.group(3)))
            yield from data.decode("utf-8", errors="ignore")
        else:
            code = int(m.group(1) or m.group(2), 16)
            if code <= 0x10FFFF and not 0xD800 <= code <= 0xDFFF:
                yield chr(code)


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("，。：！？、…（）《》“”‘’—·")
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix not in (".cpp", ".h", ".json", ".po"):
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
            chars.update(c for c in escaped(text) if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def main():
    if sys.argv[1] == "--list":  # the characters alone, one string, for a look or a test
        print(characters(sys.argv[2:]))
        return
    font, out, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.font_number = 0  # the first face of a collection
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    face = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(folders))
    subsetter.subset(face)
    subset.save_font(face, out, options)


if __name__ == "__main__":
    main()
