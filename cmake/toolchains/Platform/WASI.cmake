# CMake 3.25 knows no WASI system: static libraries and .wasm programs, no shared ones.
include(Platform/Generic)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
