# The fuzz tree (PDE_FUZZ_TREE): the libraries that read outside input,
# built by clang with libFuzzer's coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer (stopping at the first finding), and the fuzz
# targets of Tests/Fuzz linked with libFuzzer.  The main tree makes and builds
# this tree (cmake/PDEFuzz.cmake) and runs the targets as its tests.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "the fuzz tree is built with clang")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
add_custom_target(pde_bundles)

add_subdirectory(Platform)
add_subdirectory(Plugins/pde/Core)
add_subdirectory(Plugins/pde/Output/DevGate)
add_subdirectory(Host)
add_subdirectory(Tests/Fuzz)
