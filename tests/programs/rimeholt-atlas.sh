#!/usr/bin/env bash
# The atlas packer. Usage: rimeholt-atlas.sh CASE ATLAS PICTURE
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# A sidecar naming no picture, or slicing a picture wider than it is, fails with exit 1 and
# writes nothing; the same picture without the sidecar packs.
case_rejects_a_bad_sidecar() { # atlas picture
  local atlas=$1 picture=$2 d
  scratch d
  printf '{"borders": {"no_such": {"left": 1}}}' >"$d/a.json"
  expect_status 1 "$atlas" --sidecar "$d/a.json" --png "$d/o.png" --json "$d/o.json" "$picture"
  printf '{"borders": {"badge_dot": {"left": 30, "right": 30}}}' >"$d/b.json"
  expect_status 1 "$atlas" --sidecar "$d/b.json" --png "$d/o.png" --json "$d/o.json" "$picture"
  [ ! -e "$d/o.png" ] || fail "a refused sidecar left an atlas"
  "$atlas" --png "$d/o.png" --json "$d/o.json" "$picture" >/dev/null
  grep -q '"badge_dot"' "$d/o.json" || fail "the picture is not in the index"
  grep -q '"white"' "$d/o.json" || fail "the white picture is not in the index"
}

run_case "$@"
