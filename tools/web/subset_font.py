#!/usr/bin/python3
"""Cuts the interface font down to the characters the game can show, for the browser build.

usage: subset_font.py FONT OUT.ttf SOURCE-DIR...

The characters are every printable ASCII one plus every non-ASCII character in the game's sources
data files and message catalogs (texts shown to the player are literals there). Runs with Debian's python3, which
has fontTools (package python3-fonttools).
"""
import pathlib
import sys

from fontTools import subset


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("，。：！？、…（）《》“”‘’—·")
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix not in (".cpp", ".h", ".json", ".po"):
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def main():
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
