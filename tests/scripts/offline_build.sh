#!/usr/bin/env bash
# The release build as `make` configures it, in a folder of its own, on a machine where npm's
# registry is a closed port, npm's cache is empty and Boost cannot be found: the terminal
# programs must build all the same.
#   offline_build.sh SOURCE_ROOT BUILD_FOLDER
set -euo pipefail
root=$1
folder=$2
registry_port=9
if (exec 3<>"/dev/tcp/127.0.0.1/$registry_port") 2>/dev/null; then
  echo "offline_build: port $registry_port answers here, so it cannot stand for an unreachable registry" >&2
  exit 1
fi
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY npm_config_proxy npm_config_https_proxy
export npm_config_registry=http://127.0.0.1:$registry_port/
export npm_config_cache=$folder/npm-cache
export npm_config_fetch_retries=0
jobs=$(nproc)
((jobs <= 4)) || jobs=4
cd "$root"
cmake --preset release -DQORV_WEB=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON -B "$folder"
cmake --build "$folder" -j "$jobs"
