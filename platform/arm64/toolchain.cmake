# Cross-building for 64-bit ARM Linux on an x86-64 Debian machine: Debian's aarch64 cross
# compilers, the arm64 -dev packages of the multiarch install (scripts/install-deps.sh --arm64),
# and qemu-user to run what the build and the tests start, so no binfmt_misc is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch keeps arm64 headers in the shared /usr/include and the libraries under
# /usr/lib/aarch64-linux-gnu, so the host's tree is searched for libraries and headers only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
# -L: where the emulated loader finds arm64 libraries (/usr/aarch64-linux-gnu from the cross
# toolchain, the multiarch ones through /lib/ld-linux-aarch64.so.1's own search).
find_program(BLAZEWICK_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BLAZEWICK_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
