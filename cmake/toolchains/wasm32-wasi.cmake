# Cross build for WebAssembly (wasm32-wasi) with Debian's clang-14, lld-14, wasi-libc
# and the wasm32 libc++ packages:
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-wasi.cmake
# The sysroot is /usr, so the native headers of /usr/include would be found first and
# fail only at link: -nostdlibinc leaves them out and the wasm32 folders come instead.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_SYSTEM_VERSION 1)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)

set(CMAKE_C_FLAGS_INIT "-nostdlibinc -isystem /usr/include/wasm32-wasi")
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -nostdlibinc -isystem /usr/include/wasm32-wasi/c++/v1 -isystem /usr/include/wasm32-wasi")
# The mixer's SIMD128 kernel (sound/wasm32/), about twice as fast on dense songs. Only
# its file is compiled with -msimd128, but a module with it does not load where SIMD128
# is missing: every browser still updated has it (Chromium 91, Firefox 89, Safari 16.4)
# and node from 16.4. OFF builds a module for older engines, mixing from the tables.
set(ZQK_WASM_SIMD ON CACHE BOOL "Build zqk.wasm with the mixer's SIMD128 kernel")
# A module travels over the network: optimised for size, across files. It still
# renders thousands of times faster than real time in node.
# (Cache entries: CMake would append its -O3 to *_INIT flags.)
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG -flto" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG -flto" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-flto" CACHE STRING "")
# The compile-only flags above reach the link line too. The stack: 64 KiB by default,
# less than a sound bank on it needs, and below it a stack that overflows would
# overwrite the module's data without a sign; first in memory, an overflow traps.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -Wno-unused-command-line-argument -Wl,--stack-first -Wl,-z,stack-size=1048576")

# One thread. No exceptions (the engine reports failures by value) and no run-time
# type information (nothing asks for it).
set(ZQK_SINGLE_THREADED ON CACHE BOOL "")

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
