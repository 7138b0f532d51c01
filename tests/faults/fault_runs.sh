#!/usr/bin/env bash
# Fault runs over one career: the simulator plays RUNS short runs on one data directory with
# file calls failing at random (fault_shim.c), and after each run the save inspector reads the
# career without faults. Counted: careers reset (a run after which experience or games played
# are lower than before it), copies moved aside (no file here is damaged, so every one would be
# a read error taken for damage), and silent losses (a run that exited 0 although its progress
# is not all on disk).
# Usage: fault_runs.sh SIM SAVE SHIM.so RUNS [read-chance] [write-chance] [seed]
set -euo pipefail
sim=$1 save=$2 shim=$3 runs=$4 readChance=${5:-0.2} writeChance=${6:-0} seed=${7:-1}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
career=$dir/career
log=$dir/faults

# "EXP GAMES" of the career as it is on disk.
state() {
  local store prefs
  store=$("$save" --data-dir "$career" dump QelInitKVS 2>/dev/null || echo '{}')
  prefs=$("$save" --data-dir "$career" prefs 2>/dev/null | sed -n 's/^UserData = //p')
  python3 - "$store" "${prefs:-{\}}" <<'PY'
import json, sys
store, user = json.loads(sys.argv[1]), json.loads(sys.argv[2])
values = dict(zip(store.get("keys", []), store.get("values", [])))
print(int(values.get("Exp", "0")), int(user.get("TotalGames", 0)))
PY
}

"$sim" --matches 2 --rivals 3 --seed "$seed" --data-dir "$career" >/dev/null
read -r exp games < <(state)
resets=0 silent=0 stopped=0 unsaved=0 clean=0
for ((i = 1; i <= runs; i++)); do
  status=0
  LD_PRELOAD=$shim RIMEHOLT_FAULT_DIR=$career RIMEHOLT_FAULT_READ=$readChance RIMEHOLT_FAULT_WRITE=$writeChance \
    RIMEHOLT_FAULT_SEED=$((seed * 100000 + i)) RIMEHOLT_FAULT_LOG=$log \
    "$sim" --matches 2 --rivals 3 --seed $((seed * 100000 + i)) --data-dir "$career" >/dev/null 2>"$dir/err" || status=$?
  read -r newExp newGames < <(state)
  if [ "$newExp" -lt "$exp" ] || [ "$newGames" -lt "$games" ]; then
    resets=$((resets + 1))
    echo "run $i: the career went back: exp $exp -> $newExp, games $games -> $newGames (exit $status)" >&2
  fi
  case $status in
    0)
      clean=$((clean + 1))
      if [ "$newExp" -le "$exp" ] || [ "$newGames" -le "$games" ]; then
        silent=$((silent + 1))
        echo "run $i: exit 0, but exp $exp -> $newExp, games $games -> $newGames" >&2
      fi
      ;;
    1) if grep -q '^rimeholt-sim: cannot read: ' "$dir/err"; then stopped=$((stopped + 1)); else unsaved=$((unsaved + 1)); fi ;;
    *) echo "run $i: exit $status" >&2; cat "$dir/err" >&2 ;;
  esac
  exp=$newExp games=$newGames
done
aside=$(find "$career" -name '*.damaged-*' | wc -l)
awk -v runs="$runs" -v clean="$clean" -v stopped="$stopped" -v unsaved="$unsaved" -v resets="$resets" \
    -v aside="$aside" -v silent="$silent" -v experience="$exp" -v games="$games" '
  { reads += $2; writes += $4 }
  END {
    printf "runs %d  read faults %d  write faults %d  exit 0 %d  stopped unreadable %d  exit 1 unsaved %d\n", runs, reads, writes, clean, stopped, unsaved
    printf "careers reset %d  files moved aside %d  silent losses %d  (career at exp %d, %d games)\n", resets, aside, silent, experience, games
  }' "$log"
