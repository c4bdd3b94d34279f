# zqk_embed(TARGET NAMESPACE NAME=FILE...): a static library TARGET whose header
# <TARGET.h> declares NAMESPACE::Find(name) over the listed files. CMake itself writes
# the source (cmake/EmbedFiles.cmake), so a cross build runs no program it built.
function(zqk_embed target ns)
  set(out_cpp ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  set(out_h ${CMAKE_CURRENT_BINARY_DIR}/${target}.h)
  set(deps)
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" eq)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${pair}" ${after} -1 path)
    list(APPEND deps ${path})
  endforeach()
  string(REPLACE ";" "|" pairs "${ARGN}")
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND ${CMAKE_COMMAND} -DOUT_CPP=${out_cpp} -DOUT_H=${out_h} -DNS=${ns} "-DPAIRS=${pairs}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake ${deps}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  add_library(${target} STATIC ${out_cpp} ${out_h})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
