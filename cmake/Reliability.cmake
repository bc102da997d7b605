# Builds for reliability work, both off by default so that the normal build needs neither clang nor sanitizers.
#
# CVN_SANITIZE: every library, program and test with AddressSanitizer and UBSan at -O1 (gcc or clang); any
#   finding stops the process, so the whole test suite runs as the sanitizers' test.
# CVN_FUZZ: the fuzz targets of fuzz/ (clang only). The libraries are compiled with libFuzzer's coverage
#   (fuzzer-no-link) and both sanitizers; only the targets link libFuzzer's main.
option(CVN_SANITIZE "Build everything with AddressSanitizer and UBSan at -O1" OFF)
option(CVN_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)

set(_cvn_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(CVN_SANITIZE OR CVN_FUZZ)
  add_compile_options(${_cvn_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()
if(CVN_SANITIZE)
  add_compile_options(-O1)
endif()
if(CVN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CVN_FUZZ needs clang (for instance CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
