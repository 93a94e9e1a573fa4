# Cross-compiles pyatnashki for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread
# and std::mutex), linked static so that the program and the test suites need only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PYATNASHKI_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PYATNASHKI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PYATNASHKI_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PYATNASHKI_MINGW_PREFIX}-windres)

# Libraries and headers come only from the cross sysroot; programs (cmake, the shell) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PYATNASHKI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes libstdc++, libgcc and libwinpthread into the executable: without it even
# -static-libstdc++ -static-libgcc leaves a dependency on libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run through wine; a wrapper gives each run the prefix that `make test-windows` made.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(PYATNASHKI_WINE NAMES wine wine64)
    if(PYATNASHKI_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${PYATNASHKI_WINE})
    endif()
endif()
