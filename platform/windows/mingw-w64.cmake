# Cross-builds the game for 64-bit Windows with Debian's mingw-w64 (the -posix compilers, whose
# C++ library has std::thread), linked statically so the program needs only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BLAZEWICK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BLAZEWICK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BLAZEWICK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BLAZEWICK_MINGW}-windres)
set(CMAKE_AR ${BLAZEWICK_MINGW}-gcc-ar-posix)
set(CMAKE_RANLIB ${BLAZEWICK_MINGW}-gcc-ranlib-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Libraries and packages come from the cross prefix only (CMAKE_FIND_ROOT_PATH, set by the
# preset or scripts/windows/deps.sh), programs from the machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BLAZEWICK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
