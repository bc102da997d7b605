#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under CTest (widgets on the offscreen platform).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CVN_TEST_BUILD_DIR:-$here/build-test}"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir "$build" --output-on-failure -j 2
