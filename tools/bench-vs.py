#!/usr/bin/env python3
"""Compares two builds of the benchmark side by side: runs them in turn (A B A B ...), pinned to one
core, and prints the medians of each counter and the ratio of the medians as a Markdown table.

    tools/bench-vs.py BEFORE/bakeshop_bench AFTER/bakeshop_bench [--rounds 7] [--cpu 2]
                      [--filter Autoplay]
"""
import argparse
import json
import statistics
import subprocess
import sys

COUNTERS = [("moves", "moves/s"), ("allocsPerMove", "allocations/move"), ("framesPerMove", "frames/move"),
            ("movesPerGame", "moves/game"), ("real_time", "ms/game")]


def run(binary, args):
    cmd = ["taskset", "-c", str(args.cpu), binary, "--benchmark_filter=" + args.filter,
           "--benchmark_format=json"]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("before")
    p.add_argument("after")
    p.add_argument("--rounds", type=int, default=7)
    p.add_argument("--cpu", type=int, default=2)
    p.add_argument("--filter", default="Autoplay")
    args = p.parse_args()
    samples = {"before": {}, "after": {}}
    for r in range(args.rounds):
        for side, binary in (("before", args.before), ("after", args.after)):
            for name, bench in run(binary, args).items():
                for key, _ in COUNTERS:
                    if key in bench:
                        samples[side].setdefault(name, {}).setdefault(key, []).append(float(bench[key]))
        print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)
    print(f"Medians of {args.rounds} alternating runs on core {args.cpu}.\n")
    print("| benchmark | figure | before | after | after/before |")
    print("|---|---|---:|---:|---:|")
    for name in samples["before"]:
        for key, label in COUNTERS:
            b = samples["before"][name].get(key)
            a = samples["after"].get(name, {}).get(key)
            if not b or not a:
                continue
            mb, ma = statistics.median(b), statistics.median(a)
            ratio = ma / mb if mb else float("nan")
            print(f"| {name.removeprefix('BM_')} | {label} | {mb:,.1f} | {ma:,.1f} | {ratio:.2f}x |")


if __name__ == "__main__":
    main()
