# Sourced by the scripts that drive quillamo-invoke. Needs $invoke (the
# runner) and $work (standard error is appended to $work/stderr, and its
# last lines are shown with a failure).
#   expect NAME EXIT_CODE STDOUT COMMAND [JSON]   runs the command and compares
#   check NAME CONDITION...                       runs a condition
#   finish                                        prints the counts; fails on any failure
passed=0
failed=0

expect() {
  local name=$1 code=$2 want=$3
  shift 3
  local got rc
  got=$("$invoke" "$@" 2>"$work/stderr.last")
  rc=$?
  cat "$work/stderr.last" >>"$work/stderr"
  if [[ $rc == "$code" && $got == "$want" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s\n  want (%s): %s\n  got  (%s): %s\n' "$name" "$code" "$want" "$rc" "$got"
    # What the runner said: a sanitizer's report, or the reason for its exit code.
    tail -n 40 "$work/stderr.last" | sed 's/^/  stderr: /'
  fi
}

check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else
    failed=$((failed + 1))
    printf 'FAIL %s\n' "$name"
  fi
}

finish() {
  echo "$passed passed, $failed failed"
  [[ $failed == 0 ]]
}
