#!/usr/bin/env bash
# The layer check of the build. Usage: check-layers.sh CASE SCRIPT
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# On a small tree: an include against the table is named by file and line and fails the check;
# includes the table allows, a folder's own and those of other libraries pass; a folder without
# a line is named.
case_names_each_include_against_the_table() { # script
  local check=$1 d err got=0
  scratch d
  mkdir -p "$d/docs" "$d/src/low" "$d/src/high" "$d/src/stray"
  cat >"$d/docs/ARCHITECTURE.md" <<'MD'
## Includes between the folders

```
high/   low/
low/
```

## Next
```
stray/  high/
```
MD
  printf '#include "low/A.h"\n#include "high/B.h"\n#include "CLI/CLI.hpp"\n' >"$d/src/high/B.cpp"
  printf '#include "low/A.h"\n\n  #  include "high/B.h"  // upward\n' >"$d/src/low/A.cpp"
  printf '#include "low/A.h"\n' >"$d/src/stray/C.cpp"
  err=$("$check" "$d" 2>&1) || got=$?
  [ "$got" -eq 1 ] || fail "exit $got, not 1"$'\n'"$err"
  grep -qx 'src/low/A.cpp:3: low/ may not include high/ ("high/B.h"): see the layer table in docs/ARCHITECTURE.md' <<<"$err" ||
    fail "the upward include is not named by its line:"$'\n'"$err"
  grep -q '^src/stray/: not in the layer table' <<<"$err" || fail "the folder without a line is not named:"$'\n'"$err"
  [ "$(wc -l <<<"$err")" -eq 2 ] || fail "allowed includes were named too:"$'\n'"$err"

  rm -r "$d/src/stray"
  sed -i 3d "$d/src/low/A.cpp"
  "$check" "$d" || fail "a tree that keeps to its table fails"
}

run_case "$@"
