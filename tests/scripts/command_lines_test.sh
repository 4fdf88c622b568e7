#!/usr/bin/env bash
# Every program of build/bin answers --help (or -h, the same) and --version on standard output
# with status 0, its help no wider than 80 columns, refuses an option it does not know with
# status 2, saying so, and ends with status 1 and a message when its output cannot be written
# (a full disk, /dev/full), the tools' own output included. fliview names a file it cannot play.
#   command_lines_test.sh BIN_FOLDER SOURCE_ROOT
set -uo pipefail
bin=$1
root=$2
if [ ! -c /dev/full ]; then
  echo "SKIP: /dev/full is not the full device here"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect STATUS STDOUT STDERR_PART COMMAND...: run with standard output to STDOUT, then check
# the status and a part of what was said on standard error.
expect() {
  local status=$1 output=$2 said=$3
  shift 3
  "$@" >"$output" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "$* ended with $got, not $status: $(cat "$work/err")"
  grep -qF -- "$said" "$work/err" || fail "$* did not say '$said': $(cat "$work/err")"
}

for program in qorvapp fliview flidump qorvrecords kitgen make_play_dat screenshot capture_qorvapp terminal_probe qorvweb; do
  run=$bin/$program
  help=$("$run" --help </dev/null) || fail "$program --help ended with $?"
  [[ $help == "usage: $program"* && $help == *--version* ]] || fail "$program --help printed: $help"
  [ "$("$run" -h </dev/null)" = "$help" ] || fail "$program -h is not its --help"
  wide=$(awk 'length($0) > 80' <<<"$help")
  [ -z "$wide" ] || fail "$program --help is wider than 80 columns: $wide"
  [[ $("$run" --version </dev/null) =~ ^$program\ \(QOrV\ kit\)\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    fail "$program --version"
  expect 1 /dev/full "$program: cannot write the output: No space left on device" "$run" --help
  expect 1 /dev/full "$program: cannot write the output" "$run" --version
  expect 2 "$work/out" "usage: $program" "$run" --no-such-option
  expect 2 "$work/out" "unknown option --no-such-option" "$run" --no-such-option
  [ ! -s "$work/out" ] || fail "$program wrote its usage error on standard output"
done

expect 2 "$work/out" "usage: flidump" "$bin/flidump" "$root/kit/play.dat" "$root/kit/bars.fli"
# With no display at all, fliview still names the file it could not have played.
expect 1 "$work/out" "fliview: nosuch.fli: File specified dosen't exist" \
  env -u DISPLAY -u WAYLAND_DISPLAY "$bin/fliview" "$root/kit/bars.fli" nosuch.fli
grep -q "bars.fli" "$work/err" && fail "fliview named bars.fli, which is an animation: $(cat "$work/err")"
for mode in "" --raw "--loops 1"; do
  # shellcheck disable=SC2086 # the mode is zero, one or two words
  expect 1 /dev/full "flidump: cannot write the output: No space left on device" \
    "$bin/flidump" $mode "$root/kit/play.dat"
done
expect 1 /dev/full "make_play_dat: cannot write the output: No space left on device" \
  "$bin/make_play_dat" "$work"
# The picture straight onto the full device: a half-written picture is removed only when it
# is a regular file, so as root the device itself stays.
expect 1 /dev/full "/dev/full: No space left on device" \
  "$bin/screenshot" --ans "$root/kit/qorvstrt.ans" /dev/full
# qorvrecords: no file is a usage error; a file that is not a whole record is named, status 1,
# while a whole one next to it is still listed.
expect 2 "$work/out" "qorvrecords: no folder or file" "$bin/qorvrecords"
printf '"Handle: Dusk"\r\n' >"$work/cut.art"
expect 1 "$work/out" "$work/cut.art: not a whole record: line 2, byte 16" "$bin/qorvrecords" "$work/cut.art"
grep -q '^RECEIVED ' "$work/out" || fail "qorvrecords printed no list heading: $(cat "$work/out")"
expect 1 /dev/full "qorvrecords: cannot write the output" "$bin/qorvrecords" --json "$work"
if [ ! -c /dev/full ]; then
  fail "the full device was removed"
  [ "$(id -u)" -eq 0 ] && rm -f /dev/full && mknod -m 666 /dev/full c 1 7
fi

[ "$failures" -eq 0 ] && echo "command lines: all programs answer alike"
exit $((failures > 0))
