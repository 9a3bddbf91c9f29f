#!/usr/bin/env bash
# Validates the sample lessons and packs content/sample/{g1..g5,common} into
# BUILD_DIR/sample-packs/ (default BUILD_DIR: build), with a catalog.json that
# lets any static file server act as the content server for that folder.
# Needs quillamo-lesson and quillamo-pack built in BUILD_DIR.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
src="$root/content/sample"
out="$build/sample-packs"
packs=(g1 g2 g3 g4 g5 common)

for tool in quillamo-lesson quillamo-pack; do
  [[ -x $build/$tool ]] || { echo "build-sample-packs: $build/$tool not built" >&2; exit 1; }
done

# Nothing to do when the sources and both tools are those of the last packing
# (the tools by size and time: hashing them took longer than the rest).
stamp="$out/sources.sha256"
sum=$(
  find "$src" -type f -print0 | sort -z | xargs -0 sha256sum | sed "s|$root/||"
  stat -c '%s %Y' "$build/quillamo-lesson" "$build/quillamo-pack"
)
sum=$(sha256sum <<<"$sum")
if [[ -f $stamp && $(<"$stamp") == "$sum" ]]; then
  exit 0
fi

for file in "$src"/g?/lessons/*.json; do
  name="${file#"$root"/}"
  id="$(basename "$file" .json)"
  if ! grep -qF "\"lesson_id\": \"$id\"" "$file"; then
    echo "$name: lesson_id must be \"$id\", the file's name" >&2
    exit 1
  fi
  if ! message="$("$build/quillamo-lesson" validate "$file" 2>&1)"; then
    echo "$name: $message" >&2
    exit 1
  fi
done

rm -rf "$out"
mkdir -p "$out"
entries=()
for pack in "${packs[@]}"; do
  file="$out/$pack.pack"
  "$build/quillamo-pack" build "$src/$pack" "$file" --grade "$pack" >/dev/null
  sha="$(sha256sum "$file" | cut -d' ' -f1)"
  size="$(stat -c %s "$file")"
  entries+=("{\"grade\":\"$pack\",\"sha256\":\"$sha\",\"size\":$size,\"url\":\"$pack.pack\"}")
done
(
  IFS=,
  printf '{"packs":[%s]}\n' "${entries[*]}"
) >"$out/catalog.json"
printf '%s\n' "$sum" >"$stamp"
