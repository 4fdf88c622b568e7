#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no error, no warning that is not
# overridden with its reason), installs it with apt, and runs the installed programs: qorvapp
# in a terminal (tmux) up to its role menu and out again at Escape, started in an empty folder
# so that its screens come from the installed kit, flidump on a copy of play.dat, qorvweb
# serving its page and font and ending at SIGTERM with status 0, its systemd unit checked by
# systemd-analyze, and the man pages through man.
# Every wait is for an event, with a deadline. At the end a qorv-kit that was installed before
# is put back (saved first with dpkg-repack); otherwise the package is removed again. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "test-package: needs root to install the package; skipped" >&2
  exit 0
fi

# Another apt run on the machine holds the lock for a while; wait for it rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)

make package
deb=$(ls -t build/qorv-kit_*.deb | head -n 1)
echo "== lintian on $deb"
lintian --fail-on error,warning "$deb"

saved=$(mktemp -d)
previous=$( (dpkg-query -W -f='${db:Status-Status} ${Version}' qorv-kit 2>/dev/null || true) | awk '$1 == "installed" {print $2}')
if [ -n "$previous" ]; then
  echo "== qorv-kit $previous is installed: saving it to put it back at the end"
  (cd "$saved" && dpkg-repack qorv-kit >/dev/null) || echo "test-package: could not save qorv-kit $previous" >&2
fi
put_back() {
  local copy=
  for copy in "$saved"/qorv-kit_*.deb; do [ -f "$copy" ] || copy=; done
  if [ -n "$copy" ]; then
    if "${apt[@]}" install -y --allow-downgrades --reinstall "$copy" >/dev/null 2>&1; then
      echo "test-package: put back qorv-kit $previous, as it was before the test"
      rm -rf "$saved"
    else
      echo "test-package: could not put back qorv-kit $previous; its package is $copy" >&2
    fi
    return
  fi
  "${apt[@]}" remove -y qorv-kit >/dev/null 2>&1 || true
  rm -rf "$saved"
  if [ -n "$previous" ]; then
    echo "test-package: removed qorv-kit; the $previous installed before could not be saved" >&2
  else
    echo "test-package: removed qorv-kit again (it was not installed before)"
  fi
}
trap put_back EXIT

# Waits for an event: runs the command until it succeeds, for 30 s at the most.
wait_until() {
  local deadline=$((SECONDS + 30))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

echo "== installing $deb"
"${apt[@]}" install -y --reinstall "./$deb"

work=$(mktemp -d)
cp -r /usr/share/qorv-kit "$work/kit"
mkdir "$work/empty"

echo "== flidump on the installed play.dat"
/usr/bin/flidump "$work/kit/play.dat" | tail -n 1

echo "== qorvapp in a terminal, up to its role menu and out at Escape"
# A tmux server of the test's own, whose pane stays after qorvapp ends, so its status can be read.
session=qorv-package-test-$$
echo "set -g remain-on-exit on" >"$work/tmux.conf"
in_tmux() { tmux -L "$session" -f "$work/tmux.conf" "$@"; }
shows() { in_tmux capture-pane -p -t "$session" | grep -q "$1"; }
# The status is written by the shell that started qorvapp: tmux may see the terminal close
# before it reaps the program, and then never learns the status.
ended_with_status_0() { [ "$(cat "$work/status" 2>/dev/null)" = 0 ]; }
in_tmux new-session -d -s "$session" -x 80 -y 25 -c "$work/empty" \
  "TERM=xterm-256color /usr/bin/qorvapp; echo \$? >'$work/status'"
found=no
if wait_until shows "ENTER"; then
  in_tmux send-keys -t "$session" Enter
  wait_until shows "apply as programmer" && found=yes
fi
in_tmux capture-pane -p -t "$session" | sed -n '17,22p'
ended=no
if [ "$found" = yes ]; then
  in_tmux send-keys -t "$session" Escape
  wait_until ended_with_status_0 && ended=yes
fi
in_tmux kill-server 2>/dev/null || true
rm -rf "$work"
if [ "$found" != yes ]; then
  echo "test-package: qorvapp did not reach its role menu" >&2
  exit 1
fi
if [ "$ended" != yes ]; then
  echo "test-package: qorvapp did not end with status 0 at Escape on its role menu" >&2
  exit 1
fi

echo "== qorvweb serving the installed kit"
web=$(mktemp -d)
/usr/bin/qorvweb --kit /usr/share/qorv-kit --records "$web/records" --listen 127.0.0.1:0 2>"$web/log" &
server=$!
port=
listening() {
  port=$(grep -oE 'listening on http://127\.0\.0\.1:[0-9]+' "$web/log" | grep -oE '[0-9]+$' || true)
  [ -n "$port" ]
}
wait_until listening || true
fetch() {
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\n\r\n' "$1" "$port" >&3
  head -c 200 <&3 | head -n 1
  exec 3<&-
}
served=no
if [ -n "$port" ] && [[ $(fetch /) == "HTTP/1.1 200"* ]] && [[ $(fetch /kit-mono.ttf) == "HTTP/1.1 200"* ]] &&
  [[ $(fetch /xterm.js) == "HTTP/1.1 200"* ]]; then
  served=yes
fi
kill -TERM "$server"
status=0
wait "$server" || status=$?
cat "$web/log"
rm -rf "$web"
if [ "$served" != yes ] || [ "$status" -ne 0 ]; then
  echo "test-package: qorvweb did not serve its page (or ended with $status at SIGTERM)" >&2
  exit 1
fi

echo "== qorvweb's systemd unit"
# Offline: its commands must exist and its settings parse; nothing is started.
systemd-analyze verify /lib/systemd/system/qorvweb.service

echo "== man pages"
for page in qorvapp fliview flidump qorvrecords qorvweb; do
  man -P cat "$page" 2>/dev/null | head -n 3 | grep -q "NAME" || { echo "man $page failed" >&2; exit 1; }
done
echo "test-package: the package installs and runs"
