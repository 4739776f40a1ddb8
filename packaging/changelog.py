#!/usr/bin/env python3
"""Turns CHANGELOG.md into what packages want from it.

    changelog.py appstream CHANGELOG.md                    <release> entries for the AppStream file
    changelog.py debian CHANGELOG.md "Name <addr>" OUT     a Debian changelog (compressed by the caller)

CHANGELOG.md holds one "## VERSION — YYYY-MM-DD" heading per release, newest first, each followed
by "- " items (an item may go on over indented lines).
"""
import datetime
import html
import re
import sys

HEADING = re.compile(r"^## +(\d+\.\d+\.\d+) +[—-]+ +(\d{4}-\d{2}-\d{2}) *$")


def releases(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            m = HEADING.match(line)
            if m:
                out.append({"version": m.group(1), "date": m.group(2), "items": []})
            elif out and line.startswith("- "):
                out[-1]["items"].append(line[2:].strip())
            elif out and out[-1]["items"] and line.startswith("  ") and line.strip():
                out[-1]["items"][-1] += " " + line.strip()
    if not out:
        sys.exit(f"{path}: no '## VERSION — DATE' heading")
    return out


def plain(text):
    return re.sub(r"`([^`]*)`", r"\1", text)


def appstream(path):
    lines = ["  <releases>"]
    for r in releases(path):
        lines.append(f'    <release version="{r["version"]}" date="{r["date"]}">')
        lines.append("      <description>")
        lines.append("        <ul>")
        for item in r["items"]:
            lines.append(f"          <li>{html.escape(plain(item), quote=False)}</li>")
        lines.append("        </ul>")
        lines.append("      </description>")
        lines.append("    </release>")
    lines.append("  </releases>")
    sys.stdout.write("\n".join(lines))


def wrap(text, width=76, first="  * ", rest="    "):
    words, lines, line = plain(text).split(), [], first
    for w in words:
        if len(line) + len(w) + 1 > width and line.strip() not in ("*", ""):
            lines.append(line.rstrip())
            line = rest
        line += w + " "
    lines.append(line.rstrip())
    return lines


def debian(path, maintainer, out):
    text = []
    for r in releases(path):
        when = datetime.datetime.strptime(r["date"], "%Y-%m-%d").replace(
            hour=12, tzinfo=datetime.timezone.utc)
        text.append(f"bakeshop ({r['version']}) unstable; urgency=medium")
        text.append("")
        for item in r["items"]:
            text.extend(wrap(item))
        text.append("")
        text.append(f" -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S %z')}")
        text.append("")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(text))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "appstream":
        appstream(sys.argv[2])
    elif len(sys.argv) == 5 and sys.argv[1] == "debian":
        debian(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
