# The fuzz build: every library is instrumented for libFuzzer's coverage and checked
# by AddressSanitizer and UndefinedBehaviorSanitizer; any report ends the run.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZQK_FUZZ needs clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
# A long local run may choose fewer sanitizers for speed (e.g. "undefined" with
# -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS); CI always uses both.
set(ZQK_FUZZ_SANITIZERS "address,undefined" CACHE STRING "Sanitizers of the fuzz build")
add_compile_options(-fsanitize=fuzzer-no-link,${ZQK_FUZZ_SANITIZERS} -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${ZQK_FUZZ_SANITIZERS})
