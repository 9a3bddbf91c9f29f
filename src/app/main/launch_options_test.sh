#!/usr/bin/env bash
# quillamo --help prints the usage, naming every option the man page lists,
# and --version the version of packaging/host-config.json; both exit 0 and
# start nothing. An unknown argument still exits 2.
# Usage: launch_options_test.sh path/to/quillamo path/to/source-tree
set -uo pipefail
program=${1:?usage: launch_options_test.sh path/to/quillamo path/to/source-tree}
source_dir=${2:?usage: launch_options_test.sh path/to/quillamo path/to/source-tree}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
status=0
fail() {
  printf 'FAIL %s\n' "$*"
  status=1
}

for args in "--help" "--serve --help" "--version" "--authoring --version"; do
  # shellcheck disable=SC2086 # the arguments split on purpose
  "$program" $args >"$work/out" 2>"$work/err"
  code=$?
  [[ $code == 0 && ! -s $work/err ]] || fail "$args: exit $code, stderr $(cat "$work/err")"
  case $args in
  *--help) grep -qx 'Usage: quillamo \[--authoring\] \[--serve \[--port N\]\]' "$work/out" ||
    fail "$args: no usage line in: $(cat "$work/out")" ;;
  *--version)
    version=$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$source_dir/packaging/host-config.json")
    [[ $(cat "$work/out") == "quillamo $version" ]] || fail "$args: $(cat "$work/out"), not $version" ;;
  esac
done
[[ ! -e $work/data ]] || fail "--help or --version created the data folder"

"$program" --help >"$work/help"
# Every option of the man page's OPTIONS section, as ".B \-\-name" or ".BI \-\-name ...".
options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /s/^\.BI\{0,1\} \\-\\-\([a-z]*\).*/--\1/p' \
  "$source_dir/packaging/quillamo.1")
[[ -n $options ]] || fail "no options read from the man page"
for option in $options; do
  grep -q -- "^  $option\b" "$work/help" || fail "the usage does not describe $option"
done

"$program" --bogus --help >/dev/null 2>&1
code=$?
[[ $code == 2 ]] || fail "--bogus --help: exit $code, not 2"
exit $status
