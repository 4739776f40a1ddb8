#!/usr/bin/env python3
"""Measures the levels with the greedy bot and sets their moves and star scores (tuning.json).

    tools/levels/tune.py moves [--only 1-100] [--games 100] [--rounds 1]
    tools/levels/tune.py refine [--only 1-100] [--games 100] [--rounds 1]   # corrections only
    tools/levels/tune.py stars [--only 1-100] [--games 100]
    tools/levels/tune.py quick [--only 1-100] [--games 100]   # one star within every quick win
    tools/levels/tune.py both ...                              # moves, then stars, then quick

`moves` plays every level with far more moves than it needs, reads off the lab's quantiles of the
moves the wins took, and gives the level the moves within which the wanted share of games is won
(`wanted_pass_rate`: the difficulty curve); each round then measures the levels with those moves and
corrects the ones whose pass rate is off. `stars` plays the levels with their moves and puts the star
scores from the 10th, 50th and 90th percentiles of the scores of the games won (one star low enough
that hardly a win ends without one). Games run in the level
lab (`build/bakeshop --headless --evaluate`, with a new save's boosters) on the files in assets/Levels, which this rewrites; run
make_levels.py afterwards.
"""

import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from make_levels import TUNING, load_tuning, parse_range  # noqa: E402

PLENTY = 80  # moves while measuring how many a win needs
MINIMUM = 10  # no level is shorter
MAXIMUM = 45  # nor longer: a level that needs more is lightened in its design, not given moves


INTRODUCES = {9, 13, 16, 31, 61, 76}  # levels that bring in a new element: won almost always


def wanted_pass_rate(n):
    """The share of greedy games a level should be won in, by a bot with a new save's boosters: the
    first ten teach and are nearly always won, and so is every level that brings in an element;
    up to 30 the levels stay easy enough that a new player rarely runs out of lives; then a slow
    rise in difficulty, with a harder level every fifth (the hardest only after 50) and a breather
    after it."""
    if n <= 10:
        return 0.99
    if n in INTRODUCES:
        return 0.92
    if n <= 30:
        rate = 0.97 - 0.04 * (n - 11) / 19
        dip, lift = 0.08, 0.0
    elif n <= 50:
        rate = 0.88 - 0.16 * (n - 31) / 19
        dip, lift = 0.20, 0.04
    else:
        rate = 0.70 - 0.25 * (n - 51) / 49
        dip, lift = 0.25, 0.06
    if n % 5 == 0:
        rate -= dip
    elif n % 5 == 1:
        rate += lift
    return min(0.97, max(0.18, rate))


SEED = 101  # the tuning's own games; the published sheet is measured with other seeds


def lab(levels, games, policy="greedy"):
    """One lab run over the levels as written in assets/Levels: its JSON line per level."""
    cmd = [os.path.join(ROOT, "build", "bakeshop"), "--headless", "--evaluate",
           ",".join(str(n) for n in levels), "--games", str(games), "--autoplay", policy, "--stock", "fresh", "--jobs", "4", "--seed", str(SEED)]
    out = subprocess.run(cmd, capture_output=True, text=True).stdout
    lines = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    return {r["level"]: r for r in lines}


def save(tuning):
    with open(TUNING, "w", encoding="utf-8") as f:
        json.dump({k: tuning[k] for k in sorted(tuning, key=int)}, f, indent=1)
        f.write("\n")


def write_levels(levels, moves=None):
    cmd = [sys.executable, os.path.join(HERE, "make_levels.py"), "--no-tiled",
           "--only", ",".join(str(n) for n in levels)]
    if moves:
        cmd += ["--moves", str(moves)]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def moves_for_share(r, share):
    """The moves within which `share` of the won games were won, read off the lab's p10, p50, p90."""
    p10, p50, p90 = r["movesUsedP10"], r["movesUsedP50"], r["movesUsedP90"]
    points = [(0.0, 0.7 * p10), (0.1, p10), (0.5, p50), (0.9, p90), (1.0, p90 + 0.5 * (p90 - p50) + 1)]
    for (q0, m0), (q1, m1) in zip(points, points[1:]):
        if share <= q1:
            return m0 + (m1 - m0) * (share - q0) / (q1 - q0)
    return points[-1][1]


def tune_moves(levels, games, tuning, rounds):
    """First from how many moves the wins took with plenty, then corrected from the pass rates."""
    write_levels(levels, PLENTY)
    plenty = lab(levels, games)
    for n in levels:
        r, goal = plenty[n], wanted_pass_rate(n)
        entry = tuning.setdefault(str(n), {})
        if r["passRate"] < goal:
            entry["moves"] = MAXIMUM
            print(f"level {n}: won {r['passRate']:.2f} with {PLENTY} moves, wanted {goal:.2f}: too hard")
        else:
            entry["moves"] = min(MAXIMUM, max(MINIMUM, round(moves_for_share(r, goal / r["passRate"]))))
    refine_moves(levels, games, tuning, rounds)


def refine_moves(levels, games, tuning, rounds):
    """Corrects the moves the levels have from their measured pass rates, in steps that shrink as
    the rate comes near the wanted one; a level within 0.04 of it is left alone."""
    for _ in range(rounds):
        save(tuning)
        write_levels(levels)
        measured = lab(levels, games)
        for n in levels:
            entry, goal, rate = tuning[str(n)], wanted_pass_rate(n), measured[n]["passRate"]
            if abs(rate - goal) > 0.04:
                step = max(1, round(entry["moves"] * min(0.25, 0.8 * abs(rate - goal))))
                entry["moves"] = min(MAXIMUM, max(MINIMUM, entry["moves"] + (step if rate < goal else -step)))
            print(f"level {n}: {rate:.2f} with {measured[n]['movesUsedP50']} moves at the median win,"
                  f" wanted {goal:.2f} -> {entry['moves']} moves")


def round_score(x):
    return max(100, int(x // 100) * 100)


ZERO_STAR_SHARE = 0.02  # at most this share of a level's wins ends without a star


def stars_from_wins(p10, p50, p90, low=0.8):
    """Star scores from the percentiles of the winning scores: one star a little under the p10
    (`low` of it, so that hardly a win ends without a star), two at the median, three at the p90
    (a good game, one win in ten or more). Each is rounded down to a hundred, so no star asks more
    than the wins reached; when the percentiles lie too close together the lower stars give way,
    so the scores still rise."""
    s3 = max(300, round_score(p90))
    s2 = max(200, min(round_score(p50), s3 - 100))
    s1 = max(100, min(round_score(low * p10), s2 - 100))
    return [s1, s2, s3]


def zero_star_share(r):
    """The share of the wins that earned no star (a lost game earns none)."""
    if not r["wins"]:
        return 0.0
    starred = round(r["games"] * (r["stars1"] + r["stars2"] + r["stars3"]))
    return max(0, r["wins"] - starred) / r["wins"]


def tune_stars(levels, games, tuning, rounds=3):
    """Star scores from the greedy bot's winning scores: the levels are measured with their moves and
    the stars placed at the lab's percentiles of the scores of the games won; then, while a level
    has more than ZERO_STAR_SHARE of its wins without a star, its one-star score comes down. A
    level never won keeps the stars it has."""
    save(tuning)
    write_levels(levels)
    measured = lab(levels, games)
    low = {}
    for n in levels:
        r = measured[n]
        entry = tuning.setdefault(str(n), {})
        if r["wins"] == 0:
            print(f"level {n}: no game won; stars stay {entry.get('stars')}")
            continue
        low[n] = 0.8
        entry["stars"] = stars_from_wins(r["wonScoreP10"], r["wonScoreP50"], r["wonScoreP90"], low[n])
        print(f"level {n}: winning scores p10 {r['wonScoreP10']}, p50 {r['wonScoreP50']},"
              f" p90 {r['wonScoreP90']}; stars {entry['stars']}")
    for _ in range(rounds):
        save(tuning)
        write_levels(levels)
        again = lab(levels, games)
        high = [n for n in low if zero_star_share(again[n]) > ZERO_STAR_SHARE]
        if not high:
            break
        for n in high:
            low[n] *= 0.75
            r = measured[n]
            tuning[str(n)]["stars"] = stars_from_wins(r["wonScoreP10"], r["wonScoreP50"], r["wonScoreP90"], low[n])
            print(f"level {n}: {100 * zero_star_share(again[n]):.1f} % of wins without a star;"
                  f" stars {tuning[str(n)]['stars']}")


def quick_win_games(levels, games):
    """Single greedy games (one process each, four at a time) on the levels as written: their result
    lines, by level. A single game tells its moves left, which the lab's sheet does not."""
    from concurrent.futures import ThreadPoolExecutor

    def play(job):
        n, seed = job
        cmd = [os.path.join(ROOT, "build", "bakeshop"), "--headless", "--level", str(n), "--autoplay", "greedy",
               "--stock", "fresh", "--seed", str(seed)]
        out = subprocess.run(cmd, capture_output=True, text=True).stdout.splitlines()
        return n, json.loads(out[-1]) if out and out[-1].startswith("{") else None

    jobs = [(n, QUICK_SEED + k) for n in levels for k in range(games)]
    by_level = {n: [] for n in levels}
    with ThreadPoolExecutor(max_workers=4) as pool:
        for n, r in pool.map(play, jobs):
            if r:
                by_level[n].append(r)
    return by_level


QUICK_SEED = 5000  # the single games' seeds
QUICK = 0.25  # a quick win has at least this share of the level's moves left


def tune_quick_wins(levels, games, tuning):
    """A quick win never ends without a star: the one-star score comes down to 0.8 of the lowest
    score of the quick wins in single greedy games (a win with a quarter of its moves or more left
    has made few matches of its own, so it is among the lowest scores)."""
    save(tuning)
    write_levels(levels)
    for n, results in quick_win_games(levels, games).items():
        entry = tuning[str(n)]
        quick = [r["score"] for r in results
                 if r["result"] == "won" and r["moveLeft"] >= max(3, QUICK * entry["moves"])]
        if not quick:
            continue
        s1, s2, s3 = entry["stars"]
        lowered = max(100, min(s1, round_score(0.8 * min(quick)), s2 - 100))
        if lowered != s1:
            entry["stars"] = [lowered, s2, s3]
            print(f"level {n}: the lowest quick win scored {min(quick)}; one star {s1} -> {lowered}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", choices=["moves", "refine", "stars", "quick", "both"])
    ap.add_argument("--rounds", type=int, default=1, help="corrections of the moves from measured pass rates")
    ap.add_argument("--only", default="1-100")
    ap.add_argument("--games", type=int, default=100)
    args = ap.parse_args()
    tuning = load_tuning()
    levels = parse_range(args.only)
    if args.what in ("moves", "both"):
        tune_moves(levels, args.games, tuning, args.rounds)
    if args.what == "refine":
        refine_moves(levels, args.games, tuning, args.rounds)
    if args.what in ("stars", "both"):
        tune_stars(levels, args.games, tuning)
    if args.what in ("quick", "both"):
        tune_quick_wins(levels, args.games, tuning)
    save(tuning)


if __name__ == "__main__":
    main()
