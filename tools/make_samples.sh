#!/bin/sh
# Makes the sample files of docs/samples from the texts written for them:
# orders.ebcdic is orders.txt in EBCDIC code page 037, as a mainframe
# stores it (its line ends are EBCDIC's LF, 0x25), for the dump's examples.
#
# usage: tools/make_samples.sh [SAMPLES_DIR]   (default: docs/samples)
set -eu
dir=${1:-$(dirname "$0")/../docs/samples}
iconv -f UTF-8 -t IBM037 "$dir/orders.txt" > "$dir/orders.ebcdic.new"
mv "$dir/orders.ebcdic.new" "$dir/orders.ebcdic"
