# Tests, golden screenshots and the benchmark of the screen drawing; included by
# this directory's CMakeLists.txt after editor_display is defined.
add_library(drawing_test_support STATIC drawing_test_support.cpp drawing_test_support.h)
target_link_libraries(drawing_test_support PUBLIC editor_display GTest::gtest)

add_executable(drawing_test
  roll_screen_test.cpp
  cursor_and_meter_test.cpp
  previews_test.cpp
  settings_screen_test.cpp
  splash_test.cpp)
target_link_libraries(drawing_test PRIVATE drawing_test_support GTest::gtest_main)
gtest_discover_tests(drawing_test)
