#!/usr/bin/env bash
# Writes the package's changelog (a native Debian changelog) from the release
# history: every version packaging/host-config.json has held, newest first,
# dated and described by the commit that set it. A version not yet committed
# leads, dated now (or $SOURCE_DATE_EPOCH).
# Usage: packaging/changelog.sh OUT "NAME <ADDRESS>"
set -euo pipefail
out=${1:?usage: changelog.sh OUT MAINTAINER}
maintainer=${2:?usage: changelog.sh OUT MAINTAINER}
cd "$(dirname "$0")/.."
config=packaging/host-config.json
version_of() { sed -n 's/.*"version": *"\([^"]*\)".*/\1/p'; }

# "version<TAB>date<TAB>subject" for each commit that changed the version, oldest first.
releases=()
previous=
if git rev-parse --git-dir >/dev/null 2>&1; then
  while read -r commit; do
    version=$(git show "$commit:$config" | version_of)
    if [[ -n $version && $version != "$previous" ]]; then
      releases+=("$version"$'\t'"$(git log -1 --format='%aD%x09%s' "$commit")")
      previous=$version
    fi
  done < <(git log --reverse --format=%H -- "$config")
fi
current=$(version_of <"$config")
if [[ $current != "$previous" ]]; then
  releases+=("$current"$'\t'"$(date -R -u ${SOURCE_DATE_EPOCH:+-d @$SOURCE_DATE_EPOCH})"$'\t'"Release $current.")
fi

{
  for ((i = ${#releases[@]} - 1; i >= 0; i--)); do
    IFS=$'\t' read -r version date subject <<<"${releases[i]}"
    printf 'quillamo (%s) unstable; urgency=medium\n\n' "$version"
    fold -s -w 74 <<<"$subject" | sed -e 's/ *$//' -e '1s/^/  * /' -e '1!s/^/    /'
    printf '\n -- %s  %s\n' "$maintainer" "$date"
    if ((i > 0)); then printf "\n"; fi
  done
} >"$out"
