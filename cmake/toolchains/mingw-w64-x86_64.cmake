# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# The posix flavour carries std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(zqk_mingw x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${zqk_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${zqk_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${zqk_mingw}-windres)
set(CMAKE_AR ${zqk_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${zqk_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# The C++ runtime goes into the DLL, so it needs no other DLL of the compiler's; what
# the calls do not reach is left out.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--gc-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH /usr/${zqk_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests are not built for Windows here (nothing on this machine would run them).
set(BUILD_TESTING OFF CACHE BOOL "")
