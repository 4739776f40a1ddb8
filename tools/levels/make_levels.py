#!/usr/bin/env python3
"""Writes levels 1 to 100 as Tiled maps from the designs (designs.py) and their measured moves and
star scores (tuning.json).

    tools/levels/make_levels.py                    # writes assets/Levels/1.json ... 100.json
    tools/levels/make_levels.py --out DIR --moves 80 --only 5-9   # scratch copies for measuring

When the Tiled editor is installed each file is passed through it once (opened and exported as
JSON), so the committed file is exactly what Tiled writes for it and saving it in Tiled changes nothing.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from designs import LEVELS  # noqa: E402
from tiledmap import build_map  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
TUNING = os.path.join(HERE, "tuning.json")


def parse_range(text):
    levels = set()
    for part in text.split(","):
        a, _, b = part.partition("-")
        levels.update(range(int(a), int(b or a) + 1))
    return sorted(levels)


def load_tuning():
    if not os.path.exists(TUNING):
        return {}
    with open(TUNING, encoding="utf-8") as f:
        return json.load(f)


def through_tiled(path):
    tiled = shutil.which("tiled")
    if not tiled:
        return False
    # Tiled writes the tile pictures' paths relative to where it saves, so it saves beside the level.
    out = path + ".tiled"
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tmp)
        subprocess.run([tiled, "--export-map", "json", path, out], check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    os.replace(out, path)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Levels"))
    ap.add_argument("--only", default="1-100", help="levels to write, e.g. 1-10,15")
    ap.add_argument("--moves", type=int, help="every level gets this many moves (for measuring)")
    ap.add_argument("--no-tiled", action="store_true", help="skip the pass through Tiled")
    args = ap.parse_args()

    tuning = load_tuning()
    os.makedirs(args.out, exist_ok=True)
    for n in parse_range(args.only):
        design = dict(LEVELS[n])
        tuned = tuning.get(str(n), {})
        design["moves"] = args.moves or tuned.get("moves", design["moves"])
        design["stars"] = tuned.get("stars", [1000, 2000, 3000])
        path = os.path.join(args.out, f"{n}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(build_map(design), f, ensure_ascii=False, indent=1)
            f.write("\n")
        if not args.no_tiled:
            through_tiled(path)
    print(f"wrote {len(parse_range(args.only))} levels to {args.out}")


if __name__ == "__main__":
    main()
