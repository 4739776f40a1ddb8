#!/usr/bin/python3
"""Makes the maskable icon of a home screen from the program's icon: the same picture shrunk into
the middle, where every mask shape (circle, squircle, rounded square) leaves it whole, on a
background that fills the square to its edges.

usage: maskable_icon.py ICON.svg OUT.svg BACKGROUND-COLOUR
"""
import re
import sys

SCALE = 0.72  # the icon's corners stay inside the circle of 80% a round mask keeps


def main():
    icon, out, background = sys.argv[1], sys.argv[2], sys.argv[3]
    text = open(icon, encoding="utf-8").read()
    head = re.search(r"<svg\b[^>]*>", text)
    box = re.search(r'viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"', head.group(0))
    x, y, w, h = (float(v) for v in box.groups())
    body = text[head.end():text.rindex("</svg>")]
    dx, dy = x + w * (1 - SCALE) / 2, y + h * (1 - SCALE) / 2
    with open(out, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="{x:g} {y:g} {w:g} {h:g}">')
        f.write(f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" fill="{background}"/>')
        f.write(f'<g transform="translate({dx:g} {dy:g}) scale({SCALE:g})">{body}</g></svg>')


if __name__ == "__main__":
    main()
