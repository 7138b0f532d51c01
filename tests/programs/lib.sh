# Shared by the program tests in this folder. Each script holds its cases as functions named
# case_<name>; CTest runs one case per test as `bash SCRIPT NAME PROGRAM...` and finds the
# names at configure time through `bash SCRIPT --list`.

# A command substitution fails as the command in it does.
shopt -s inherit_errexit

# `scratch NAME` makes a scratch directory and puts its path in $NAME; every one is removed
# when the test ends, however it ends.
SCRATCH=()
trap 'rm -rf "${SCRATCH[@]}"' EXIT
scratch() { # variable
  local dir
  dir=$(mktemp -d)
  SCRATCH+=("$dir")
  printf -v "$1" '%s' "$dir"
}

fail() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}

# Runs a command, which must end with `status`; its output goes to the test's log.
expect_status() { # status command...
  local want=$1 got=0
  shift
  "$@" || got=$?
  [ "$got" -eq "$want" ] || fail "exit $got, not $want: $*"
}

# A command line refused as bad usage: exit 2 and one line on stderr, ending in "(see --help)".
expect_usage_error() { # program args...
  local err got=0
  err=$("$@" 2>&1 >/dev/null) || got=$?
  [ "$got" -eq 2 ] || fail "exit $got, not 2: $*"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line for: $*"$'\n'"$err"
  [[ $err == *" (see --help)" ]] || fail "no '(see --help)' for: $* ($err)"
}

# The README's section on `name` (from its heading to the next), its indented lines only: the
# usage and option list.
readme_block() { # name
  awk -v heading="## $1" '$0 == heading { on = 1; next } /^## / { on = 0 } on && /^    /' \
    "$(dirname "$0")/../../README.md"
}

# The README documents the options and commands that `program --help` lists, with the same
# value names, and no other: help and README cannot drift apart.
readme_matches_help() { # name program
  local block help head option
  block=$(readme_block "$1")
  [ -n "$block" ] || fail "the README has no usage block under '## $1'"
  help=$("$2" --help)
  # Every option (with its value name) and command of the help, as it starts its line there.
  while read -r head; do
    grep -Eq -- "(^|[ [])$(sed 's/[][|.*^$]/\\&/g' <<<"$head")( |,|$)" <<<"$block" ||
      fail "the README's $1 section does not show '$head' as --help does"
  done < <(sed -n 's/^  \([^ ].*\)$/\1/p' <<<"$help" | sed 's/  .*//; s/^\(--[^ ]* [^ ]*\) .*/\1/')
  # Every option the README's list starts a line with is one the program has.
  while read -r option; do
    grep -Eq -- "^  $option( |$)" <<<"$help" || fail "the README's $1 section lists $option, which --help does not"
  done < <(grep -oE '^ *--[a-z-]+(, --[a-z-]+)*' <<<"$block" | tr -d ' ' | tr ',' '\n')
}

run_case() { # --list | NAME ARGS...
  if [ "${1:-}" = --list ]; then
    declare -F | sed -n 's/^declare -f case_//p'
    return 0
  fi
  local name=${1:?a case name}
  shift
  declare -F "case_$name" >/dev/null || fail "no case '$name' in $0"
  "case_$name" "$@"
}

# A run of the command loads no library of a window, a display, OpenGL or a sound server: the
# dynamic loader names every file it opens, dlopen'ed ones included.
loads_no_window_libraries() { # command...
  local files
  files=$(LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\).*/\1/p' | sort -u)
  grep -q 'libc\.so' <<<"$files" || fail "the loader named no files for: $*"
  local window
  window=$(grep -E 'SDL|GL|EGL|X11|xcb|wayland|pulse|asound|drm|gbm|xkbcommon|decor' <<<"$files" || true)
  [ -z "$window" ] || fail "$* loaded:"$'\n'"$window"
}
