#!/usr/bin/env bash
# Renders the kit's five ANSI screens, as `type` shows them, into docs/screens/ for the README.
#   tools/screenshot/kit-pictures.sh [SCREENSHOT_BINARY]   (default: build/bin/screenshot)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tool="${1:-$root/build/bin/screenshot}"
mkdir -p "$root/docs/screens"
for name in qorvstrt qorvbar qorvapp qorvdone qorvend; do
  "$tool" --ans "$root/kit/$name.ans" "$root/docs/screens/$name.png"
done
