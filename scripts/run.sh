#!/usr/bin/env bash
# Installs what is missing, builds, puts the program into ./programa and starts it there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
cmake --install "$top/build" --prefix "$top/programa" >/dev/null
cd "$top/programa"
LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 exec ./cavoro "$@"
