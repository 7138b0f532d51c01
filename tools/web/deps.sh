#!/usr/bin/env bash
# The game's libraries as static WebAssembly builds, from the Debian source packages of the
# versions the host's own packages have (the native build links those), installed into
# sysroot/ of the cache directory (argument 1) with pkg-config files the game's CMake reads.
# libunibreak's Debian 12 source is gone from the mirror; Debian 13's has the same functions.
# The header-only ones (JSON, CLI11, stb) and GoogleTest's source come from the host's packages.
# Argument 2 picks a part: "unlinked" (what emcc compiles without linking a program, so without
# binaryen), "linked" (the rest) or, by default, both.
set -euo pipefail
CACHE=$(realpath -m "$1")
JOBS=${RIMEHOLT_JOBS:-$(nproc)}
HERE=$(cd "$(dirname "$0")" && pwd)
cd "$CACHE"
# shellcheck source=tools/web/common.sh
source "$HERE/common.sh"
# shellcheck source=tools/web/env.sh
source "$HERE/env.sh" "$CACHE"
SYSROOT=$CACHE/sysroot
mkdir -p "$SYSROOT/lib/pkgconfig" "$SYSROOT/include"



# The source package and version behind an installed binary package.
# The mirror may have moved on to a newer Debian revision of the same upstream version: the
# newest revision of that upstream version is taken then.
host_source() {
  local name version upstream
  # The host's architecture named: once the cross build has installed the arm64 copy too, the
  # bare name answers for both, and the two answers run together ("zlibzlib").
  local pkg
  pkg=$1:$(dpkg --print-architecture)
  name=$(dpkg-query -W -f='${source:Package}' "$pkg")
  version=$(dpkg-query -W -f='${source:Version}' "$pkg")
  upstream=${version%-*}
  local cache=("${APT[@]}")
  cache[0]=apt-cache
  "${cache[@]}" showsrc "$name" | sed -n 's/^Version: //p' | grep -qxF "$version" && { echo "$name=$version"; return; }
  version=$("${cache[@]}" showsrc "$name" | sed -n 's/^Version: //p' | grep -F "$upstream-" | sort -V | tail -n 1)
  echo "$name=$version"
}


# Every library: optimised, static, without fused multiply-adds (as the game; Bullet's
# rounding decides matches).
FLAGS="-O2 -ffp-contract=off"
cmake_lib() { # name source-dir [cmake args...]
  local name=$1 src=$2; shift 2
  rm -rf "build/$name"
  emcmake cmake -S "$src" -B "build/$name" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$SYSROOT" -DCMAKE_FIND_ROOT_PATH="$SYSROOT" -DCMAKE_PREFIX_PATH="$SYSROOT" \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= "$@"
  cmake --build "build/$name" -j "$JOBS"
  cmake --install "build/$name"
  rm -rf "build/$name"
}

zlib() {
  source_package "$(host_source zlib1g-dev)" zlib
  # Its CMake file names a file Debian's source no longer has: the C files are compiled as is,
  # with what its configure script finds on any Unix (without <unistd.h>, lseek is undeclared,
  # an error for emcc's clang).
  rm -rf build/zlib && mkdir -p build/zlib
  local f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc $FLAGS -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "src/zlib/$f.c" -o "build/zlib/$f.o"
  done
  emar rcs "$SYSROOT/lib/libz.a" build/zlib/*.o
  cp src/zlib/zlib.h src/zlib/zconf.h "$SYSROOT/include/"
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' src/zlib/zlib.h)
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
    "$SYSROOT" "$version" >"$SYSROOT/lib/pkgconfig/zlib.pc"
  rm -rf build/zlib
}

libpng() {
  source_package "$(host_source libpng-dev)" libpng
  cmake_lib libpng src/libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$SYSROOT/lib/libz.a" -DZLIB_INCLUDE_DIR="$SYSROOT/include"
  # A static link needs zlib after it, which its file names only for pkg-config --static.
  sed -i 's/^\(Libs: .*\)$/\1 -lz/' "$SYSROOT"/lib/pkgconfig/libpng16.pc
}

freetype() {
  source_package "$(host_source libfreetype-dev)" freetype
  # With zlib (built first): without it FreeType compiles in its own copy, whose names collide.
  cmake_lib freetype src/freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$SYSROOT/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$SYSROOT/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

harfbuzz() {
  source_package "$(host_source libharfbuzz-dev)" harfbuzz
  cmake_lib harfbuzz src/harfbuzz -DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GOBJECT=OFF
  # Its CMake file installs no pkg-config file.
  local version
  version=$(sed -n 's/^#define HB_VERSION_STRING "\(.*\)"/\1/p' src/harfbuzz/src/hb-version.h)
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: harfbuzz\nDescription: text shaping\nVersion: %s\nLibs: -L${libdir} -lharfbuzz\nCflags: -I${includedir}/harfbuzz\n' \
    "$SYSROOT" "$version" >"$SYSROOT/lib/pkgconfig/harfbuzz.pc"
}

bullet() {
  source_package "$(host_source libbullet-dev)" bullet
  cmake_lib bullet src/bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DINSTALL_LIBS=ON -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  sed -i "s|^prefix=.*|prefix=$SYSROOT|" "$SYSROOT"/lib/pkgconfig/bullet.pc
}

unibreak() {
  source_package libunibreak/trixie unibreak
  rm -rf build/unibreak && mkdir -p build/unibreak
  local f
  for f in src/unibreak/src/*.c; do
    case $(basename "$f") in filter_dup.c | *test*.c) continue ;; esac
    emcc $FLAGS -c "$f" -o "build/unibreak/$(basename "$f" .c).o"
  done
  emar rcs "$SYSROOT/lib/libunibreak.a" build/unibreak/*.o
  cp src/unibreak/src/linebreak.h src/unibreak/src/linebreakdef.h src/unibreak/src/wordbreak.h \
    src/unibreak/src/graphemebreak.h src/unibreak/src/unibreakbase.h src/unibreak/src/unibreakdef.h "$SYSROOT/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: libunibreak\nDescription: line and word breaking\nVersion: 6.1\nLibs: -L${libdir} -lunibreak\nCflags: -I${includedir}\n' \
    "$SYSROOT" >"$SYSROOT/lib/pkgconfig/libunibreak.pc"
  rm -rf build/unibreak
}

openssl() {
  source_package "$(host_source libssl-dev)" openssl
  rm -rf build/openssl
  cp -a src/openssl build/openssl
  # Only libcrypto, and of it what the game uses: SHA-1, AES, HMAC and PBKDF2 for its stores.
  # "no-bulk" leaves out the other ciphers, digests, key agreements, curves and the protocols'
  # parts; a third of the sources no longer compile.
  (cd build/openssl &&
    ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock no-ui-console \
      no-tests no-afalgeng no-async no-secure-memory no-bulk no-legacy no-scrypt no-rfc3779 \
      no-autoload-config --prefix="$SYSROOT" --libdir=lib \
      CC=emcc AR=emar RANLIB=emranlib CFLAGS="$FLAGS" &&
    make -j "$JOBS" build_generated && make -j "$JOBS" libcrypto.a)
  cp build/openssl/libcrypto.a "$SYSROOT/lib/"
  rm -rf "$SYSROOT/include/openssl"
  cp -r build/openssl/include/openssl "$SYSROOT/include/"
  rm -rf build/openssl
}

googletest() {
  cmake_lib googletest /usr/src/googletest -DCMAKE_CXX_FLAGS="$FLAGS -fexceptions" -Dgtest_disable_pthreads=ON
}

headers() {
  rm -rf "$SYSROOT/include/nlohmann" "$SYSROOT/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$SYSROOT/include/"
  mkdir -p "$SYSROOT/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$SYSROOT/share/cmake/"
  rm -rf "$SYSROOT/include/CLI" "$SYSROOT/share/cmake/CLI11"
  cp -r /usr/include/CLI "$SYSROOT/include/"
  cp -r /usr/share/cmake/CLI11 "$SYSROOT/share/cmake/"
  # stb's headers from the host; SDL, OpenGL ES and EGL are emcc's own, SDL built from the
  # local port, so their pkg-config files carry the flags that select them.
  rm -rf "$SYSROOT/include/stb"
  cp -r /usr/include/stb "$SYSROOT/include/"
  printf 'Name: stb\nDescription: single-file image libraries\nVersion: 0\nCflags: -I%s/include/stb -I%s/include\n' \
    "$SYSROOT" "$SYSROOT" >"$SYSROOT/lib/pkgconfig/stb.pc"
  printf 'Name: sdl2\nDescription: SDL from the local port\nVersion: 2.32.4\nCflags: -sUSE_SDL=2\nLibs: -sUSE_SDL=2\n' >"$SYSROOT/lib/pkgconfig/sdl2.pc"
  printf 'Name: glesv2\nDescription: WebGL 2 as OpenGL ES 3\nVersion: 3.0\nLibs: -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2\n' >"$SYSROOT/lib/pkgconfig/glesv2.pc"
  printf 'Name: egl\nDescription: EGL over WebGL\nVersion: 1.4\nLibs: -lEGL\n' >"$SYSROOT/lib/pkgconfig/egl.pc"
}

# A part's steps one after another, each stamped; "lanes" runs two such lists side by side
# (a step that is one long compiler run, or a configure script, leaves a core idle otherwise).
lane() { local name; for name in "$@"; do step "dep-$name" "$name" || return 1; done; }
lanes() { # "first list" "second list"
  local first failed=0
  # shellcheck disable=SC2086
  lane $1 &
  first=$!
  # shellcheck disable=SC2086
  lane $2 || failed=1
  wait "$first" || failed=1
  return "$failed"
}
part=${2:-all}
if [ "$part" != linked ]; then
  lane headers zlib
  lanes "unibreak" "openssl"
fi
if [ "$part" != unlinked ]; then
  lanes "libpng freetype harfbuzz" "bullet googletest"
fi
