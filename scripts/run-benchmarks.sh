#!/usr/bin/env bash
# Runs every benchmark of the bench build: the Google Benchmark programs (*_bench) and the
# whole-process measurements (bench/*.sh). One that fails does not keep the others from
# running; the failures are listed at the end and the status is then 1.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=()
for bench in build/bench/bin/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || failed+=("$(basename "$bench")")
done
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script" || failed+=("$(basename "$script")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "run-benchmarks: failed: ${failed[*]}" >&2
  exit 1
fi
