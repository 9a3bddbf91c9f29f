# Sourced by the command-line tests: counts passes and failures.
# `cli_stdout` and `cli_stderr`, when set, are files that collect what the
# programs run by expect_output printed.

passed=0
failed=0

# expect_output NAME EXIT_CODE STDOUT PROGRAM [ARGS...]
expect_output() {
  local name=$1 code=$2 want=$3
  shift 3
  local got rc
  got=$("$@" 2>>"${cli_stderr:-/dev/null}")
  rc=$?
  printf '%s\n' "$got" >>"${cli_stdout:-/dev/null}"
  if [[ $rc == "$code" && $got == "$want" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s\n  want (%s): %s\n  got  (%s): %s\n' "$name" "$code" "$want" "$rc" "$got"
  fi
}

# check NAME COMMAND...: passes when the command succeeds.
check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else
    failed=$((failed + 1))
    printf 'FAIL %s\n' "$name"
  fi
}

# The summary line; fails when anything failed.
cli_summary() {
  echo "$passed passed, $failed failed"
  [[ $failed == 0 ]]
}
