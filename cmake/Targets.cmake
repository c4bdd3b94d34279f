# zqk_headers(TARGET): the headers among TARGET's sources become includable by their
# path from the top of the tree ("song/song_file.h"), for TARGET itself and for what
# links it, and for nothing else. Each target gets an include root of its own in the
# build tree holding links to just its headers, so including a header of a target that
# is not linked fails to compile. There is deliberately no include path to the source
# tree itself.
function(zqk_headers target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(type ${target} TYPE)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE header)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
      cmake_path(GET relative PARENT_PATH folder)
      file(MAKE_DIRECTORY ${root}/${folder})
      file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
    endif()
  endforeach()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# zqk_headers_alone(TARGET LINKS...): when the tests are built, one object file per
# header of TARGET holding just that header (twice), compiled with what LINKS give and
# TARGET's own include root: a header that needs a folder its target does not pass on
# to whoever includes it, or an include it leaves to its includer, fails to compile.
# The layer test `layers.headers_alone` builds them all (target zqk_headers_alone).
# Native builds only: a cross build compiles the core's headers through its sources,
# and some test doubles there are threaded ones no single-threaded target can build.
function(zqk_headers_alone target)
  if(NOT BUILD_TESTING OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(work ${CMAKE_BINARY_DIR}/headers_alone/${target})
  set(checks)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE header)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
      string(MAKE_C_IDENTIFIER "${relative}" stem)
      file(CONFIGURE OUTPUT ${work}/${stem}.cpp
           CONTENT "#include \"${relative}\"\n#include \"${relative}\"\n")
      list(APPEND checks ${work}/${stem}.cpp)
    endif()
  endforeach()
  if(NOT checks)
    return()
  endif()
  add_library(headers_alone.${target} OBJECT EXCLUDE_FROM_ALL ${checks})
  target_include_directories(headers_alone.${target} PRIVATE ${CMAKE_BINARY_DIR}/include/${target})
  target_link_libraries(headers_alone.${target} PRIVATE ${ARGN})
  if(NOT TARGET zqk_headers_alone)
    add_custom_target(zqk_headers_alone)
  endif()
  add_dependencies(zqk_headers_alone headers_alone.${target})
endfunction()

# zqk_library(NAME STATIC|INTERFACE SOURCES... [PUBLIC targets...] [LINKS targets...]):
# a library of the tree with its headers exposed as above. PUBLIC: what its own headers
# include, which whoever links it gets as well; LINKS: what only its sources use. An
# interface library is all headers, so it takes PUBLIC only.
function(zqk_library name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC;LINKS")
  add_library(${name} ${kind} ${arg_UNPARSED_ARGUMENTS})
  if(kind STREQUAL "INTERFACE")
    if(arg_LINKS)
      message(FATAL_ERROR "${name}: an interface library has only headers; name its links PUBLIC")
    endif()
    target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
  else()
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_LINKS})
  endif()
  zqk_headers(${name})
  zqk_headers_alone(${name} ${name})
endfunction()

# zqk_program(NAME SOURCES... [LINKS targets...]): an executable of the tree.
function(zqk_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  zqk_headers(${name})
  zqk_headers_alone(${name} ${arg_LINKS})
endfunction()

# zqk_test(NAME SOURCES... [LINKS targets...] [PROPERTIES name value...]): a GoogleTest
# program whose tests CTest lists one by one. Nothing when the tests are not built.
function(zqk_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;PROPERTIES")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LINKS} GTest::gtest_main)
  zqk_headers(${name})
  zqk_headers_alone(${name} ${arg_LINKS} GTest::gtest)
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests would run the program at build time: one CTest test each,
    # run through CMAKE_CROSSCOMPILING_EMULATOR.
    add_test(NAME ${name} COMMAND ${name})
    if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
      # Node 20 crashes at exit (in V8, after the test passed) when a WASI program grew
      # its memory to tens of MiB, as the largest-song tests do; 128 MiB from the start
      # need no growth.
      target_link_options(${name} PRIVATE -Wl,--initial-memory=134217728)
    endif()
    if(arg_PROPERTIES)
      set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
  elseif(arg_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${arg_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
