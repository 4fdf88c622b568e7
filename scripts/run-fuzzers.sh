#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for FUZZ_SECONDS each (default 60), FUZZ_JOBS
# targets at a time (default 1), each with its seeds (fuzz/seeds/NAME), its dictionary
# (fuzz/dictionaries/NAME.dict) and a corpus folder of its own under build/fuzz/corpus. FUZZERS
# chooses targets by name (default: all). Each target's output goes to build/fuzz/logs/NAME.log;
# what it found goes to build/fuzz/artifacts. At the end a line per target: inputs run,
# executions per second, and coverage (cov, ft) after the seeds and at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Absolute names throughout: targets that open files by name work in a folder of their own.
root=$(pwd)
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
# The sample FLI files beside the project, when there are any (never copied into it).
shared_corpus=$root/../shared/corpus
mkdir -p build/fuzz/logs build/fuzz/artifacts
rm -f build/fuzz/logs/failed

run_one() {
  local name=$1 fuzzer=$root/build/fuzz/bin/$1
  local corpus=$root/build/fuzz/corpus/$name seeds=$root/fuzz/seeds/$name dict=$root/fuzz/dictionaries/$name.dict
  local args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048
              -artifact_prefix="$root/build/fuzz/artifacts/$name-")
  local folders=("$corpus")
  mkdir -p "$corpus"
  [ -f "$dict" ] && args+=(-dict="$dict")
  [ -d "$seeds" ] && folders+=("$seeds")
  [ "$name" = fli_fuzzer ] && [ -d "$shared_corpus" ] && folders+=("$shared_corpus")
  # Standard input is empty, so a name the target opens can never wait on this terminal.
  "$fuzzer" "${args[@]}" "${folders[@]}" </dev/null >"build/fuzz/logs/$name.log" 2>&1
}

summary() {
  local name=$1 log=build/fuzz/logs/$1.log
  local start end runs speed
  start=$(grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$log" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  end=$(grep -E '^#[0-9]+[[:space:]]' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  runs=$(grep -oE 'stat::number_of_executed_units:[[:space:]]+[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  speed=$(grep -oE 'stat::average_exec_per_sec:[[:space:]]+[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  printf '%-28s inputs %-11s exec/s %-7s start %-20s end %s\n' "$name" "${runs:-?}" "${speed:-?}" \
    "${start:-?}" "${end:-?}"
}

names=()
for fuzzer in build/fuzz/bin/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  if [ -n "${FUZZERS:-}" ] && [[ " $FUZZERS " != *" $name "* ]]; then continue; fi
  names+=("$name")
done

# A queue of targets over `jobs` workers; each worker takes the next name when it is free.
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== $name for ${seconds}s"
  ( run_one "$name" || { echo "$name" >>build/fuzz/logs/failed; exit 1; } ) &
  running=$((running + 1))
done
wait || true

status=0
for name in "${names[@]}"; do summary "$name"; done
if [ -f build/fuzz/logs/failed ]; then
  for name in $(cat build/fuzz/logs/failed); do
    echo "== $name failed; the end of build/fuzz/logs/$name.log:"
    tail -n 40 "build/fuzz/logs/$name.log"
  done
  rm -f build/fuzz/logs/failed
  status=1
fi
exit $status
