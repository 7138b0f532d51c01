#!/usr/bin/env bash
# The built programs as files. Usage: build.sh CASE STRIP SOURCE-DIR BUILD-DIR PROGRAM...
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Stripped, no program holds the tree's path or the build directory's.
case_no_build_path_in_the_programs() { # strip source-dir build-dir program...
  local strip=$1 source=$2 build=$3 d program
  shift 3
  scratch d
  for program in "$@"; do
    "$strip" -o "$d/p" "$program"
    if grep -q -a -F -e "$source/" -e "$build/" "$d/p"; then fail "a build path is in $program"; fi
  done
}

run_case "$@"
