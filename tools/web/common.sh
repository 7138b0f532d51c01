# Shared by the browser build's scripts; sourced with the cache directory in CACHE.
log() { echo "web: $*"; }

# A step runs once: its output goes to its log, on failure the log's tail is shown, and its
# stamp marks it done so that a later run skips it.
step() { # name command...
  local name=$1 rc; shift
  [ -f "$CACHE/stamps/$name" ] && return 0
  mkdir -p "$CACHE/stamps" "$CACHE/logs"
  log "$name"
  set +e
  (set -e; "$@") >"$CACHE/logs/$name.log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "$CACHE/logs/$name.log" >&2
    echo "web: $name failed (whole log: $CACHE/logs/$name.log)" >&2
    return 1
  fi
  touch "$CACHE/stamps/$name"
}

# apt with a state of its own under the cache (tools/web/toolchain.sh writes its sources).
APT=(apt-get -q -o Dir::Etc::SourceList="$CACHE/apt/sources.list" -o Dir::Etc::SourceParts="$CACHE/apt/parts"
  -o Dir::State::Lists="$CACHE/apt/lists" -o Dir::Cache="$CACHE/apt/cache" -o Dir::State::status=/dev/null
  -o APT::Sandbox::User=root -o Acquire::Languages=none)

# A source package unpacked into src/DIR. apt has checked every file against the archive's
# signed index; a .dsc's own signature has no keyring here to be checked against.
source_package() { # name=version dir
  local spec=$1 dir=$CACHE/src/$2
  [ -d "$dir" ] && return 0
  rm -rf "$dir.tmp"
  mkdir -p "$dir.tmp"
  (cd "$dir.tmp" && "${APT[@]}" source --download-only "$spec" && dpkg-source --no-check -x ./*.dsc tree)
  mv "$dir.tmp/tree" "$dir"
  rm -rf "$dir.tmp"
}
