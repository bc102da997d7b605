# Sourced by sanitize.sh and fuzz.sh: one build configuration for both, clang 14 with AddressSanitizer, UBSan
# and libFuzzer's coverage, so that the test suite and the fuzz targets share one build.
configure_sanitized_build() { # <source folder> <build folder>
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCVN_SANITIZE=ON -DCVN_FUZZ=ON >/dev/null
}
