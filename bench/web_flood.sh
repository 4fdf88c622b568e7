#!/usr/bin/env bash
# qorvweb while one address floods it with half-open requests, against the same server with the
# limits per address lifted; and its processor time when the open files run out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
qorvweb="$root/build/bench/bin/qorvweb"
[ -x "$qorvweb" ] || qorvweb="$root/build/bin/qorvweb"
python3 "$root/bench/web_flood.py" "$qorvweb" "$root/kit"
