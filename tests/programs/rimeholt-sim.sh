#!/usr/bin/env bash
# The simulator, end to end. Usage: rimeholt-sim.sh CASE SIM
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The careers kept in tests/base/careers, as an x86-64 and an aarch64 build wrote them.
CAREERS=$(cd "$(dirname "$0")/../base/careers" && pwd)

# A whole-number field of a one-line JSON object: `json_number LINE NAME`.
json_number() { sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p" <<<"$1"; }

# The first line a run prints. The run's output is read whole: under pipefail a reader that
# stops early would fail the simulator's next write.
first_line() { # command...
  local out
  out=$("$@")
  head -n 1 <<<"$out"
}

# The same seed gives the same matches, byte for byte.
case_same_seed_same_matches() { # sim
  local a b
  a=$("$1" --matches 2 --rivals 5 --seed 5 --json)
  b=$("$1" --matches 2 --rivals 5 --seed 5 --json)
  a=$(grep -v summary <<<"$a")
  b=$(grep -v summary <<<"$b")
  [ -n "$a" ] || fail "no match lines"
  [ "$a" = "$b" ] || fail "two runs of seed 5 differ"
}

# The novice plays the same matches for the same seed as well, and others than the game's
# autopilot; the figures count the player's wins per stage and over the run.
case_novice_same_seed_and_wins_per_stage() { # sim
  local no_wall='s/wall [0-9.]* s  speed [0-9.]*x//' a b c won
  a=$("$1" --matches 3 --rivals 3 --seed 5 --player novice | sed "$no_wall")
  b=$("$1" --matches 3 --rivals 3 --seed 5 --player=novice | sed "$no_wall")
  c=$("$1" --matches 3 --rivals 3 --seed 5 | sed "$no_wall")
  [ "$a" = "$b" ] || fail "two novice runs of seed 5 differ"
  [ "$a" != "$c" ] || fail "the novice plays as the autopilot does"
  won=$(grep -c '^match [0-9]*  stage [0-9]*  rivals [0-9]*  won ' <<<"$a" || true)
  [ "$(grep -Ec '^stage [0-2]  matches 1  player won [01] \((0|100)\.0%\)  ' <<<"$a")" -eq 3 ] ||
    fail "no stage line counts its win:"$'\n'"$a"
  grep -Eq "^all      matches 3  player won $won \([0-9.]+%\)  " <<<"$a" || fail "the total is not the $won won:"$'\n'"$a"
}

# A second run on the same data directory continues the career of the first.
case_loads_no_window_libraries() { # sim
  loads_no_window_libraries "$1" --matches 1 --rivals 1 --max-seconds 1
}

case_continues_the_career() { # sim
  local d line
  scratch d
  "$1" --matches 3 --rivals 3 --data-dir "$d" --json >/dev/null
  line=$(first_line "$1" --matches 1 --rivals 3 --data-dir "$d" --json)
  [[ $line == *'"played":4'* ]] || fail "the fourth match is not the career's fourth: $line"
}

# A career in which the driver wears every new character at the title (the three free ones
# first, then each one an achievement makes available: a dozen matches make several, of play
# and of experience, some in the same match): none is left new at the end, and the next run
# starts in the last one worn.
case_wears_every_new_skin() { # sim
  local d summary last line
  scratch d
  summary=$("$1" --matches 12 --rivals 5 --wear-new-skins --data-dir "$d" --json)
  summary=$(tail -n 1 <<<"$summary")
  grep -q '"skinsWorn":\["Character/Fox","Character/Bear","Character/Rabbit","Character/[^]]*\],"newSkins":\[\]' <<<"$summary" ||
    fail "not every new skin was worn: $summary"
  last=$(sed 's/.*"skinsWorn":\[[^]]*"\([^"]*\)"\],"newSkins".*/\1/' <<<"$summary")
  line=$(first_line "$1" --matches 1 --rivals 5 --wear-new-skins --data-dir "$d" --json)
  [[ $line == *"\"wearing\":\"$last\""* ]] || fail "the next run does not start in $last: $line"
}

# The careers an x86-64 and an aarch64 build wrote go on in every build (the aarch64 one under
# emulation): the third match, on the third field, adding to the experience of the first two.
continues_a_career() { # sim arch exp-before
  local d line
  scratch d
  cp -R "$CAREERS/$2/." "$d"
  line=$(first_line "$1" --matches 1 --rivals 3 --data-dir "$d" --json)
  [[ $line == *'"stage":2,'*'"played":3,'* ]] || fail "not the third match on the third field: $line"
  [ "$(json_number "$line" exp)" -gt "$3" ] || fail "no experience added to $3: $line"
}
case_continues_an_x86_64_career() { continues_a_career "$1" x86_64 60; }
case_continues_an_aarch64_career() { continues_a_career "$1" aarch64 100; }

# A timeout is no win and no first place: with nobody fallen the player of 6 is 6th (10 for the
# place, 10 for playing), not the 110 of an undecided order, and is listed last.
case_timeout_is_no_win() { # sim
  local d line
  scratch d
  line=$(first_line "$1" --matches 1 --rivals 5 --max-seconds 0.5 --data-dir "$d" --json)
  grep -q '"timeout":true,"playerWon":false,.*"exp":20,"rank":1,"firstPlaces":0,.*"player":false},{[^{}]*"player":true}\]' <<<"$line" ||
    fail "$line"
}

# A disk that takes nothing (no file may grow, as on a full one): every lost save is named on
# stderr and counted, and the run fails with exit 1 although every match was played.
case_full_disk_is_reported() { # sim
  local d out status=0
  scratch d
  out=$( (trap '' XFSZ; ulimit -f 0; exec "$1" --matches 2 --rivals 3 --data-dir "$d") 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "exit $status, not 1"
  grep -q '^rimeholt-sim: save failed: ObjDataStore/QelInitKVS: ' <<<"$out" || fail "the failed save is not named"
  grep -qx 'rimeholt-sim: not saved: ObjDataStore/QelInitKVS' <<<"$out" || fail "the lost file is not named"
  grep -Eq '^summary  matches 2  timeouts 0  failed saves [1-9][0-9]*  ' <<<"$out" || fail "no failed saves counted"
}

# A data directory another program writes is refused before anything is read or played.
case_refuses_a_locked_data_directory() { # sim
  local d err status=0
  scratch d
  err=$(flock "$d/writer.lock" "$1" --matches 1 --rivals 2 --data-dir "$d" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 3 ] || fail "exit $status, not 3"
  [ "$(ls "$d")" = writer.lock ] || fail "something was written: $(ls "$d")"
  [[ $err == *"data directory $d is in use by another program"* ]] || fail "$err"
}

# A lock file that cannot be opened (a directory in its place) is no lock: refused with exit 3.
case_refuses_a_lock_it_cannot_open() { # sim
  local d err status=0
  scratch d
  mkdir "$d/writer.lock"
  err=$("$1" --matches 1 --rivals 2 --data-dir "$d" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 3 ] || fail "exit $status, not 3"
  [[ $err == *"cannot open the lock file $d/writer.lock"* ]] || fail "$err"
}

# A store that is there but cannot be read (a link in its place) stops the run with exit 1,
# naming it; nothing is moved aside and the file the link names keeps its bytes.
case_stops_on_an_unreadable_store() { # sim
  local d out before status=0
  scratch d
  "$1" --matches 1 --rivals 2 --data-dir "$d/career" >/dev/null
  mv "$d/career/ObjDataStore/QelInitKVS" "$d/kept"
  ln -s ../../kept "$d/career/ObjDataStore/QelInitKVS"
  before=$(cksum <"$d/kept")
  out=$("$1" --matches 1 --rivals 2 --data-dir "$d/career" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "exit $status, not 1"
  grep -q '^rimeholt-sim: cannot read: ObjDataStore/QelInitKVS: ' <<<"$out" || fail "the file is not named:"$'\n'"$out"
  [ "$(cksum <"$d/kept")" = "$before" ] || fail "the store behind the link changed"
  ! ls "$d/career/ObjDataStore" | grep -q damaged || fail "a file was moved aside"
}

# The readable line writes the kills out ("1 kill", "3 kills"), options after '=' as well.
case_readable_line_writes_kills_out() { # sim
  first_line "$1" --matches=1 --rivals=3 | grep -Eq '^match 1 .*\(you\) [0-9]+ kills?(,| |$)' || fail "no kills written out"
}

# Spins with no video to pay them: the wheel stays and the way out shows, so the run ends rather
# than waiting at the roulette for good.
case_roulette_without_a_video_lets_the_player_leave() { # sim
  local ads out
  for ads in nofill fail fill; do
    out=$("$1" --matches 2 --rivals 3 --spins 2 --ads "$ads")
    case $ads in
      fill) grep -q 'spins paid 4 of 4 asked' <<<"$out" || fail "--ads fill left spins unpaid" ;;
      *) grep -q 'spins paid 0 of 4 asked' <<<"$out" || fail "--ads $ads paid spins" ;;
    esac
  done
}

# Careers side by side: the output is that of one job (wall times aside), each career's block is
# the run of its own seed, and the line over them all adds them up.
case_jobs_keep_the_output() { # sim
  local no_wall='s/wall [0-9.]* s  speed [0-9.]*x//' a b c
  a=$("$1" --matches 2 --rivals 3 --seed 5 --careers 3 --jobs 1 | sed "$no_wall")
  b=$("$1" --matches 2 --rivals 3 --seed 5 --careers 3 --jobs 3 | sed "$no_wall")
  c=$("$1" --matches 2 --rivals 3 --seed 6 | sed "$no_wall")
  [ "$a" = "$b" ] || fail "three jobs print otherwise than one"
  [ "$(grep -c '^career [1-3]  seed [5-7]$' <<<"$a")" -eq 3 ] || fail "not three careers headed"
  grep -q '^careers 3  matches 6  failed saves 0  ' <<<"$a" || fail "the line over them all is wrong"
  [ "$(sed -n '/^career 2 /,/^career 3 /p' <<<"$a" | sed '1d;$d')" = "$c" ] || fail "career 2 is not the run of seed 6"
}

# A sweep of careers split into shards (in any order, one of a single career) and merged gives
# the line over all careers that one run of them prints, and each shard's careers are the run's.
case_merged_shards_equal_one_run() { # sim
  local d no_wall='s/"wallSeconds":[^,]*,"speed":[^,}]*//; s/wall [0-9.]* s  speed [0-9.]*x//'
  scratch d
  local run=("$1" --matches 1 --rivals 2 --seed 3 --json)
  "${run[@]}" --careers 4 >"$d/one"
  "${run[@]}" --careers 3 >"$d/first"
  "${run[@]}" --first-career 4 >"$d/last"
  [ "$(cat "$d/first" "$d/last" | grep -v '^{"careers"' | sed "$no_wall")" = "$(grep -v '^{"careers"' "$d/one" | sed "$no_wall")" ] ||
    fail "the shards' careers are not the run's"
  [ "$("$1" --merge "$d/last" "$d/first" --json | sed "$no_wall")" = "$(tail -n 1 "$d/one" | sed "$no_wall")" ] ||
    fail "the merged line is not the run's"
  "$1" --merge "$d/first" "$d/last" | grep -q '^careers 4  matches 4  failed saves 0  simulated ' ||
    fail "no readable merged line"
  # A career twice, or a file with none, is refused.
  expect_status 2 "$1" --merge "$d/first" "$d/first"
  grep -v '"career"' "$d/one" >"$d/none"
  expect_status 2 "$1" --merge "$d/none"
}

case_rejects_bad_usage() { # sim
  local line
  expect_usage_error "$1"
  while read -r line; do
    # shellcheck disable=SC2086 # split at the spaces on purpose
    expect_usage_error "$1" $line
  done <<'ROWS'
--matches 0
--matches 2 --rivals 127
--matches 1 --break-field maybe
--matches 1 --max-seconds -1
--matches 1 --max-seconds 0.01
--matches 1 --bogus
--matches 1 --jobs 2
--matches 1 --careers 0
--matches 1 --first-career 0
--matches 1 --careers 2 --first-career 1000000000
--merge
--matches 1 stray
--matches 1 --spins 1001
--matches 2200000 --spins 1000
--matches 1 --data-dir --json
--matches=1 --json=yes
--matches 1 --player expert
ROWS
  # An argument echoed in the error keeps it one line, however it is refused.
  expect_usage_error "$1" --matches 1 $'st\nray'
  expect_usage_error "$1" $'st\nray'
}

# Every match is kept in the data directory's ring of replays, the newest 20, and every one of
# them plays again as it was recorded; so does "last", the newest. One match more than the ring
# holds shows the oldest dropped; small matches (the game's own test watches a full-size one
# again), since each is played twice.
case_every_kept_replay_plays_as_recorded() { # sim
  local d f count=0 out
  scratch d
  "$1" --matches 21 --rivals 3 --data-dir "$d" >/dev/null
  for f in "$d"/replays/match-*.rhreplay; do
    count=$((count + 1))
    out=$("$1" --verify-replay "$f") || fail "$f does not play as recorded: $out"
  done
  [ "$count" -eq 20 ] || fail "$count replays kept, not 20"
  [ -f "$d/replays/match-000021.rhreplay" ] && [ -f "$d/replays/match-000002.rhreplay" ] &&
    [ ! -e "$d/replays/match-000001.rhreplay" ] || fail "the ring does not hold the newest: $(ls "$d/replays")"
  out=$("$1" --verify-replay last --data-dir "$d" --json)
  [[ $out == *'"replay":"'"$d"'/replays/match-000021.rhreplay","identical":true'* ]] || fail "last: $out"
}

# With --careers each career keeps its own ring in its own directory.
case_each_career_keeps_its_replays() { # sim
  local d
  scratch d
  "$1" --matches 2 --rivals 3 --careers 2 --data-dir "$d" >/dev/null
  [ "$(ls "$d/career-1/replays" | wc -l)" -eq 2 ] && [ "$(ls "$d/career-2/replays" | wc -l)" -eq 2 ] ||
    fail "not two replays in each career: $(ls -R "$d")"
}

# A replay that cannot be played is refused with exit 4 and what is wrong with it, never
# played as something else: damaged, cut short, of a newer format, missing; and "last" where no
# match was played yet.
case_a_replay_it_cannot_play_is_refused() { # sim
  local d f err
  scratch d
  "$1" --matches 1 --rivals 3 --data-dir "$d" >/dev/null
  f=$d/replays/match-000001.rhreplay
  head -c 200 "$f" >"$d/cut"
  cp "$f" "$d/damaged"
  printf 'X' | dd of="$d/damaged" bs=1 seek=300 conv=notrunc status=none
  cp "$f" "$d/newer"
  printf '\377' | dd of="$d/newer" bs=1 seek=16 conv=notrunc status=none
  while IFS='|' read -r file reason; do
    err=$("$1" --verify-replay "$file" 2>&1 >/dev/null) && fail "$file played"
    expect_status 4 "$1" --verify-replay "$file"
    [[ $err == *"$reason"* ]] || fail "$file: '$err' does not say '$reason'"
  done <<ROWS
$d/cut|the replay is cut short
$d/damaged|the replay is damaged
$d/newer|made by a newer build of the game
$d/missing|cannot read it
ROWS
  scratch d
  err=$("$1" --verify-replay last --data-dir "$d" 2>&1 >/dev/null) && fail "played a replay that is not there"
  [[ $err == *"there is no replay in $d/replays yet"* ]] || fail "last without replays: $err"
}

# Replays are apart from the saves: a ring that cannot be written (a file where its folder
# would be) or a damaged replay in it costs the career nothing.
case_replays_never_cost_a_save() { # sim save
  local d
  scratch d
  printf 'not a folder' >"$d/replays"
  expect_status 0 "$1" --matches 1 --rivals 3 --data-dir "$d"
  [ -s "$d/ObjDataStore/QelInitKVS" ] || fail "the career was not saved"
  scratch d
  mkdir "$d/replays"
  printf 'garbage' >"$d/replays/match-000001.rhreplay"
  expect_status 0 "$1" --matches 1 --rivals 3 --data-dir "$d"
  [ -s "$d/ObjDataStore/QelInitKVS" ] && [ -f "$d/replays/match-000002.rhreplay" ] ||
    fail "no save or no new replay beside a damaged one: $(ls -R "$d")"
}

# The README shows what --help shows.
case_readme_matches_help() { readme_matches_help rimeholt-sim "$1"; }

run_case "$@"
