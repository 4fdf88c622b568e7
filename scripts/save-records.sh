#!/usr/bin/env bash
# Moves the records (qorv.*) out of the folders `make run` and `make view` use, and those
# `make web` collected (build/web/records, and a record left in a session folder it could not
# be moved from), into a folder of their own named after the time, so that `make clean` can remove the build tree; says
# where each one went. Stops with an error, moving nothing further, if a move fails.
#   scripts/save-records.sh BUILD_FOLDER SAVE_FOLDER
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: scripts/save-records.sh BUILD_FOLDER SAVE_FOLDER" >&2
  exit 2
fi
build=$1
save=$2/$(date +%Y%m%d-%H%M%S)
for record in "$build"/run/qorv.* "$build"/view/qorv.* "$build"/web/records/* "$build"/web/sessions/*/qorv.*; do
  [ -e "$record" ] || [ -L "$record" ] || continue
  target=$save/${record#"$build"/}
  mkdir -p "$(dirname "$target")"
  mv -n "$record" "$target"
  if [ -e "$record" ] || [ -L "$record" ]; then
    echo "Could not move the record $record to $target; nothing removed." >&2
    exit 1
  fi
  echo "Moved the record $record to $target."
done
