#!/usr/bin/env bash
# fliview's intro on a terminal picture over links of 200 KB/s, 1 MB/s and an unthrottled one:
# how long until the intro's output ends, and how many bytes went. The intro lasts about 6 s;
# a slow link should drop frames, not stretch the intro.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fliview="$(realpath "${FLIVIEW:-$root/build/bench/bin/fliview}" 2>/dev/null || true)"
[ -x "$fliview" ] || fliview="$root/build/bin/fliview"
kit=$(mktemp -d)
trap 'rm -rf "$kit"' EXIT
cp "$root"/kit/*.ans "$root"/kit/*.dat "$root"/kit/*.fli "$kit"/
for rate in 200000 1000000 1000000000; do
  python3 - "$fliview" "$kit" "$rate" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time
program, kit, rate = sys.argv[1], sys.argv[2], int(sys.argv[3])
pid, fd = pty.fork()
if pid == 0:
    os.chdir(kit)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(TERM="xterm-256color", COLORTERM="truecolor")
    os.execve(program, [program], env)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 0, 0))
start = last = time.time()
total = 0
while time.time() - start < 120:
    ready, _, _ = select.select([fd], [], [], 1.5)
    if not ready:
        break
    data = os.read(fd, 4096)
    total += len(data)
    last = time.time()
    time.sleep(len(data) / rate)
print(f"link {rate / 1000:.0f} KB/s: intro output ended after {last - start:.1f} s, {total / 1e6:.1f} MB sent")
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)
PY
done
