#!/usr/bin/env bash
# Writes an icon file holding the given PNG images as they are (PNG entries, as Windows Vista
# and later read them), in the order given. Usage: make-icon.sh OUT.ico IMAGE.png...
# An image whose name ends in _16c is entered as a 16-colour one, the others as 256-colour ones.
set -euo pipefail
out=$1
shift
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# The width and height from the PNG's header (big-endian, at bytes 16 and 20).
be32at() { od -An -tu1 -j"$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
{
    le16 0; le16 1; le16 $#
    offset=$((6 + 16 * $#))
    for png; do
        [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = PNG ] || { echo "$png: not a PNG" >&2; exit 1; }
        w=$(be32at "$png" 16) h=$(be32at "$png" 20) size=$(stat -c %s "$png")
        case $png in *_16c.png) colours=16 bits=4 ;; *) colours=0 bits=8 ;; esac
        printf "\\x$(printf %02x $((w & 255)))\\x$(printf %02x $((h & 255)))\\x$(printf %02x $colours)\\x00"
        le16 1; le16 $bits; le32 "$size"; le32 "$offset"
        offset=$((offset + size))
    done
    cat "$@"
} >"$out.part"
mv "$out.part" "$out"
