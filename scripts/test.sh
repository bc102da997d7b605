#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan (clang 14, -O1) and runs every
# test under CTest (widgets on the offscreen platform), then replays the fuzzers' reproducers and runs every
# fuzz target for CVN_FUZZ_SECONDS (default 60) on its seed corpus. Build folder: build-test (or
# CVN_TEST_BUILD_DIR). A sanitizer finding, a failed test or a fuzzer finding fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${CVN_TEST_BUILD_DIR:-$here/build-test}"
CVN_ASAN_BUILD_DIR="$build" "$here/scripts/sanitize.sh"
CVN_FUZZ_BUILD_DIR="$build" "$here/scripts/fuzz.sh"
