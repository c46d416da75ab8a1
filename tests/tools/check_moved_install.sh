#!/bin/sh
# An installed tree can be moved: the build (configured for one prefix) is
# installed under another, and the program run from there, in an empty
# directory and without CODAVERT_DATADIR, finds its data beside itself;
# CODAVERT_DATADIR still wins. The temporary tree is removed on every exit.
#
# usage: check_moved_install.sh BUILD_DIR CONFIGURED_DATADIR
build=$1
configured=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*"; exit 1; }

prefix="$tmp/moved/tree"
case "$configured" in "$prefix"/*) fail "the build is configured for $prefix itself" ;; esac
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install failed"; }
program="$prefix/bin/codavert"
[ -x "$program" ] || fail "no program at $program"
mkdir "$tmp/empty"
cd "$tmp/empty" || exit 1

out=$(env -u CODAVERT_DATADIR "$program" --format=tsv 65 2>&1) ||
  fail "the moved program failed: $out"
case "$out" in *"LATIN CAPITAL LETTER A"*) ;; *) fail "no record of 65: $out" ;; esac
out=$(env -u CODAVERT_DATADIR "$program" --screen=main 2>&1) ||
  fail "the moved program's screen failed: $out"

# A link to the program elsewhere is not the program's directory.
mkdir "$tmp/links"
ln -s "$program" "$tmp/links/codavert"
env -u CODAVERT_DATADIR "$tmp/links/codavert" 65 >/dev/null 2>&1 ||
  fail "the program run through a link does not find its data"

# The setting wins over the tree's own directory.
err=$(CODAVERT_DATADIR="$tmp/nowhere" "$program" 65 2>&1 >/dev/null) &&
  fail "CODAVERT_DATADIR=$tmp/nowhere found data"
case "$err" in *"then $tmp/nowhere/ascii.val"*) ;; *) fail "CODAVERT_DATADIR did not win: $err" ;; esac

# Without ascii.val beside it the configured directory is the one named;
# where this machine has an install there (the package test installs one
# under /usr), its ascii.val is the one found.
rm "$prefix/share/codavert/ascii.val"
if [ -e "$configured/ascii.val" ]; then
  env -u CODAVERT_DATADIR "$program" 65 >/dev/null 2>&1 ||
    fail "the configured directory's $configured/ascii.val was not found"
else
  err=$(env -u CODAVERT_DATADIR "$program" 65 2>&1 >/dev/null) && fail "found a removed ascii.val"
  case "$err" in *"then $configured/ascii.val"*) ;; *) fail "the configured directory is not named: $err" ;; esac
fi
echo "the moved install finds its data"
