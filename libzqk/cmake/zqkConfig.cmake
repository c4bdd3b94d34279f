# find_package(zqk): zqk::zqk (the shared library) and zqk::zqk_static.
include("${CMAKE_CURRENT_LIST_DIR}/zqkTargets.cmake")
