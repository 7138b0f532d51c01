#!/usr/bin/env bash
# The save inspector over a career the simulator played. Usage: rimeholt-save.sh CASE SAVE SIM
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# It lists and deciphers, and names a damaged store with exit 1.
case_inspects_a_played_career() { # save sim
  local save=$1 sim=$2 d
  scratch d
  "$sim" --matches 1 --rivals 2 --data-dir "$d" >/dev/null
  local out
  out=$("$save" --data-dir "$d" list) && grep -q '^store QelInitKVS$' <<<"$out" || fail "list names no QelInitKVS"
  out=$("$save" --data-dir "$d" dump QelInitKVS) && grep -q '"keys"' <<<"$out" || fail "dump shows no keys"
  out=$("$save" --data-dir "$d" prefs) && grep -q UserData <<<"$out" || fail "prefs shows no UserData"
  printf 'not a store' >"$d/ObjDataStore/QelInitKVS"
  expect_status 1 "$save" --data-dir "$d" dump QelInitKVS
}

# The replays kept are listed oldest first with their date, stage, place and length; one that
# cannot be read is named, with exit 1, and the others are still listed.
case_lists_the_replays() { # save sim
  local d out
  scratch d
  "$2" --matches 2 --rivals 3 --data-dir "$d" >/dev/null
  out=$("$1" --data-dir "$d" replays)
  grep -Eq '^replay match-000001\.rhreplay  [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}  stage 0  place [1-4] of 4  [0-9]+\.[0-9]{2} s  by the autopilot$' <<<"$out" ||
    fail "the first replay is not listed as played: $out"
  [ "$(sed -n 2p <<<"$out" | cut -d' ' -f2)" = match-000002.rhreplay ] || fail "not oldest first: $out"
  printf 'garbage' >"$d/replays/match-000001.rhreplay"
  local err got=0
  out=$("$1" --data-dir "$d" replays 2>"$d/err") || got=$?
  [ "$got" -eq 1 ] || fail "a damaged replay gave exit $got"
  grep -q '^rimeholt-save: replays/match-000001.rhreplay: this is not a replay file$' "$d/err" || fail "not named: $(cat "$d/err")"
  grep -q '^replay match-000002.rhreplay ' <<<"$out" || fail "the other replay is no longer listed: $out"
}

case_loads_no_window_libraries() { # save sim
  local d
  scratch d
  "$2" --matches 1 --rivals 1 --max-seconds 1 --data-dir "$d" >/dev/null
  loads_no_window_libraries "$1" --data-dir "$d" list
}

# A directory the game never wrote is no empty career.
case_a_directory_without_saves_is_refused() { # save
  local d err
  scratch d
  for dir in / "$d"; do
    err=$("$1" --data-dir "$dir" list 2>&1 >/dev/null) && fail "exit 0 for $dir"
    [[ $err == *"holds no saves of the game"* ]] || fail "for $dir: $err"
  done
}

case_rejects_bad_usage() { # save
  local line
  while read -r line; do
    # shellcheck disable=SC2086 # split at the spaces on purpose
    expect_usage_error "$1" $line
  done <<'ROWS'
--data-dir d
list
--data-dir d nothing
--data-dir d dump
--data-dir d dump a b
--data-dir d dump ../ObjDataStore/x
--data-dir --help list
--data-dir=d list --bogus
list --data-dir
ROWS
}

# The README shows what --help shows.
case_readme_matches_help() { readme_matches_help rimeholt-save "$1"; }

run_case "$@"
