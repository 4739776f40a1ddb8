#!/usr/bin/env python3
"""Measures the levels with the greedy bot and sets their moves and star scores (tuning.json).

    tools/levels/tune.py moves [--only 1-100] [--games 100]   # moves from the moves each win needed
    tools/levels/tune.py stars [--only 1-100] [--games 100]   # star scores from the winning scores

`moves` plays every level with far more moves than it needs and records how many moves each won
game took; the level then gets the fewest moves with which the wanted share of those games is won
(`wanted_pass_rate`: the difficulty curve). The bot plays the same game up to that move whatever the
move limit, so the share is what the level will measure. `stars` plays the levels with their tuned
moves and puts the three star scores at fixed shares of the winning scores. Then run make_levels.py.
Games run through `build/bakeshop --headless --autoplay greedy`, six at a time.
"""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from make_levels import TUNING, load_tuning, parse_range  # noqa: E402

PLENTY = 80  # moves while measuring how many a win needs


def wanted_pass_rate(n):
    """The share of greedy games a level should be won in: the first ten teach and are nearly always
    won; then a slow rise in difficulty, with a harder level every fifth and a breather after it."""
    if n <= 10:
        return 0.99
    rate = 0.90 - 0.50 * (n - 11) / 89
    if n % 5 == 0:
        rate -= 0.22
    elif n % 5 == 1:
        rate += 0.06
    return min(0.97, max(0.15, rate))


def play(args):
    n, folder, seed, policy = args
    cmd = [os.path.join(ROOT, "build", "bakeshop"), "--headless", "--level", str(n), "--level-file",
           os.path.join(folder, f"{n}.json"), "--autoplay", policy, "--seed", str(seed)]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=120).stdout
    except subprocess.TimeoutExpired:
        return {"level": n, "seed": seed, "result": "timeout"}
    for line in out.splitlines():
        if line.startswith("{"):
            r = json.loads(line)
            r["level"], r["seed"] = n, seed
            return r
    return {"level": n, "seed": seed, "result": "no-output"}


def measure(levels, folder, games, policy="greedy"):
    jobs = [(n, folder, seed, policy) for n in levels for seed in range(1, games + 1)]
    results = {n: [] for n in levels}
    with ThreadPoolExecutor(max_workers=6) as pool:
        for k, r in enumerate(pool.map(play, jobs)):
            results[r["level"]].append(r)
            if k % 200 == 0:
                print(f"  {k}/{len(jobs)} games", file=sys.stderr)
    return results


def write_levels(levels, folder, moves=None):
    cmd = [sys.executable, os.path.join(HERE, "make_levels.py"), "--out", folder, "--no-tiled",
           "--only", ",".join(str(n) for n in levels)]
    if moves:
        cmd += ["--moves", str(moves)]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def quantile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, max(0, int(math.ceil(q * len(values))) - 1))]


def tune_moves(levels, games, tuning):
    with tempfile.TemporaryDirectory() as folder:
        write_levels(levels, folder, PLENTY)
        results = measure(levels, folder, games)
    for n in levels:
        wins = sorted(r["movesUsed"] for r in results[n] if r["result"] == "won")
        faults = [r["seed"] for r in results[n] if r["result"] not in ("won", "lost")]
        goal = wanted_pass_rate(n)
        need = math.ceil(goal * games)
        moves = wins[need - 1] if len(wins) >= need else PLENTY
        entry = tuning.setdefault(str(n), {})
        entry["moves"] = max(8, moves)
        print(f"level {n}: {len(wins)}/{games} won within {PLENTY}; wanted {goal:.2f} -> {entry['moves']} moves"
              + (f"; unfinished seeds {faults}" if faults else ""))


def round_score(x):
    return max(100, int(x // 100) * 100)


def tune_stars(levels, games, tuning):
    with tempfile.TemporaryDirectory() as folder:
        write_levels(levels, folder)
        results = measure(levels, folder, games)
    for n in levels:
        scores = [r["score"] for r in results[n] if r["result"] == "won"]
        entry = tuning.setdefault(str(n), {})
        if not scores:
            print(f"level {n}: no win, star scores left as they were")
            continue
        s1 = round_score(0.6 * quantile(scores, 0.10))
        s2 = max(s1 + 100, round_score(quantile(scores, 0.40)))
        s3 = max(s2 + 100, round_score(quantile(scores, 0.80)))
        entry["stars"] = [s1, s2, s3]
        print(f"level {n}: won {len(scores)}/{games}; stars {entry['stars']}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", choices=["moves", "stars"])
    ap.add_argument("--only", default="1-100")
    ap.add_argument("--games", type=int, default=100)
    args = ap.parse_args()
    tuning = load_tuning()
    levels = parse_range(args.only)
    (tune_moves if args.what == "moves" else tune_stars)(levels, args.games, tuning)
    with open(TUNING, "w", encoding="utf-8") as f:
        json.dump({k: tuning[k] for k in sorted(tuning, key=int)}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
