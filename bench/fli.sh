#!/usr/bin/env bash
# flidump's looping decode of the sample animation against ffmpeg's over the same 100 passes,
# in one hyperfine run so both see the same machine state.
set -euo pipefail
cd "$(dirname "$0")/.."
sample=../shared/corpus/a.fli
flidump=build/bench/bin/flidump
if [ ! -f "$sample" ]; then
  echo "fli.sh: no sample corpus at $sample; skipped"
  exit 0
fi
hyperfine --warmup 3 --runs 20 -N \
  "$flidump --loops 100 $sample" \
  "ffmpeg -v error -stream_loop 99 -i $sample -f null -"
