# GoogleTest for a cross build, compiled from Debian's googletest sources for the
# target (the build machine's libgtest is of no use there).
set(zqk_gtest_root /usr/src/googletest/googletest)
if(NOT EXISTS ${zqk_gtest_root}/src/gtest-all.cc)
  message(FATAL_ERROR "The cross build's tests need GoogleTest's sources: install the Debian "
                      "package googletest, or configure with -DBUILD_TESTING=OFF.")
endif()
add_library(zqk_cross_gtest STATIC ${zqk_gtest_root}/src/gtest-all.cc ${zqk_gtest_root}/src/gtest_main.cc)
target_include_directories(zqk_cross_gtest SYSTEM PUBLIC ${zqk_gtest_root}/include)
target_include_directories(zqk_cross_gtest PRIVATE ${zqk_gtest_root})
# Not our code: its warnings are not ours to fix.
target_compile_options(zqk_cross_gtest PRIVATE -w)
if(ZQK_SINGLE_THREADED)
  target_compile_definitions(zqk_cross_gtest PUBLIC GTEST_HAS_PTHREAD=0)
endif()
# WASI has no dup, dup2 or mkstemp: no capture of the standard streams.
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  target_compile_definitions(zqk_cross_gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
endif()
add_library(GTest::gtest_main ALIAS zqk_cross_gtest)
add_library(GTest::gtest ALIAS zqk_cross_gtest)
