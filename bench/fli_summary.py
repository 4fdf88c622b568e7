#!/usr/bin/python3
"""Summarises one paired hyperfine run of fli.sh: each program's wall time (min / median / max),
its frames a second at the median, and flidump's speed against each of the others, with the
figures flidump must reach. Usage: fli_summary.py JSON FILE LOOPS FRAMES"""
import json
import statistics
import sys

# Frames decoded in LOOPS passes over a file of FRAMES frames: flidump and the reference show
# frame 1, then records 2 .. N+1 in each pass; ffmpeg reads all N+1 records in each pass;
# Pillow reads frames 1 .. N.
FRAMES = {
    "flidump": lambda loops, n: 1 + loops * n,
    "reference": lambda loops, n: 1 + loops * n,
    "ffmpeg": lambda loops, n: loops * (n + 1),
    "pillow": lambda loops, n: loops * n,
}

# The least flidump must reach: its frame rate over the other's, on which files.
FIGURES = {
    "reference": (0.8, lambda name: True),
    "pillow": (1.0, lambda name: True),
    "ffmpeg": (20.0, lambda name: name == "a.fli"),
}


def main():
    path, file, loops, frames = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    name = file.rsplit("/", 1)[-1]
    with open(path) as source:
        results = json.load(source)["results"]
    rates = {}
    print(f"{name}: {frames} frames, {loops} passes, {len(results[0]['times'])} runs")
    print(f"  {'program':10} {'min ms':>9} {'median ms':>10} {'max ms':>9} {'frames/s':>12} {'flidump is':>11}")
    for result in results:
        program, times = result["command"], result["times"]
        median = statistics.median(times)
        rates[program] = FRAMES[program](loops, frames) / median
    for result in results:
        program, times = result["command"], result["times"]
        ratio = rates["flidump"] / rates[program]
        print(f"  {program:10} {min(times) * 1e3:9.2f} {statistics.median(times) * 1e3:10.2f} "
              f"{max(times) * 1e3:9.2f} {rates[program]:12.0f} {ratio:10.2f}x")
    for program, (least, applies) in FIGURES.items():
        if program in rates and applies(name):
            ratio = rates["flidump"] / rates[program]
            verdict = "reached" if ratio >= least else "NOT reached"
            print(f"  figure: flidump at least {least}x {program}: {ratio:.2f}x, {verdict}")


main()
