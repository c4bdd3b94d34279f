# Tests, golden screenshots and the benchmark of the screen drawing; included by
# this directory's CMakeLists.txt after editor_display is defined.
if(BUILD_TESTING)
  zqk_library(drawing_test_support STATIC drawing_test_support.cpp drawing_test_support.h
    PUBLIC editor_display test_support GTest::gtest LINKS base)

  zqk_test(drawing_test
    roll_screen_test.cpp
    cursor_and_meter_test.cpp
    previews_test.cpp
    settings_screen_test.cpp
    splash_test.cpp
    sign_test.cpp
    LINKS drawing_test_support)

  # Golden screenshots with the real artwork; skipped while no artwork is embedded.
  zqk_test(golden_screens_test golden_screens_test.cpp
    LINKS editor_display png_file editor_pictures test_support)
  target_compile_definitions(golden_screens_test PRIVATE
    ZQK_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden"
    ZQK_GOLDEN_OUT="${CMAKE_CURRENT_BINARY_DIR}")
endif()

# One full piano-roll frame of a dense page with palette conversion must stay under 1 ms;
# a still frame (drawn, compared, not presented) costs a fraction of that.
if(ZQK_BENCHMARKS)
  zqk_program(editor_bench editor_bench.cpp
    LINKS editor_display editor_pictures platform_core test_support benchmark::benchmark)
endif()
