#!/usr/bin/env bash
# The browser build's toolchain and libraries, under one cache directory (argument 1), each
# step skipped once its stamp exists so that a second run costs nothing:
#   emsdk/     Debian 13's emscripten package unpacked (nothing from Debian 13 is installed),
#              its config pointing at the host's clang-19/lld-19/llvm-19 and at binaryen/
#   binaryen/  the optimiser, built from Debian 13's source package (its binary needs a newer C
#              library than Debian 12's)
#   sdl2/      SDL's source from Debian 13, given to emcc as its local port
#   sysroot/   the game's libraries, static wasm builds from their Debian source packages
# Every download goes through a private apt state beside them, whose sources name the mirrors
# of the system's own Debian sources; the system's apt state is never touched.
set -euo pipefail
CACHE=$(realpath -m "$1")
JOBS=${RIMEHOLT_JOBS:-$(nproc)}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$CACHE"
cd "$CACHE"
# shellcheck source=tools/web/common.sh
source "$HERE/common.sh"

EMSCRIPTEN_VERSION=3.1.69+dfsg-3
BINARYEN_VERSION=120-4
SDL2_VERSION=2.32.4+dfsg-1



# The mirror the system's Debian sources use (deb822 or one-line form).
mirror() { # [security]
  local name=debian${1:+-$1} uri
  uri=$(awk -v n="$name" '/^URIs:/ && $2 ~ ("/" n "/?$") { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk -v n="$name" '$1 == "deb" && $2 ~ ("/" n "/?$") { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/$name}"
}


apt_state() {
  rm -rf apt
  mkdir -p apt/parts apt/lists/partial apt/cache/archives/partial
  local uri security
  uri=$(mirror)
  security=$(mirror security)
  : >apt/sources.list
  # Debian 13 for the toolchain; Debian 12's sources for the libraries, the same versions as
  # the host's packages the native build links.
  cat >apt/parts/web.sources <<SRC
Types: deb deb-src
URIs: $uri
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: $uri
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: $security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${APT[@]}" update
}


emscripten() {
  rm -rf emsdk debs/emscripten
  mkdir -p debs/emscripten emsdk
  (cd debs/emscripten && "${APT[@]}" download "emscripten=$EMSCRIPTEN_VERSION")
  dpkg-deb -x debs/emscripten/*.deb emsdk
  local root=$CACHE/emsdk/usr/share/emscripten
  # Its JavaScript optimiser imports acorn: Debian's package, installed on the host.
  mkdir -p "$root/node_modules"
  ln -sfn /usr/share/nodejs/acorn "$root/node_modules/acorn"
  cat >emsdk/config <<CFG
LLVM_ROOT = '/usr/bin'
LLVM_ADD_VERSION = '19'
CLANG_ADD_VERSION = '19'
BINARYEN_ROOT = '$CACHE/binaryen'
NODE_JS = '$(command -v node)'
CACHE = '$CACHE/emcache'
FROZEN_CACHE = False
CFG
  rm -rf debs/emscripten
}

binaryen() {
  source_package "binaryen=$BINARYEN_VERSION" binaryen
  # Compiled as a unity build (a few sources to one compiler run): the optimiser's headers are
  # most of what each of its sources costs. The few sources whose file-level names meet another
  # source's compile alone.
  if ! grep -q SKIP_UNITY_BUILD_INCLUSION src/binaryen/CMakeLists.txt; then
    cat >>src/binaryen/CMakeLists.txt <<'UNITY'
set_source_files_properties(src/passes/TypeMerging.cpp src/passes/TypeGeneralizing.cpp
  src/passes/DuplicateFunctionElimination.cpp DIRECTORY src/passes PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_source_files_properties(src/wasm/wasm-type-shape.cpp DIRECTORY src/wasm PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_target_properties(wasm-opt llvm_dwarf PROPERTIES UNITY_BUILD OFF)
UNITY
  fi
  # Only the three tools emcc runs for these builds (wasm-opt, wasm-metadce and
  # wasm-emscripten-finalize: it splits no module, evaluates no constructors ahead and makes no
  # JavaScript of the wasm). Its DWARF code stays: the suffix tree of its passes includes it.
  rm -rf build/binaryen
  cmake -S src/binaryen -B build/binaryen -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF \
    -DBUILD_STATIC_LIB=ON -DENABLE_WERROR=OFF -DBUILD_EMSCRIPTEN_TOOLS_ONLY=ON -DCMAKE_UNITY_BUILD=ON \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=
  local tools=(wasm-opt wasm-metadce wasm-emscripten-finalize)
  cmake --build build/binaryen -j "$JOBS" --target "${tools[@]}"
  rm -rf "$CACHE/binaryen"
  mkdir -p "$CACHE/binaryen/bin"
  local tool
  for tool in "${tools[@]}"; do cp "build/binaryen/bin/$tool" "$CACHE/binaryen/bin/"; done
  rm -rf build/binaryen src/binaryen
}

sdl2() {
  source_package "libsdl2=$SDL2_VERSION" sdl2-tree
  rm -rf sdl2
  mkdir sdl2
  mv src/sdl2-tree/include src/sdl2-tree/src src/sdl2-tree/LICENSE.txt sdl2/
  rm -rf src/sdl2-tree
}


step apt-state apt_state
step emscripten emscripten
step sdl2 sdl2
if [ "${2:-}" = toolchain-only ]; then
  step binaryen binaryen
  exit 0
fi
# emcc needs binaryen to link, not to compile: the libraries built without a link (a configure
# step that links a test program is one) are made meanwhile, beside it.
"$HERE/deps.sh" "$CACHE" unlinked &
unlinked=$!
built=0
step binaryen binaryen || built=1
wait "$unlinked" || built=1
[ "$built" -eq 0 ]
"$HERE/deps.sh" "$CACHE" linked
