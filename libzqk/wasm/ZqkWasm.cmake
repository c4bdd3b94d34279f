# zqk.wasm: the library as a WASI reactor. It exports every call of zqk.h (read from
# the header, the one list of them) and malloc and free, for a host that passes songs
# and buffers through the module's memory; it imports only from wasi_snapshot_preview1.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/include/zqk.h zqk_api_lines REGEX "^ZQK_API ")
set(zqk_wasm_exports malloc free)
foreach(line IN LISTS zqk_api_lines)
  string(REGEX MATCH "zqk_[a-z0-9_]+\\(" call "${line}")
  string(REPLACE "(" "" call "${call}")
  list(APPEND zqk_wasm_exports ${call})
endforeach()
list(TRANSFORM zqk_wasm_exports PREPEND "-Wl,--export=" OUTPUT_VARIABLE zqk_wasm_export_flags)

add_executable(zqk_wasm ${zqk_objects})
set_target_properties(zqk_wasm PROPERTIES OUTPUT_NAME zqk LINKER_LANGUAGE CXX)
target_link_options(zqk_wasm PRIVATE -mexec-model=reactor ${zqk_wasm_export_flags} -Wl,--strip-debug)
set_property(TARGET zqk_wasm APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/zqk.h)
if(ZQK_SAMPLERATE)
  target_link_libraries(zqk_wasm PRIVATE PkgConfig::SAMPLERATE)
endif()

# Smaller and faster with binaryen's optimiser, where it is installed (a host tool).
# --low-memory-unused lets it fold constant offsets into loads and stores: an address
# and its offset could only wrap around to the lowest KiB from a pointer within 1 KiB
# of 4 GiB, which this module's memory never reaches. --converge repeats the passes
# while they still shrink the module.
find_program(ZQK_WASM_OPT wasm-opt)
if(ZQK_WASM_OPT)
  add_custom_command(TARGET zqk_wasm POST_BUILD
    COMMAND ${ZQK_WASM_OPT} -Oz --low-memory-unused --converge --strip-debug --strip-producers
            $<TARGET_FILE:zqk_wasm> -o $<TARGET_FILE:zqk_wasm>
    COMMENT "Optimising zqk.wasm"
    VERBATIM)
endif()

if(BUILD_TESTING)
  add_test(NAME zqk_wasm_module
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_wasm_module.sh $<TARGET_FILE:zqk_wasm>
                   ${CMAKE_CURRENT_SOURCE_DIR}/include/zqk.h)
endif()
