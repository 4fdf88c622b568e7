#!/usr/bin/env bash
# The run folders' scripts keep records: a second refresh of the kit leaves qorv.* as it was
# and puts back kit files that were changed or replaced by links; saving the records before
# a clean moves each one out and says where.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run=$work/build/run
"$root/scripts/kit-folder.sh" "$run" >/dev/null
cmp -s "$root/kit/qorvstrt.ans" "$run/qorvstrt.ans" || fail "first copy of the kit"

printf '"Reed"\r\n' > "$run/qorv.art"
cp "$run/qorv.art" "$work/sent.art"
echo changed > "$run/qorvstrt.ans"
echo "outside the kit" > "$work/outside"
rm "$run/qorvend.ans" && ln -s "$work/outside" "$run/qorvend.ans"

said=$("$root/scripts/kit-folder.sh" "$run")
cmp -s "$run/qorv.art" "$work/sent.art" || fail "the record changed on the second refresh"
[[ $said == *"$run/qorv.art"* ]] || fail "the kept record is not named: $said"
cmp -s "$root/kit/qorvstrt.ans" "$run/qorvstrt.ans" || fail "a changed kit file is not put back"
[ ! -L "$run/qorvend.ans" ] && cmp -s "$root/kit/qorvend.ans" "$run/qorvend.ans" || fail "a link stays a link"
[ "$(cat "$work/outside")" = "outside the kit" ] || fail "the refresh wrote through a link"

mkdir -p "$work/build/view" && echo mus > "$work/build/view/qorv.mus"
mkdir -p "$work/build/web/records" "$work/build/web/sessions/session-x1"
web=20261224T095004Z-artist-0123456789abcdef.art
echo web > "$work/build/web/records/$web"
echo stuck > "$work/build/web/sessions/session-x1/qorv.pgm"
said=$("$root/scripts/save-records.sh" "$work/build" "$work/saved")
moved=("$work"/saved/*/run/qorv.art)
[ -f "${moved[0]}" ] && cmp -s "${moved[0]}" "$work/sent.art" || fail "the record was not moved: $said"
[ -f "$work"/saved/*/view/qorv.mus ] || fail "the viewer folder's record was not moved"
[ -f "$work"/saved/*/web/records/$web ] || fail "a record the web door collected was not moved"
[ -f "$work"/saved/*/web/sessions/session-x1/qorv.pgm ] || fail "a record left in a session folder was not moved"
[[ $said == *"${moved[0]}"* ]] || fail "where the record went is not said: $said"
! compgen -G "$run/qorv.*" >/dev/null || fail "a record is left in the build tree"
[ -z "$(ls -A "$work/build/web/records")" ] || fail "a web record is left in the build tree"
[ -z "$("$root/scripts/save-records.sh" "$work/build" "$work/saved")" ] || fail "nothing to save says something"
echo "kit folder scripts: records kept"
