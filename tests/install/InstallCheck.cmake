# Installs the build folder BUILD_DIR into PREFIX and checks what an installed Corvana needs: both programs in
# bin with the catalogue, the help file, the manual and the modules loaded on first use beside them (the
# programs look in their own folder), the man page of corvana-calc in share/man/man1, and an installed
# corvana-calc that opens the catalogue beside it without being told where it is.
# Run with: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P InstallCheck.cmake
if(NOT BUILD_DIR OR NOT PREFIX)
  message(FATAL_ERROR "BUILD_DIR and PREFIX are required")
endif()
file(REMOVE_RECURSE "${PREFIX}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

foreach(file bin/corvana bin/corvana-calc bin/corvana-report bin/cvn.sdb bin/CVN_EN.qch bin/Manual.pdf bin/libcvn-spreadsheet.so bin/libcvn-help.so
             share/man/man1/corvana-calc.1)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(program bin/corvana bin/corvana-calc bin/corvana-report)
  if(IS_DIRECTORY "${PREFIX}/${program}")
    message(FATAL_ERROR "${program} is a folder, not a program")
  endif()
endforeach()

# The man page is the program's own: its title line and the command names of the calculations.
file(READ "${PREFIX}/share/man/man1/corvana-calc.1" man)
foreach(part ".TH CORVANA\\-CALC 1" ".SS dc\\-bias" ".SS perf\\-factor" ".SS hysteresis" ".SS report")
  string(FIND "${man}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed man page lacks \"${part}\"")
  endif()
endforeach()

# The installed corvana-calc, run from elsewhere, finds the installed catalogue beside it: the material list
# has its header and at least one material.
execute_process(COMMAND "${PREFIX}/bin/corvana-calc" list materials --csv
                WORKING_DIRECTORY "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed corvana-calc did not open its catalogue (${rc}): ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines count)
if(count LESS 2 OR NOT out MATCHES "^name,")
  message(FATAL_ERROR "the installed corvana-calc listed no materials:\n${out}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
