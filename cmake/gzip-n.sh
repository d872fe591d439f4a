#!/bin/sh
# gzip-n.sh IN OUT: compress IN to OUT as a gzip member without optional
# header fields (no name, no time), the layout the dictionary reader expects.
set -e
gzip -n -c "$1" > "$2"
