# Tests, golden screenshots and the benchmark of the screen drawing; included by
# this directory's CMakeLists.txt after editor_display is defined.
add_library(drawing_test_support STATIC drawing_test_support.cpp drawing_test_support.h)
target_link_libraries(drawing_test_support PUBLIC editor_display GTest::gtest)

add_executable(drawing_test
  roll_screen_test.cpp
  cursor_and_meter_test.cpp
  previews_test.cpp
  settings_screen_test.cpp
  splash_test.cpp
  sign_test.cpp)
target_link_libraries(drawing_test PRIVATE drawing_test_support GTest::gtest_main)
gtest_discover_tests(drawing_test)

# Golden screenshots with the real artwork; skipped while no artwork is embedded.
add_executable(golden_screens_test golden_screens_test.cpp)
target_link_libraries(golden_screens_test PRIVATE editor_display png_file editor_pictures
                      GTest::gtest_main)
target_compile_definitions(golden_screens_test PRIVATE
  ZQK_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden"
  ZQK_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}")
gtest_discover_tests(golden_screens_test)

# One full piano-roll frame of a dense page with palette conversion must stay under 1 ms;
# a still frame (drawn, compared, not presented) costs a fraction of that.
if(ZQK_BENCHMARKS)
  add_executable(editor_bench editor_bench.cpp)
  target_link_libraries(editor_bench PRIVATE editor_display editor_pictures platform_core benchmark::benchmark)
endif()
