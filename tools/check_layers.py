#!/usr/bin/env python3
"""The house's arrows point down: checks the #include lines of the game's sources.

  tools/check_layers.py [ROOT]          (ROOT: the repository, default: this script's parent)

1. Floors, top to bottom: app, meta, match3, ui, progress, bridge, engine. A file includes files of
   its own floor or of the floors below it, never above.
2. Only the engine's window and browser backends (engine/sdl/, engine/web/) include SDL's headers.
3. No circles between rooms: a room is a header and its source (Board.h with BoardInput.cpp and the
   board's other files, Help.h with Help.cpp); no chain of includes leads from a room back to itself.
   A floor's registry (a file named *Registry.cpp) wires its rooms together and is left out.
   The circles the house had when this check came are listed in KNOWN_CIRCLES: a new one, or a
   known one that gained a room, fails; a known one that is gone asks to be struck off the list.

Prints what is wrong and exits 1, or prints a one-line summary and exits 0.
"""
import collections
import os
import re
import sys

FLOORS = ["app", "meta", "match3", "ui", "progress", "bridge", "engine"]
SDL_ALLOWED = ("engine/sdl/", "engine/web/")
# Rooms tied in circles when the check came, each to be untied some day; the board's core (Board,
# Item, Node, Tile and the booster bar) and the engine's object core are the big ones.
KNOWN_CIRCLES = [
    {"engine/Object", "engine/Routine", "engine/World"},
    {"engine/Audio", "engine/Engine", "engine/Localization", "engine/Particles", "engine/Render", "engine/Resources",
     "engine/Scene", "engine/UI"},
    {"engine/sdl/Backends", "engine/sdl/SdlRenderer"},
    {"bridge/KorvaneClientFactory", "bridge/desktop/DesktopClients"},
    {"bridge/utils/AdsController", "bridge/utils/GameConfig"},
    {"bridge/android/AndroidClients", "bridge/android/Jni", "bridge/android/Natives"},
    {"progress/Configure", "progress/Life"},
    {"match3/Board", "match3/Booster", "match3/Item", "match3/Node", "match3/Tile"},
    {"meta/map/MapScene", "meta/map/UILevel"},
    {"meta/shop/ShopManager", "meta/shop/UIShopPopup"},
    {"app/LabWorkers", "app/LevelLab"},
]
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)


def floor_of(path):
    top = path.split("/", 1)[0]
    return FLOORS.index(top) if top in FLOORS else None


def room_of(path, headers):
    """The room a file belongs to: its header, or for a source the header of the same name, or the
    header it includes first (the board's BoardInput.cpp belongs to Board.h)."""
    base = os.path.splitext(path)[0]
    if path.endswith(".h"):
        return base
    if base + ".h" in headers:
        return base
    first = headers.get(path)
    return os.path.splitext(first)[0] if first else base


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = {}
    for top in FLOORS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                        files[path] = INCLUDE.findall(f.read())
    problems = []
    first_own = {}
    for path, includes in files.items():
        here = floor_of(path)
        for kind, target in includes:
            if kind == "<" and target.startswith("SDL") and not path.startswith(SDL_ALLOWED):
                problems.append(f"{path}: includes <{target}>; only {' and '.join(SDL_ALLOWED)} talk to SDL")
            if kind != '"' or target not in files:
                continue
            there = floor_of(target)
            if there is not None and there < here:
                problems.append(f"{path}: includes {target}, which is on a floor above ({FLOORS[there]}/ is above {FLOORS[here]}/)")
            if path.endswith(".cpp") and path not in first_own and os.path.dirname(target) == os.path.dirname(path):
                first_own[path] = target

    # Rooms and the arrows between them.
    arrows = collections.defaultdict(set)
    for path, includes in files.items():
        if path.endswith("Registry.cpp"):
            continue
        room = room_of(path, first_own if path.endswith(".cpp") else {})
        for kind, target in includes:
            if kind == '"' and target in files:
                other = room_of(target, {})
                if other != room:
                    arrows[room].add(other)
    # Circles: strongly connected groups of rooms (Tarjan, iterative).
    index, low, on, stack, circles, counter = {}, {}, set(), [], [], [0]
    for start in sorted(arrows):
        if start in index:
            continue
        work = [(start, iter(sorted(arrows[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on.add(nxt)
                    work.append((nxt, iter(sorted(arrows.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    circles.append(sorted(group))
    known = [frozenset(c) for c in KNOWN_CIRCLES]
    for group in circles:
        if frozenset(group) not in known:
            problems.append("rooms that include each other in a circle: " + ", ".join(group))
    for circle in known:
        if list(sorted(circle)) not in circles:
            problems.append("no longer a circle as listed (strike it off KNOWN_CIRCLES in tools/check_layers.py): " +
                            ", ".join(sorted(circle)))

    if problems:
        print("\n".join(problems))
        return 1
    rooms = len({room_of(p, first_own if p.endswith('.cpp') else {}) for p in files})
    print(f"check_layers: {len(files)} files in {rooms} rooms on {len(FLOORS)} floors; every include points down; "
          f"{len(circles)} known circles of rooms, no new one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
