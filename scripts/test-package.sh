#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, and runs the installed programs from a copy
# of the installed kit: qorvapp in a terminal (tmux) up to its role menu, flidump on play.dat,
# and the man pages through man. Removes the package again at the end. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "test-package: needs root to install the package; skipped" >&2
  exit 0
fi

make package
deb=$(ls -t build/qorv-kit_*.deb | head -n 1)
echo "== installing $deb"
apt-get install -y --reinstall "./$deb"
trap 'apt-get remove -y qorv-kit >/dev/null 2>&1 || true' EXIT

work=$(mktemp -d)
cp -r /usr/share/qorv-kit "$work/kit"

echo "== flidump on the installed play.dat"
/usr/bin/flidump "$work/kit/play.dat" | tail -n 1

echo "== qorvapp in a terminal, up to its role menu"
session=qorv-package-test-$$
tmux kill-session -t "$session" 2>/dev/null || true
tmux new-session -d -s "$session" -x 80 -y 25 -c "$work/kit" "TERM=xterm-256color /usr/bin/qorvapp; sleep 5"
wait_for() {
  for _ in $(seq 1 100); do
    if tmux capture-pane -p -t "$session" | grep -q "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}
found=no
if wait_for "ENTER"; then
  tmux send-keys -t "$session" Enter
  wait_for "apply as programmer" && found=yes
fi
tmux capture-pane -p -t "$session" | sed -n '17,22p'
tmux send-keys -t "$session" Escape
sleep 0.5
tmux kill-session -t "$session" 2>/dev/null || true
rm -rf "$work"
if [ "$found" != yes ]; then
  echo "test-package: qorvapp did not reach its role menu" >&2
  exit 1
fi

echo "== man pages"
for page in qorvapp fliview flidump; do
  man -P cat "$page" 2>/dev/null | head -n 3 | grep -q "NAME" || { echo "man $page failed" >&2; exit 1; }
done
echo "test-package: the package installs and runs"
