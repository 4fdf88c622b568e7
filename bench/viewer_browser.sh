#!/usr/bin/env bash
# a.fli in Debian's chromium through qorvweb's viewer: frames shown per second (viewer_browser.cjs).
# Skipped when the sample file or chromium is not on this machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sample="$root/../shared/corpus/a.fli"
if [ ! -f "$sample" ]; then
  echo "viewer_browser: skipped: no $sample"
  exit 0
fi
kit=$(mktemp -d)
trap 'rm -rf "$kit"' EXIT
cp "$root"/kit/*.ans "$root"/kit/play.dat "$sample" "$kit"/
status=0
QORVWEB="$root/build/bench/bin/qorvweb" QORV_KIT="$kit" NODE_PATH="$root/build/bench/web/npm/node_modules" \
  node "$root/bench/viewer_browser.cjs" || status=$?
[ "$status" -eq 77 ] && exit 0
exit "$status"
