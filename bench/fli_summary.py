#!/usr/bin/python3
"""Summarises one paired run of fli.sh, from one or more hyperfine exports (rounds of it): each
program's wall time over all of them (min / median / max), its frames a second at the median,
and flidump's speed against each of the others, with the figures flidump must reach.
Usage: fli_summary.py FILE LOOPS FRAMES JSON..."""
import json
import statistics
import sys

# Frames decoded in LOOPS passes over a file of FRAMES frames: flidump and the reference show
# frame 1, then records 2 .. N+1 in each pass; ffmpeg reads all N+1 records in each pass;
# Pillow reads frames 1 .. N.
FRAMES = {
    "flidump": lambda loops, n: 1 + loops * n,
    "reference": lambda loops, n: 1 + loops * n,
    "memcpy": lambda loops, n: 1 + loops * n,
    "ffmpeg": lambda loops, n: loops * (n + 1),
    "pillow": lambda loops, n: loops * n,
}

# The least flidump must reach: its frame rate over the other's, on which files.
FIGURES = {
    "reference": (1.0, lambda name: True),
    # Within 1.1 of the bare move of each frame, on the files of full-screen copies.
    "memcpy": (1 / 1.1, lambda name: name.startswith("copy")),
    "pillow": (1.0, lambda name: True),
    "ffmpeg": (20.0, lambda name: name == "a.fli"),
}


def main():
    file, loops, frames, paths = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    name = file.rsplit("/", 1)[-1]
    times = {}  # each program's run times over all rounds, flidump first
    for path in paths:
        with open(path) as source:
            for result in sorted(json.load(source)["results"], key=lambda r: r["command"] != "flidump"):
                times.setdefault(result["command"], []).extend(result["times"])
    rates = {program: FRAMES[program](loops, frames) / statistics.median(runs) for program, runs in times.items()}
    print(f"{name}: {frames} frames, {loops} passes, {len(times['flidump'])} runs")
    print(f"  {'program':10} {'min ms':>9} {'median ms':>10} {'max ms':>9} {'frames/s':>12} {'flidump is':>11}")
    for program, runs in times.items():
        ratio = rates["flidump"] / rates[program]
        print(f"  {program:10} {min(runs) * 1e3:9.2f} {statistics.median(runs) * 1e3:10.2f} "
              f"{max(runs) * 1e3:9.2f} {rates[program]:12.0f} {ratio:10.2f}x")
    for program, (least, applies) in FIGURES.items():
        if program in rates and applies(name):
            ratio = rates["flidump"] / rates[program]
            verdict = "reached" if ratio >= least else "NOT reached"
            print(f"  figure: flidump at least {least:.2f}x {program}: {ratio:.2f}x, {verdict}")


main()
