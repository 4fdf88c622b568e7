#!/usr/bin/env bash
# Remakes the README's pictures of qorvapp as the program shows its screens.
#   tools/capture/capture-pictures.sh [CAPTURE_BINARY]   (default: build/bin/capture_qorvapp)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tool="${1:-$root/build/bin/capture_qorvapp}"
"$tool" "$root/kit" "$root/docs/screens"
