# Cross build for 64-bit Arm Linux with Debian's cross compiler and the arm64 multiarch
# libraries (see `./dev cross aarch64`, which installs both). Programs built here run on this
# machine through qemu's user-mode emulator: CTest starts the tests through it, and build steps
# that run a program of this build (the atlas packer) are started through it as well.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps the arm64 libraries beside the host's, under /usr/lib/aarch64-linux-gnu, so
# there is no separate sysroot: CMake finds them through the library architecture above, and
# pkg-config through its cross wrapper, which reads only the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for aarch64")

# A library whose Debian package is not multiarch keeps its files where the host's copy lives,
# so its arm64 package cannot be installed beside the host's; ./dev unpacks it into this root
# instead, with its .pc files pointing there. They come first, before the host's copy, which
# the cross pkg-config would otherwise find in /usr/lib/pkgconfig.
set(RIMEHOLT_AARCH64_ROOT "" CACHE PATH "Unpacked arm64 packages that are not multiarch")
if(RIMEHOLT_AARCH64_ROOT)
  set(ENV{PKG_CONFIG_PATH} "${RIMEHOLT_AARCH64_ROOT}/usr/lib/pkgconfig")
endif()

# The emulated programs take their whole runtime, the dynamic linker included, from the
# multiarch arm64 packages (libc6:arm64 puts /lib/ld-linux-aarch64.so.1 beside the host's
# loader), so no library prefix is given. The cross compiler's own copy under
# /usr/aarch64-linux-gnu is for linking only: it is a different build of the C library, and its
# loader with the multiarch libc.so.6 hangs the first time a program starts a thread.
find_program(RIMEHOLT_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RIMEHOLT_QEMU_AARCH64})
