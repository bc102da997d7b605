#!/usr/bin/env bash
# Builds everything with clang 14, AddressSanitizer and UBSan at -O1 (CMake options CVN_SANITIZE and CVN_FUZZ:
# the libFuzzer targets of fuzz/ come from the same build) and runs the whole test suite under CTest; any
# sanitizer finding fails the test that met it. Build folder: build-asan (or CVN_ASAN_BUILD_DIR); parallel
# jobs: CVN_JOBS (default 2).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CVN_ASAN_BUILD_DIR:-$here/build-asan}"
jobs="${CVN_JOBS:-2}"
"$here/scripts/install-deps.sh"
source "$here/scripts/sanitized-build.sh"
configure_sanitized_build "$here" "$build"
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
# Leaks are reported too; Qt's and fontconfig's process-lifetime caches are not leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
