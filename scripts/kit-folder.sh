#!/usr/bin/env bash
# Puts a fresh copy of the kit's files into a folder for `make run` and `make view`, and keeps
# everything else there: a record (qorv.*) written in an earlier run is never touched.
#   scripts/kit-folder.sh FOLDER
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/kit-folder.sh FOLDER" >&2
  exit 2
fi
folder=$1
kit=$(dirname "$0")/../kit
mkdir -p "$folder"
# A kit file someone replaced by a link is replaced in turn, never written through.
cp --remove-destination "$kit"/*.ans "$kit"/*.dat "$kit"/*.fli "$folder"/
for record in "$folder"/qorv.*; do
  [ -e "$record" ] || [ -L "$record" ] || continue
  echo "Kept the record $record from an earlier run ($(stat -c %s "$record") bytes)."
done
