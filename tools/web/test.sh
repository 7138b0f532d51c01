#!/usr/bin/env bash
# ./dev web test: the test suite under node, then the page in headless Chromium
# (tools/web/page-test.mjs). The build directory (argument 1) holds both builds.
#
# What node cannot do here is left out of its run, each with the reason, rather than failed:
set -euo pipefail
BUILD=$(realpath -m "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
JOBS=${RIMEHOLT_JOBS:-$(nproc)}
SKIPS=(
  # regular expression of test names :: why
  'ActionContainerMainTest\.(ActionsFromAWorker|NothingRunsBefore|AQueuedRoutine|EverythingEnds) :: no threads: a build without -pthread has none (and a page would need cross-origin isolation for them)'
  'EncryptHelper\.ThreadsAsking :: no threads (as above)'
  'AdControllerTest\.ARewardReportedFromAnotherThread :: no threads (as above)'
  '^sim\.jobs_keep_the_output$ :: no threads: --jobs plays careers on threads'
  '^sim\.(each_career_keeps_its_replays|merged_shards_equal_one_run)$ :: no threads or processes: --careers plays each career apart'
  '^AudioDeviceTest\. :: no threads: under node SDL has only its dummy audio driver, which plays on one (the page plays through Web Audio)'
  '^DataDirLockTest\. :: no locks: flock() succeeds without locking in this file system; the page holds its lock per tab through the Web Locks API instead'
  '^sim\.refuses_a_locked_data_directory$ :: no locks (as above)'
  '^app\. :: the game here is the page, not a program node can start; its command line is tested in the native builds'
  '_NOT_BUILT$ :: the renderer and window tests draw through OpenGL, which node has not; the page test draws'
)
exclude=() reasons=()
for skip in "${SKIPS[@]}"; do
  exclude+=("${skip%% :: *}")
  reasons+=("${skip#* :: }")
done
pattern=$(IFS='|'; echo "${exclude[*]}")
skipped=$(ctest --test-dir "$BUILD" -N -R "$pattern" | sed -n 's/^ *Test *#[0-9]*: //p')
echo "web: left out of the node run ($(printf '%s\n' "$skipped" | grep -c .) tests):"
for i in "${!exclude[@]}"; do
  n=$(printf '%s\n' "$skipped" | grep -cE "${exclude[$i]}" || true)
  echo "web:   $n  ${exclude[$i]}: ${reasons[$i]}"
done
# The programs and tests run under node with the environment given (tools/web/node-env.js),
# in the build directory as natively.
# A test program runs once, every case of it in that one process, the programs side by side: a
# node start and the program's compile cost more than most cases, and a case apart per process
# would start some 800 of them. What is left out is given to each as a negative filter.
cases_left_out=$(printf '%s\n' "$skipped" | sed 's/  #.*//' | grep -v -e '_NOT_BUILT$' -e '^[a-z]*\.' | paste -sd: - || true)
logs=$BUILD/node-tests
rm -rf "$logs"
mkdir -p "$logs"
(cd "$BUILD" && ls rimeholt_*_tests.js) | grep -vx -e rimeholt_gfx_tests.js -e rimeholt_window_tests.js |
  (cd "$BUILD" && xargs -P "$JOBS" -I '{}' sh -c \
    'timeout 1200 node "$1" --gtest_color=no ${2:+"--gtest_filter=-$2"} >"$3/$1.log" 2>&1; echo $? >"$3/$1.rc"' \
    _ '{}' "$cases_left_out" "$logs")
# The cases a program's log names as failed.
failed_cases() { sed -En 's/^\[  FAILED  \] ([^ ,]+)(, where .*)? \([0-9]+ ms\)$/\1/p' "$1"; }
passed=0 failed=()
for rc in "$logs"/*.rc; do
  program=$(basename "$rc" .js.rc)
  log=${rc%.rc}.log
  count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
  code=$(cat "$rc")
  if [ "$code" -eq 1 ] && [ -n "$count" ] && [ -n "$(failed_cases "$log")" ]; then
    # Natively each case runs in a process of its own: a case that failed here after the
    # program's earlier cases runs again alone, as it runs there, and fails the run only so.
    code=0
    for case in $(failed_cases "$log"); do
      if (cd "$BUILD" && timeout 600 node "$program.js" --gtest_color=no "--gtest_filter=$case" >>"$log.alone" 2>&1); then
        echo "web: $program: $case failed after the program's earlier cases and passed alone, as the native suite runs it"
        count=$((count + 1))
      else
        code=1
        log=$log.alone
      fi
    done
  fi
  if [ "$code" -ne 0 ] || [ -z "$count" ]; then
    failed+=("$program")
    echo "web: $program FAILED (exit $code); from its log ($log):" >&2
    grep -E '^\[  FAILED  \]|Failure|Expected|Which is|Value of|Actual' "$log" | head -n 40 >&2 || tail -n 40 "$log" >&2
    continue
  fi
  passed=$((passed + count))
  echo "web: $program: $count tests passed$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?,.*/, \1 skipped by the test itself/p' "$log")"
done
echo "web: $passed tests of the test programs passed under node, ${#failed[@]} programs failed"
[ ${#failed[@]} -eq 0 ]
# The programs' end-to-end cases (sim.*, save.*, ...), through CTest.
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j "$JOBS" --timeout 600 -LE window -R '^[a-z]+\.' -E "$pattern"

# The page, served as a player's browser gets it.
NPM=$BUILD/cache/npm
PLAYWRIGHT_VERSION=1.66.1
if [ ! -f "$NPM/node_modules/playwright-core/package.json" ] ||
    ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$NPM/node_modules/playwright-core/package.json"; then
  mkdir -p "$NPM"
  npm install --no-audit --no-fund --prefix "$NPM" "playwright-core@$PLAYWRIGHT_VERSION" >/dev/null
fi
log=$(mktemp)
/usr/bin/python3 "$HERE/serve.py" "$BUILD" 0 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
url=$(head -n 1 "$log")
NODE_PATH=$NPM/node_modules node "$HERE/page-test.mjs" "$url" "$BUILD/page-test"
echo "web: the page test's screenshots are in $BUILD/page-test/"
