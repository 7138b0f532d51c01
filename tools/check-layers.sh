#!/usr/bin/env bash
# Holds the include direction between the folders of src/ to the layer table in
# docs/ARCHITECTURE.md. Usage: check-layers.sh SOURCE-DIR
#
# The table is the first fenced block under the heading "## Includes between the folders": a
# line per folder, the folder first, then every folder it may include besides itself. Each
# `#include "folder/..."` of a file under src/ whose folder is another of src/'s top folders
# must be on its folder's line; every top folder of src/ must have a line. Each offending
# include is named as FILE:LINE, and the check then fails. The build runs it whenever a source
# or the table changes.
set -euo pipefail
root=${1:?the source directory}
table=$root/docs/ARCHITECTURE.md
[ -f "$table" ] || { echo "check-layers: no $table" >&2; exit 2; }

rules=$(awk '
  /^## Includes between the folders/ { section = 1; next }
  section && /^## / { exit }
  section && /^```/ { if (block) exit; block = 1; next }
  block {
    line = ""
    for (i = 1; i <= NF; ++i) if ($i ~ /^[a-z]+\/$/) line = line " " substr($i, 1, length($i) - 1)
    if (line != "") print substr(line, 2)
  }' "$table")
[ -n "$rules" ] || { echo "check-layers: $table has no layer table under '## Includes between the folders'" >&2; exit 2; }

cd "$root"
folders=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
status=0
for folder in $folders; do
  grep -q "^$folder\( \|$\)" <<<"$rules" ||
    { echo "src/$folder/: not in the layer table of docs/ARCHITECTURE.md (give it a line there)" >&2; status=1; }
done

# file:line:folder-included, for every include of one of src/'s top folders.
includes=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' src |
           sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z]+)\/([^"]*)".*/\1:\2:\3:\3\/\4/' || true)
bad=$(awk -F: -v folders="$folders" -v rules="$rules" '
  BEGIN {
    n = split(folders, list, "\n"); for (i = 1; i <= n; ++i) top[list[i]] = 1
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; ++i) {
      m = split(lines[i], f, " ")
      listed[f[1]] = 1
      for (j = 2; j <= m; ++j) allowed[f[1], f[j]] = 1
    }
  }
  {
    split($1, path, "/"); from = path[2]; to = $3
    # A folder without a line is named once, above, not at each of its includes.
    if (!(from in listed) || !(to in top) || to == from || ((from, to) in allowed)) next
    printf "%s:%s: %s/ may not include %s/ (\"%s\"): see the layer table in docs/ARCHITECTURE.md\n", $1, $2, from, to, $4
  }' <<<"$includes")
if [ -n "$bad" ]; then
  printf '%s\n' "$bad" >&2
  status=1
fi
exit $status
