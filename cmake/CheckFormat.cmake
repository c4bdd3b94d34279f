# Fails when a C or C++ source of the tree differs from the layout .clang-format gives.
#   cmake -DCLANG_FORMAT=PROGRAM -DSOURCE_DIR=TOP -P cmake/CheckFormat.cmake
# The folders are the ones that hold our sources; build trees and node packages are left out.
set(folders base benchmarks editor examples export fuzz import libzqk platform player song sound tests tools version web)
set(sources)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.c)
  list(FILTER found EXCLUDE REGEX "node_modules/")
  list(APPEND sources ${found})
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "sources differ from .clang-format (run: clang-format-14 -i FILE)")
endif()
message(STATUS "${count} sources follow .clang-format")
