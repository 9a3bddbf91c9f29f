#!/usr/bin/env bash
# Fails unless the copyright file lists every C or C++ library compiled into
# the program: each Debian package whose headers the program's objects
# include but which ships no shared library (header-only, so its code is in
# the program), and each package of a static library linked from outside the
# build, must have a paragraph whose Comment names it as
# "VERSION (Debian's PACKAGE)" with the installed version. Shared libraries
# are dependencies of the package (dpkg-shlibdeps), not part of it. The
# page's packages and fonts are checked by web/scripts/copyright.mjs --check.
# Usage: packaging/check-copyright-libraries.sh BUILD_DIR COPYRIGHT
set -euo pipefail
build=$(cd "${1:?usage: check-copyright-libraries.sh BUILD_DIR COPYRIGHT}" && pwd)
copyright=$(realpath "${2:?usage: check-copyright-libraries.sh BUILD_DIR COPYRIGHT}")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$build"

# The owning packages of the files named on standard input, one a line; a
# file of no package fails (dpkg -S says which).
owners() {
  xargs -r dpkg -S | sed 's/: \/.*//' | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u
}
ours() { grep -v -e "^$source_dir/" -e "^$build/" -e '^[^/]' || true; }

inputs=$(ninja -t inputs quillamo)
headers=$(ninja -t deps $(grep '\.o$' <<<"$inputs") | sed -n 's/^    //p' | ours | sort -u)
static=$(grep '\.a$' <<<"$inputs" | ours | owners)
shared=$(dpkg -S '*/lib*.so' | sed 's/: \/.*//' | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u)
compiled_in=$(
  {
    owners <<<"$headers" | grep -vxF -f <(echo "$shared") || true
    echo "$static"
  } | grep -vx -e linux-libc-dev -e x11proto-dev -e 'libclang-common-[0-9]*-dev' -e '' | sort -u
  # The kernel's system-call interface and the X protocol's definitions (which
  # the window system's headers pull in) are interfaces, no library; clang's
  # own headers (stddef.h and the like, in the sanitizer build) are the
  # compiler's, as GCC's are.
)

problems=()
for package in $compiled_in; do
  version=$(dpkg-query -W -f='${Version}' "$package" | sed 's/^[0-9]*://; s/-[^-]*$//')
  if ! grep -qF "$version (Debian's $package)" "$copyright"; then
    problems+=("the program compiles in $package $version, which $copyright does not list as \"$version (Debian's $package)\"")
  fi
done
if ((${#problems[@]})); then
  printf 'check-copyright-libraries: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "check-copyright-libraries: every library compiled into the program is listed"
