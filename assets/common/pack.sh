#!/bin/sh
# pack.sh OUT.dat MANIFEST [PASSWORD]
# Builds a datafile with Allegro's dat tool, objects in manifest order.
# Each manifest line: TYPE FILE NAME (FILE relative to the manifest's folder).
# Objects keep their order (-n0) and carry no build-machine properties (-s1).
set -e
out=$1
manifest=$2
password=$3
dir=$(cd "$(dirname "$manifest")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pw=""
[ -n "$password" ] && pw="-007 $password"

n=0
while read -r type file name; do
    case "$type" in ''|'#'*) continue ;; esac
    n=$((n + 1))
    ext=${file##*.}
    # A unique source name per object, since dat names objects after files.
    src=$(printf 'OBJ%03d.%s' "$n" "$ext")
    cp "$dir/$file" "$work/$src"
    obj=$(printf 'OBJ%03d_%s' "$n" "$ext" | tr 'a-z' 'A-Z')
    (cd "$work" && dat -n0 -s1 $pw -t "$type" -a pack.dat "$src" >/dev/null \
        && dat -n0 -s1 $pw pack.dat "$obj" "NAME=$name" >/dev/null)
done < "$manifest"

[ "$n" -gt 0 ] || { echo "pack.sh: empty manifest $manifest" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
mv "$work/pack.dat" "$out"
