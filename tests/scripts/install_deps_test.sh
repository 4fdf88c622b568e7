#!/usr/bin/env bash
# The set-up script's layers and its word to a user who is not root: each layer asks for the
# build packages and its own, and the line to run as root has sudo in front only where sudo
# is installed. dpkg-query and id are stand-ins that say nothing is installed and the user
# is not root.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' > "$work/bin/id"
chmod +x "$work/bin/dpkg-query" "$work/bin/id"
# Only the commands the script needs, so that a sudo of the machine is not found.
for tool in bash grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done

said() { PATH=$work/bin "$root/scripts/install-deps.sh" "$@" 2>&1 && fail "install-deps.sh $* succeeded"; true; }

build=$(said build)
[[ $build == *"  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends build-essential cmake"* ]] ||
  fail "no root line: $build"
# The terminal programs build without Boost, Node, npm or the console fonts.
[[ $build != *sudo* && $build != *libgtest-dev* && $build != *libboost* && $build != *nodejs* &&
  $build != *console-data* ]] ||
  fail "build asks for more: $build"
web=$(said web)
[[ $web == *build-essential* && $web == *libboost-dev* && $web == *nodejs* && $web != *libgtest-dev* ]] ||
  fail "web layer: $web"
test=$(said test)
[[ $test == *build-essential* && $test == *libboost-dev* && $test == *libgtest-dev* && $test == *xvfb* &&
  $test == *console-data* && $test != *lintian* ]] || fail "test layer: $test"
for layer in package fuzz bench; do
  [[ $(said $layer) == *libboost-dev* ]] || fail "the $layer layer builds qorvweb without Boost"
done
[[ $(said package) == *lintian* && $(said fuzz) == *clang* && $(said bench) == *hyperfine* ]] ||
  fail "the other layers"

printf '#!/bin/sh\n' > "$work/bin/sudo" && chmod +x "$work/bin/sudo"
[[ $(said build) == *"  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y"* ]] || fail "no sudo where sudo exists"
PATH=$work/bin "$root/scripts/install-deps.sh" nonsense 2>/dev/null && fail "an unknown layer"
[ $? -eq 2 ] || fail "an unknown layer is not a usage error"
echo "install-deps: layers and the root line"
