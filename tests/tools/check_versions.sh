#!/bin/sh
# The version is the build's (project() in CMakeLists.txt), and the papers
# agree with it: the newest entry of debian/changelog is that version, and
# CHANGELOG.md has its section, "## [VERSION] - YYYY-MM-DD", with no release
# newer than the package's above it, and an [Unreleased] section.
#
# usage: check_versions.sh VERSION DEBIAN_CHANGELOG CHANGELOG_MD
set -u
version=$1 debian=$2 changelog=$3
fail() { echo "$*"; exit 1; }

# The upstream part of the first entry's version: no epoch, no revision.
package=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$debian" | sed 's/^[0-9]*://; s/-[^-]*$//')
[ -n "$package" ] || fail "no version in the first line of $debian"
[ "$package" = "$version" ] ||
  fail "$debian's newest entry is $package, the build's version (CMakeLists.txt) is $version"

grep -q '^## \[Unreleased\]$' "$changelog" || fail "$changelog has no [Unreleased] section"
pattern="^## \[$(printf '%s' "$version" | sed 's/[.]/\\./g')\] - [0-9]{4}-[0-9]{2}-[0-9]{2}\$"
grep -Eq "$pattern" "$changelog" ||
  fail "$changelog has no section \"## [$version] - YYYY-MM-DD\" for version $version"

# The first release below [Unreleased] is the newest; the package must not
# be older than it.
newest=$(sed -n 's/^## \[\([0-9][^]]*\)\] - .*/\1/p' "$changelog" | head -n 1)
if [ "$newest" != "$package" ] &&
   [ "$(printf '%s\n%s\n' "$newest" "$package" | sort -V | tail -n 1)" = "$newest" ]; then
  fail "$debian's newest entry $package is older than $changelog's newest release $newest"
fi
echo "version $version: $debian and $changelog agree"
