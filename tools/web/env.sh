# Sourced with the cache directory: puts the unpacked emscripten first on PATH with its config.
export EM_CONFIG=$1/emsdk/config
export PATH=$1/emsdk/usr/share/emscripten:$PATH
# SDL from Debian's source, not a download.
export EMCC_LOCAL_PORTS=sdl2=$1/sdl2
export PKG_CONFIG_LIBDIR=$1/sysroot/lib/pkgconfig:$1/sysroot/share/pkgconfig
unset PKG_CONFIG_PATH
export RIMEHOLT_EMSCRIPTEN_ROOT=$1/emsdk/usr/share/emscripten
