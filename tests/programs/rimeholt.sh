#!/usr/bin/env bash
# The game's command line, end to end. Usage: rimeholt.sh CASE GAME
set -euo pipefail
source "$(dirname "$0")/lib.sh"

case_headless_reaches_title() { # game
  local d out
  scratch d
  out=$("$1" --headless --frames 5 --verbose --data-dir "$d" 2>&1) || fail "exit $?"$'\n'"$out"
  # The splash's ad asked for, then the title, and nothing after it.
  [[ $out == *$'AdController 广告 InitWithSplash\nstate Title' ]] || fail "the title was not the last state reached:"$'\n'"$out"
}

case_headless_loads_no_window_libraries() { # game
  local d
  scratch d
  loads_no_window_libraries "$1" --headless --frames 1 --data-dir "$d"
}

# Progress that could not be saved ends the game with exit 1 and names the file.
case_unsaved_progress_exits_1() { # game
  local d out status=0
  scratch d
  out=$( (trap '' XFSZ; ulimit -f 0; exec "$1" --headless --frames 5 --data-dir "$d") 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "exit $status, not 1"
  grep -qx 'rimeholt: not saved: prefs.json' <<<"$out" || fail "the lost file is not named:"$'\n'"$out"
}

# A lock that cannot be taken (a link planted in its place) keeps the game from starting with
# exit 3 and the reason; the file the link names is left as it was.
case_refuses_a_linked_lock() { # game
  local d err status=0
  scratch d
  echo mine >"$d/target"
  mkdir "$d/data"
  ln -s ../target "$d/data/writer.lock"
  err=$("$1" --headless --frames 5 --data-dir "$d/data" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 3 ] || fail "exit $status, not 3"
  [[ $err == *"writer.lock is a symbolic link"* ]] || fail "$err"
  [ "$(cat "$d/target")" = mine ] || fail "the file behind the link was written"
}

case_rejects_bad_usage() { # game
  local line
  # One command line a row, its words apart at spaces.
  while read -r line; do
    # shellcheck disable=SC2086 # split at the spaces on purpose
    expect_usage_error "$1" $line
  done <<'ROWS'
--bogus
--headless --frames -3
--headless --seconds x
--seed
--window 10by3
--headless --screenshot x.png
--safe-area 120,60,0
--safe-area a,0,0,0
--safe-area 0,0,-1,0
--safe-area 600,400,0,0
--lang xx
--lang
--ui-preview nope
--headless --data-dir --frames 1
--headless=yes
stray
--audio-out x.wav
--headless --audio-out
--speed 2
--replay last --speed 0
--replay last --speed 11
--replay last --autoplay
--replay
ROWS
}

# A seeded run mixed to a file gives the same bytes twice, and plays the same with and without
# the mix: what is heard never feeds back into the game.
case_audio_out_is_the_same_every_run() { # game
  local d plain mixed
  scratch d
  plain=$("$1" --headless --autoplay --seconds 40 --seed 3 --verbose --data-dir "$d/0")
  for run in 1 2; do
    mixed=$("$1" --headless --autoplay --seconds 40 --seed 3 --verbose --data-dir "$d/$run" --audio-out "$d/$run.wav")
  done
  cmp "$d/1.wav" "$d/2.wav" || fail "two runs with the same seed mixed different sound"
  # 40 s at 48 kHz, 16-bit mono, after the 44-byte header.
  [ "$(stat -c %s "$d/1.wav")" -eq $((44 + 40 * 48000 * 2)) ] || fail "the mix is not 40 s long"
  [ "$(grep -v '^\[info\] Sound: ' <<<"$mixed")" = "$plain" ] || fail "the run went differently with its sound mixed"
  [[ $mixed == *'[info] Sound: '*' plays of '* ]] || fail "no sounds were mixed"
  # Muted, the same run is silence from end to end.
  "$1" --headless --autoplay --seconds 10 --seed 3 --mute --data-dir "$d/3" --audio-out "$d/3.wav" >/dev/null
  cmp -s -i 44:0 -n $((10 * 48000 * 2)) "$d/3.wav" /dev/zero || fail "a muted run was heard"
  ! cmp -s -i 44:0 -n $((10 * 48000 * 2)) "$d/1.wav" /dev/zero || fail "the run was not heard"
}

# The game keeps its matches as replays, headless too; watching one plays it to its end as
# recorded and leaves the data directory byte for byte as it was, replays and stores alike.
# A replay that cannot be watched is refused with exit 4 and nothing is played.
case_watching_a_replay_changes_nothing() { # game
  local d before out
  scratch d
  "$1" --headless --autoplay --seconds 100 --data-dir "$d" >/dev/null
  [ -f "$d/replays/match-000001.rhreplay" ] || fail "the game kept no replay: $(ls -R "$d")"
  before=$(cd "$d" && find . -type f -exec sha1sum {} + | sort)
  out=$("$1" --headless --replay last --data-dir "$d") || fail "the replay did not play as recorded: $out"
  [[ $out == "replay $d/replays/match-"*".rhreplay played as recorded: place "* ]] || fail "unexpected verdict: $out"
  [ "$(cd "$d" && find . -type f -exec sha1sum {} + | sort)" = "$before" ] || fail "watching changed the data directory"
  head -c 100 "$d/replays/match-000001.rhreplay" >"$d/cut"
  expect_status 4 "$1" --headless --replay "$d/cut"
}

# The README shows what --help shows.
case_readme_matches_help() { readme_matches_help rimeholt "$1"; }

run_case "$@"
