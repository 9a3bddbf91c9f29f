#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: naming and include order) on every C++ file
# of the build, or only on those changed since the commit BASE. A changed
# header is checked through the sources of the build that include it
# (clang-tidy reports on the headers it reads).
# Each file is read with the flags of the instrumented build (build-sanitize,
# once scripts/build-sanitize.sh has built it) where that build compiles it:
# its clang precompiled the common headers, which clang-tidy of the same
# version reads instead of parsing them again, for half the time. The others
# (the desktop shell, the benchmarks) and every file without that build are
# read with the main build's flags.
# Usage: scripts/tidy.sh [BASE]   (e.g. `scripts/tidy.sh main` on a branch;
# needs build/compile_commands.json, from configuring the main build;
# TIDY_JOBS sets how many run at once, all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=$(command -v clang-tidy-19 || command -v clang-tidy)
base=${1:-}

if [[ -n $base ]]; then
  mapfile -t changed < <(
    { git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.hpp'
      git ls-files --others --exclude-standard -- '*.cpp' '*.hpp'; } | sort -u)
else
  mapfile -t changed < <(git ls-files -co --exclude-standard -- '*.cpp')
fi
((${#changed[@]})) || exit 0

# Each tree's compile database as clang-tidy needs it, in TREE/tidy: the
# libraries and unit tests compile in batches, and each file of a batch is
# read alone with its batch's flags.
file_database() {
  python3 - "$1" <<'EOF'
import json, os, re, sys
tree = sys.argv[1]
entries = []
for e in json.load(open(os.path.join(tree, "compile_commands.json"))):
    batch = os.path.join(e["directory"], e["file"])
    if not re.search(r"/Unity/unity_[^/]*\.cxx$", batch):
        entries.append(e)
        continue
    with open(batch) as f:
        for source in re.findall(r'^#include "(.+)"$', f.read(), re.M):
            entries.append(dict(e, file=source, command=e["command"].replace(e["file"], source)))
os.makedirs(os.path.join(tree, "tidy"), exist_ok=True)
with open(os.path.join(tree, "tidy", "compile_commands.json"), "w") as f:
    json.dump(entries, f, indent=1)
EOF
}
databases=(build/tidy)
[[ -f build-sanitize/compile_commands.json ]] && databases=(build-sanitize/tidy build/tidy)
for db in "${databases[@]}"; do
  file_database "${db%/tidy}"
done

# Every source in the build; a header counts through the first source that
# names it in an #include.
mapfile -t built < <(python3 -c '
import json, os, sys
for e in json.load(open("build/tidy/compile_commands.json")):
    print(os.path.relpath(os.path.join(e["directory"], e["file"])))' | sort -u)
sources=()
for f in "${changed[@]}"; do
  if [[ $f == *.cpp ]]; then
    printf '%s\n' "${built[@]}" | grep -qxF "$f" && sources+=("$f")
  else
    include=${f#src/}
    user=$(printf '%s\n' "${built[@]}" | xargs grep -lF "\"$include\"" 2>/dev/null | head -n 1 || true)
    [[ -n $user ]] && sources+=("$user")
  fi
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
((${#sources[@]})) || exit 0
echo "clang-tidy: ${#sources[@]} file(s)${base:+ changed since $(git rev-parse --short "$base")}"
# Each source with the first database that compiles it, as "DATABASE\tSOURCE".
mapfile -t assigned < <(printf '%s\n' "${sources[@]}" | python3 -c '
import json, os, sys
known = {db: {os.path.relpath(os.path.join(e["directory"], e["file"]))
              for e in json.load(open(db + "/compile_commands.json"))} for db in sys.argv[1:]}
for source in sys.stdin.read().split():
    print(next(db for db in sys.argv[1:] if source in known[db]) + "\t" + source)' "${databases[@]}")
status=0
for db in "${databases[@]}"; do
  printf '%s\n' "${assigned[@]}" | awk -F'\t' -v db="$db" '$1 == db { printf "%s%c", $2, 0 }' |
    xargs -0 -r -n 4 -P "${TIDY_JOBS:-$(nproc)}" "$tidy" -p "$db" --quiet 2>/dev/null || status=$?
done
exit "$status"
