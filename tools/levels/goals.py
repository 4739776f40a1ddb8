#!/usr/bin/env python3
"""Reads a lab sheet (the CSV of `bakeshop --headless --evaluate ... --report F.csv`) and tells how the
campaign meets the curve's goals, for the greedy bot:

    tools/levels/goals.py docs/levels.csv

- the mean pass rate by decade;
- levels 1-10 won in at least 95 % of games;
- every level that brings in a new element won in at least 85 %;
- walls: before level 31, a level more than 30 points under the mean of its two neighbours;
- the hardest levels (won in 25 % or less) only after level 50;
- the share of wins that earn no star (at most 3 %), with the levels where it is highest.

Exit status 1 when a goal is missed, so a tuning run can stop on it.
"""

import csv
import sys

INTRODUCES = {9: "cages", 13: "chocolate", 16: "marshmallows", 31: "rock candy", 61: "gingerbread",
              76: "collectibles"}
FIRST_TEN, INTRODUCTION, WALL_POINTS, HARDEST, HARDEST_AFTER, ZERO_STAR_SHARE = 0.95, 0.85, 0.30, 0.25, 50, 0.03


def read(path, policy="greedy"):
    with open(path, newline="", encoding="utf-8") as f:
        return {int(r["level"]): r for r in csv.DictReader(f) if r["policy"] == policy and r["level"]}


def zero_star_wins(r):
    """Wins without a star: the games won less those that ended with one, two or three stars."""
    games = int(r["games"])
    starred = round(games * (float(r["stars1"]) + float(r["stars2"]) + float(r["stars3"])))
    return max(0, int(r["wins"]) - starred)


def main():
    rows = read(sys.argv[1] if len(sys.argv) > 1 else "docs/levels.csv")
    rate = {n: float(r["passRate"]) for n, r in rows.items()}
    missed = []
    print("decade  mean greedy pass rate")
    for d in range(0, 100, 10):
        span = [rate[n] for n in range(d + 1, d + 11) if n in rate]
        if span:
            print(f"{d + 1:3}-{d + 10:<3} {100 * sum(span) / len(span):5.1f} %")
    low = [n for n in range(1, 11) if n in rate and rate[n] < FIRST_TEN]
    if low:
        missed.append("levels 1-10 under 95 %: " + ", ".join(f"{n} ({100 * rate[n]:.1f} %)" for n in low))
    for n, what in INTRODUCES.items():
        if n in rate and rate[n] < INTRODUCTION:
            missed.append(f"level {n} brings in {what} and is won in {100 * rate[n]:.1f} % (< 85 %)")
    walls = [n for n in range(2, 31) if n in rate and n - 1 in rate and n + 1 in rate
             and rate[n] < (rate[n - 1] + rate[n + 1]) / 2 - WALL_POINTS]
    print("walls before 31:", ", ".join(f"{n} ({100 * rate[n]:.1f} % between {100 * rate[n - 1]:.1f} and "
                                        f"{100 * rate[n + 1]:.1f})" for n in walls) or "none")
    missed += [f"wall at level {n}" for n in walls]
    hardest = sorted(n for n in rate if rate[n] <= HARDEST)
    print("hardest (<= 25 %):", ", ".join(f"{n} ({100 * rate[n]:.1f} %)" for n in hardest) or "none")
    early = [n for n in hardest if n <= HARDEST_AFTER]
    if early:
        missed.append("hardest levels before 51: " + ", ".join(map(str, early)))
    wins = sum(int(r["wins"]) for r in rows.values())
    zero = {n: zero_star_wins(r) for n, r in rows.items()}
    share = sum(zero.values()) / wins if wins else 0
    worst = sorted(((zero[n] / int(rows[n]["wins"]), n) for n in rows if int(rows[n]["wins"])), reverse=True)[:5]
    print(f"wins without a star: {sum(zero.values())} of {wins} ({100 * share:.1f} %); highest: "
          + ", ".join(f"{n} {100 * s:.1f} %" for s, n in worst))
    if share > ZERO_STAR_SHARE:
        missed.append(f"{100 * share:.1f} % of wins earn no star (> 3 %)")
    for m in missed:
        print("MISSED:", m)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
