#!/usr/bin/env bash
# Runs every benchmark of the bench build: the Google Benchmark programs (*_bench) and the
# whole-process measurements (bench/*.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
for bench in build/bench/bin/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script"
done
