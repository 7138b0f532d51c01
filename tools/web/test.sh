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
# each test in its build directory as natively; ten minutes for the slowest under node.
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j "$JOBS" --timeout 600 -LE window -E "$pattern"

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
