#!/usr/bin/env bash
# Installs the Debian packages one of the kit's commands needs, in layers:
#   scripts/install-deps.sh [build|web|test|fuzz|bench|package]
# build (the default) is what building and running the terminal programs need, with no
# network at build time; web adds qorvweb's; test, fuzz, bench and package add web's and their
# own. As root it runs apt-get; otherwise it prints the command to
# run as root and stops.
set -euo pipefail

layer=${1:-build}

# zlib: the kitty pictures are sent compressed, and font_table reads the console fonts with it.
build=(build-essential cmake ninja-build pkg-config libncurses-dev libsdl2-dev libx11-dev libpng-dev zlib1g-dev)
# qorvweb: Boost.Beast, the page's font, and npm to fetch the page's terminal. npm comes with
# some builds of nodejs and as a package of its own with Debian's.
web=(libboost-dev fonts-dejavu-core nodejs)
if ! command -v npm >/dev/null 2>&1; then
  web+=(npm)
fi
case "$layer" in
  build) extra=() ;;
  web) extra=("${web[@]}") ;;
  # console-data: a test checks the glyph tables kept in the source against its fonts.
  test) extra=("${web[@]}" console-data libgtest-dev libgmock-dev libvterm-dev libx11-dev xvfb xdotool ffmpeg clang libclang-rt-14-dev chromium libsixel-dev xterm mlterm kitty) ;;
  fuzz) extra=("${web[@]}" clang libclang-rt-14-dev libvterm-dev) ;;
  bench) extra=("${web[@]}" libbenchmark-dev libvterm-dev libx11-dev libxtst-dev libxdamage-dev xvfb xdotool ffmpeg hyperfine python3 python3-pil time libsixel-dev xterm kitty chromium) ;;
  package) extra=("${web[@]}" dpkg-dev dpkg-repack lintian tmux man-db systemd) ;;
  *)
    echo "usage: scripts/install-deps.sh [build|web|test|fuzz|bench|package]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${build[@]}" "${extra[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

command="DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "The kit's $layer step needs these Debian packages, which are not installed: ${missing[*]}" >&2
  if command -v sudo >/dev/null 2>&1; then
    echo "Install them with:" >&2
    echo "  sudo $command" >&2
  else
    echo "Install them as root (for example after su -) with:" >&2
    echo "  $command" >&2
  fi
  exit 1
fi

# Another apt run on the machine holds the lock for a while; wait for it rather than fail.
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=600)
if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
