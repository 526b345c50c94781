# Cross-compiles for 64-bit Windows with mingw-w64 (the posix thread model), linking the C and C++ runtimes
# statically so that TALV_to_KIVO.exe runs without any DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALV_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${TALV_MINGW_PREFIX}-gcc-posix ${TALV_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TALV_MINGW_PREFIX}-g++-posix ${TALV_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TALV_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run on Linux under Wine (the end-to-end cases use it as their launcher).
find_program(TALV_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TALV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TALV_WINE})
endif()
