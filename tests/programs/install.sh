#!/usr/bin/env bash
# The installed programs. Usage: install.sh CASE CMAKE BUILD-DIR GAMES-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# An install into a scratch root runs from there: the installed game finds its resources through
# $XDG_DATA_DIRS (pointed at the scratch root's data directory) and reaches the title.
case_runs_from_a_scratch_root() { # cmake build-dir games-dir
  local cmake=$1 build=$2 games=$3 r file out
  scratch r
  DESTDIR="$r/root" "$cmake" --install "$build" --prefix /usr >/dev/null
  for file in "$games/rimeholt" "$games/rimeholt-sim" "$games/rimeholt-save" share/rimeholt/Localization.csv \
      share/rimeholt/ui/atlas.png share/rimeholt/icon.png share/applications/org.rimeholt.Rimeholt.desktop \
      share/metainfo/org.rimeholt.Rimeholt.metainfo.xml share/icons/hicolor/48x48/apps/rimeholt.png \
      share/icons/hicolor/scalable/apps/rimeholt.svg share/doc/rimeholt/copyright share/doc/rimeholt/changelog.gz \
      share/man/man6/rimeholt.6.gz share/man/man6/rimeholt-sim.6.gz share/man/man6/rimeholt-save.6.gz; do
    [ -e "$r/root/usr/$file" ] || fail "missing $file"
  done
  [ ! -e "$r/root/usr/share/rimeholt/ui/art" ] || fail "the art's sources are installed"
  mkdir "$r/bin"
  mv "$r/root/usr/$games/rimeholt" "$r/bin/"
  out=$(XDG_DATA_DIRS="$r/root/usr/share" "$r/bin/rimeholt" --headless --frames 5 --verbose --data-dir "$r/data")
  [[ $out == *$'\nstate Title' ]] || fail "the moved game did not reach the title"
  [[ $("$r/root/usr/$games/rimeholt-sim" --version) =~ ^rimeholt-sim\ [0-9.]+$ ]] || fail "rimeholt-sim --version"
}

run_case "$@"
