# libsamplerate compiled from its source (scripts/fetch-libsamplerate.sh fetches Debian's)
# for a target without a packaged one: zqk.wasm. Only the converters the engine uses:
# the sinc ones would add megabytes of filter tables.
set(samplerate_src ${ZQK_SAMPLERATE_SOURCE}/src)
if(NOT EXISTS ${samplerate_src}/samplerate.c)
  message(FATAL_ERROR "ZQK_SAMPLERATE_SOURCE=${ZQK_SAMPLERATE_SOURCE} holds no libsamplerate source "
                      "(scripts/fetch-libsamplerate.sh fetches it)")
endif()
file(STRINGS ${ZQK_SAMPLERATE_SOURCE}/CMakeLists.txt samplerate_project REGEX "project\\(")
string(REGEX MATCH "VERSION ([0-9.]+)" _ "${samplerate_project}")
set(samplerate_config ${CMAKE_CURRENT_BINARY_DIR}/samplerate_config)
file(WRITE ${samplerate_config}/config.h
  "#define PACKAGE \"libsamplerate\"\n#define VERSION \"${CMAKE_MATCH_1}\"\n"
  "#define CPU_CLIPS_NEGATIVE 0\n#define CPU_CLIPS_POSITIVE 0\n"
  "#define CPU_IS_BIG_ENDIAN 0\n#define CPU_IS_LITTLE_ENDIAN 1\n"
  "#define HAVE_LRINT 1\n#define HAVE_LRINTF 1\n#define HAVE_STDINT_H 1\n#define HAVE_STDBOOL_H 1\n"
  "#define SIZEOF_INT 4\n#define SIZEOF_LONG 4\n")
add_library(zqk_samplerate STATIC
  ${samplerate_src}/samplerate.c ${samplerate_src}/src_linear.c ${samplerate_src}/src_zoh.c)
target_include_directories(zqk_samplerate PRIVATE ${samplerate_config})
target_include_directories(zqk_samplerate SYSTEM PUBLIC ${ZQK_SAMPLERATE_SOURCE}/include)
target_compile_definitions(zqk_samplerate PRIVATE HAVE_CONFIG_H)
# Their code, their warnings.
target_compile_options(zqk_samplerate PRIVATE -w)
