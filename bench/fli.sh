#!/usr/bin/env bash
# flidump's looping decode against the bar of a minimal decoder (fli_reference), ffmpeg and
# Pillow: per file a paired run against the reference (and, on the files of full-screen copies,
# against a bare memcpy of each frame) and one against the other two, each over the same passes
# so the programs see the same machine state. Against the reference the runs alternate, one of
# each program a round, each round starting with the next: on a machine whose speed drifts,
# ten runs of one program and then ten of the other would compare different machines. Then the
# peak memory of each program (GNU time), fliview's under a virtual X server and in a terminal
# with 256 colours.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bin
out=build/bench/fli
mkdir -p "$out"
"$bin/fli_samples" "$out"

# FILE:SHORT:LONG passes. Against ffmpeg and Pillow, SHORT passes keep flidump decoding for
# some 30 ms or more, well over its start-up of about 1.5 ms, while the others, far slower,
# finish in reasonable time. Against the reference, LONG passes (a few hundred ms) leave
# start-up under 1 % of the run, so the ratio is the decoders' own.
files=()
if [ -f ../shared/corpus/a.fli ]; then
  files+=(../shared/corpus/a.fli:400:10000)
else
  echo "fli.sh: no sample corpus at ../shared/corpus; a.fli skipped"
fi
files+=(kit/play.dat:200:2000 kit/bars.fli:600:6000 kit/plasma.fli:2000:100000 "$out/brun.fli:100:1000"
  "$out/copy.fli:300:3000" "$out/brun_large.fli:50:500" "$out/copy_large.fli:150:1500")

for entry in "${files[@]}"; do
  IFS=: read -r file short long <<<"$entry"
  frames=$("$bin/flidump" "$file" | awk 'NR == 1 { print $2 }')
  # The bar must decode what flidump decodes, picture and colour map of every record.
  if ! cmp -s <("$bin/flidump" --raw "$file") <("$bin/fli_reference" --raw "$file"); then
    echo "fli.sh: $file: fli_reference decodes other pictures than flidump" >&2
    exit 1
  fi
  json="$out/$(basename "$file")"
  # NAME COMMAND pairs; a file of full-screen copies is also run against a bare memcpy per frame.
  commands=(flidump "$bin/flidump --loops $long $file" reference "$bin/fli_reference --loops $long $file")
  [[ $(basename "$file") == copy* ]] && commands+=(memcpy "$bin/fli_reference --memcpy $long $file")
  programs=$((${#commands[@]} / 2))
  warmup=()
  for ((i = 0; i < programs; i++)); do warmup+=(-n "${commands[2 * i]}" "${commands[2 * i + 1]}"); done
  hyperfine -N --warmup 2 --runs 1 --style none "${warmup[@]}" >/dev/null
  rounds=()
  for round in $(seq 10); do
    # Each round starts with the next program in turn.
    order=()
    for ((i = 0; i < programs; i++)); do
      p=$(((i + round) % programs))
      order+=(-n "${commands[2 * p]}" "${commands[2 * p + 1]}")
    done
    hyperfine -N --runs 1 --style none --export-json "$json.reference.$round.json" "${order[@]}" >/dev/null
    rounds+=("$json.reference.$round.json")
  done
  /usr/bin/python3 bench/fli_summary.py "$file" "$long" "$frames" "${rounds[@]}"
  hyperfine -N --warmup 2 --runs 10 --style none --export-json "$json.others.json" \
    -n flidump "$bin/flidump --loops $short $file" \
    -n ffmpeg "ffmpeg -v error -stream_loop $((short - 1)) -i $file -f null -" \
    -n pillow "/usr/bin/python3 bench/fli_pillow.py $short $file" >/dev/null
  /usr/bin/python3 bench/fli_summary.py "$file" "$short" "$frames" "$json.others.json"
done

# Peak memory: the decoders over 100 passes of the first file; fliview playing it for 4 s.
sample=${files[0]%%:*}
echo "peak memory (maximum resident set size, GNU time), $(basename "$sample"):"
peak() {
  local what=$1
  shift
  /usr/bin/time -f "%M" -o "$out/peak" "$@" >/dev/null 2>&1 || true
  printf "  %-28s %6d KB\n" "$what" "$(tail -1 "$out/peak")"
}
peak flidump "$bin/flidump" --loops 100 "$sample"
peak reference "$bin/fli_reference" --loops 100 "$sample"
peak ffmpeg ffmpeg -v error -stream_loop 99 -i "$sample" -f null -
peak pillow /usr/bin/python3 bench/fli_pillow.py 100 "$sample"

# fliview needs a terminal: script gives it one; timeout ends it with SIGTERM after 4 s.
play() {
  script -qfec "stty rows 100 cols 320; /usr/bin/time -f %M -o $out/peak timeout --foreground -s TERM 4 $bin/fliview $sample" \
    /dev/null </dev/null >/dev/null 2>&1 || true
}
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  sleep 0.1
done
(export DISPLAY=":$(cat "$out/display")" && play)
# GNU time reports the largest process of the tree; on a server without direct rendering
# fliview starts no renderer probe, so that is fliview.
printf "  %-28s %6d KB\n" "fliview, window (Xvfb)" "$(tail -1 "$out/peak")"
(unset DISPLAY WAYLAND_DISPLAY && export TERM=xterm-256color && play)
printf "  %-28s %6d KB\n" "fliview, terminal picture" "$(tail -1 "$out/peak")"
