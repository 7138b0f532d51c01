#!/usr/bin/env bash
# ./dev web: the game built as a page in the build directory (argument 1): index.html,
# index.js, index.wasm and index.data, each beside its brotli and gzip copies that the server
# sends to browsers that take them. The toolchain and libraries are made first, once, under
# cache/ (tools/web/toolchain.sh). With "tests", the headless tools and test programs are built
# too, to run under node.
set -euo pipefail
BUILD=$(realpath -m "$1")
WHAT=${2:-page}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
JOBS=${RIMEHOLT_JOBS:-$(nproc)}
CACHE=$BUILD/cache
"$HERE/toolchain.sh" "$CACHE"
# shellcheck source=tools/web/env.sh
source "$HERE/env.sh" "$CACHE"
# The compiler cache keys on the compiler's path and version, and emcc's own flags change what
# it compiles; it is kept, as for the native builds.
# The "web" preset (CMakePresets.json), with this cache and node where they are.
if [ ! -f "$BUILD/build.ninja" ]; then
  (cd "$ROOT" && cmake --preset web -B "$BUILD" -DRIMEHOLT_WEB_SYSROOT="$CACHE/sysroot" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)") >"$CACHE/logs/configure.log" 2>&1 ||
    { tail -n 40 "$CACHE/logs/configure.log" >&2; rm -f "$BUILD/build.ninja"; exit 1; }
fi
targets=(rimeholt)
if [ "$WHAT" = tests ]; then
  # Everything that runs under node: the programs and every test area but the two that draw
  # through OpenGL, which node has not.
  mapfile -t programs < <(ninja -C "$BUILD" -t targets all | sed -n 's/^\(rimeholt_[a-z]*_tests\|rimeholt-[a-z]*\)\.js: .*/\1/p' |
    grep -vx -e rimeholt_gfx_tests -e rimeholt_window_tests | sort -u)
  targets+=("${programs[@]}")
fi
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"
# Each file beside its brotli copy (at brotli's best, by node's own zlib) and its gzip copy, for
# the browsers that take no brotli; all made side by side.
brotli='const fs = require("fs"), zlib = require("zlib"), f = process.argv[1], data = fs.readFileSync(f), c = zlib.constants;
fs.writeFileSync(f + ".br.tmp", zlib.brotliCompressSync(data, { params: { [c.BROTLI_PARAM_QUALITY]: 11,
  [c.BROTLI_PARAM_LGWIN]: 24, [c.BROTLI_PARAM_SIZE_HINT]: data.length } }));
fs.renameSync(f + ".br.tmp", f + ".br");'
compressing=()
for file in index.html index.js index.wasm index.data; do
  if [ ! -f "$BUILD/$file.br" ] || [ "$BUILD/$file" -nt "$BUILD/$file.br" ] || [ "$BUILD/$file" -nt "$BUILD/$file.gz" ]; then
    gzip -9 -k -f -n "$BUILD/$file" &
    compressing+=($!)
    node -e "$brotli" "$BUILD/$file" &
    compressing+=($!)
  fi
done
for pid in "${compressing[@]}"; do wait "$pid"; done
size() { du -cb "$@" | tail -n 1 | cut -f1; }
echo "web: the page is $BUILD/index.html ($(size "$BUILD"/index.{html,js,wasm,data}) bytes; $(size "$BUILD"/index.{html,js,wasm,data}.br) as brotli, $(size "$BUILD"/index.{html,js,wasm,data}.gz) as gzip)"
