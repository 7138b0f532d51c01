# The browser build (./dev web): emcc's own toolchain file, with the game's libraries from the
# static WebAssembly builds in RIMEHOLT_WEB_SYSROOT (tools/web/deps.sh makes them). Programs
# built here run on this machine under node, as CTest's emulator and for build steps. The
# environment is tools/web/env.sh's (emcc finds its configuration through it too).
include($ENV{RIMEHOLT_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(RIMEHOLT_WEB_SYSROOT "" CACHE PATH "Static WebAssembly builds of the game's libraries")
list(APPEND CMAKE_FIND_ROOT_PATH "${RIMEHOLT_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${RIMEHOLT_WEB_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${RIMEHOLT_WEB_SYSROOT}/lib/pkgconfig:${RIMEHOLT_WEB_SYSROOT}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(OPENSSL_ROOT_DIR "${RIMEHOLT_WEB_SYSROOT}")
set(OPENSSL_USE_STATIC_LIBS ON)
# C++ exceptions are caught only where every object was compiled for them: the game's own
# catch blocks (a damaged store, a bad atlas) rely on it.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
