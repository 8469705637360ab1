#!/usr/bin/env bash
# Configures and builds the program, its tests and benchmarks into ./build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
launcher=()
# A compiler cache makes rebuilds of unchanged sources (a second work tree, CI on a warm machine) cheap.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
# CAVORO_JOBS limits the parallel compiles (several work trees building on one machine).
cmake --build "$top/build" -j "${CAVORO_JOBS:-$(nproc)}"
