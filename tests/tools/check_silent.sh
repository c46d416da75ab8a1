#!/bin/sh
# Runs a command and passes while it succeeds and prints nothing; otherwise
# shows what it printed and fails.
#
# usage: check_silent.sh COMMAND [ARG]...
out=$("$@" 2>&1) || { printf '%s\n' "$out"; exit 1; }
[ -z "$out" ] || { printf '%s\n' "$out"; exit 1; }
