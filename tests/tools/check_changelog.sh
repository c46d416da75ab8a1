#!/bin/sh
# The package's version has its section in CHANGELOG.md: the upstream part
# of the first version in debian/changelog, as "## [VERSION] - YYYY-MM-DD".
#
# usage: check_changelog.sh DEBIAN_CHANGELOG CHANGELOG_MD
version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$1" | sed 's/^[0-9]*://; s/-[^-]*$//')
[ -n "$version" ] || { echo "no version in the first line of $1"; exit 1; }
if ! grep -Eq "^## \[$(printf '%s' "$version" | sed 's/[.]/\\./g')\] - [0-9]{4}-[0-9]{2}-[0-9]{2}\$" "$2"; then
  echo "$2 has no section \"## [$version] - YYYY-MM-DD\" for version $version of $1"
  exit 1
fi
grep -q '^## \[Unreleased\]$' "$2" || { echo "$2 has no [Unreleased] section"; exit 1; }
echo "$2 has the section of $version"
