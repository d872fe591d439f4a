#!/bin/sh
# gzip-n.sh IN OUT: compress IN to OUT as a gzip member without optional
# header fields (no name, no time), so the demo data is the same on every
# build; the reader takes the optional fields too.
set -e
gzip -n -c "$1" > "$2"
