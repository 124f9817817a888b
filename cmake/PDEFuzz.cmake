# The fuzz targets of Tests/Fuzz, seen from the main tree: the fuzz tree
# (cmake/PDEFuzzTree.cmake) is made and built with clang in <build>/fuzz, as
# part of every build, whatever compiler and generator this tree has; each
# target then runs briefly as a test (Tests/Fuzz/Fuzzers.cmake lists them).
# New inputs go to <build>/fuzz-corpus/<target>; the seeds stay untouched.
find_program(PDE_CLANG NAMES clang clang-14)
find_program(PDE_CLANGXX NAMES clang++ clang++-14)
if(NOT PDE_CLANG OR NOT PDE_CLANGXX)
  message(STATUS "No clang: the fuzz targets are not built (PDE_FUZZ)")
  return()
endif()

include(ExternalProject)
set(PDE_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR half "(${cores} + 1) / 2")
set(PDE_FUZZ_JOBS ${half} CACHE STRING "Parallel jobs of the fuzz tree's build under Ninja")
# Makefiles share the outer make's job server; Ninja runs the tree's build
# as one step of its own, with its own job count.
set(build_command)
if(CMAKE_GENERATOR MATCHES "Ninja")
  set(build_command BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${PDE_FUZZ_JOBS})
endif()
ExternalProject_Add(pde_fuzz_tree
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PDE_FUZZ_DIR}
  CMAKE_ARGS -DCMAKE_C_COMPILER=${PDE_CLANG} -DCMAKE_CXX_COMPILER=${PDE_CLANGXX}
             -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDE_FUZZ_TREE=ON -DPDE_SANITIZE=OFF
             -DPDE_BUILD_TESTS=OFF -DPDE_BUILD_BENCHMARKS=OFF -DPDE_FUZZ=OFF
             -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
  ${build_command}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

# pde_fuzzer(<name> SOURCES ... LIBS ... SEEDS <folders>...): the test
# <name>_fuzz runs the target a few seconds from its seeds.
function(pde_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}_fuzz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/Tests/Fuzz/lsan.supp
            ${PDE_FUZZ_DIR}/Tests/Fuzz/${name}_fuzzer -max_total_time=3 -timeout=10 -rss_limit_mb=2048
            -print_final_stats=0 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-corpus/${name}-
            ${corpus} ${F_SEEDS})
  set_tests_properties(${name}_fuzz PROPERTIES TIMEOUT 120)
endfunction()

include(${PROJECT_SOURCE_DIR}/Tests/Fuzz/Fuzzers.cmake)
