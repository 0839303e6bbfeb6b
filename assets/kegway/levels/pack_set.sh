#!/bin/sh
# pack_set.sh OUT.DAT SET_FOLDER PACK_SH [PASSWORD]
# A level set datafile: CONTROL (from CONTROL.txt), then LEVEL01, LEVEL02...
# in number order from LEVELnn.KWL, then, when the folder has a generated
# END.bmp beside them, its palette as ENDPAL and the picture as END.
set -e
out=$1
set=$2
pack=$3
password=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$set/CONTROL.txt" "$work/CONTROL.txt"
echo "DATA CONTROL.txt CONTROL" > "$work/manifest.txt"
for level in $(cd "$set" && ls LEVEL*.KWL | sort -V); do
    name=${level%.KWL}
    cp "$set/$level" "$work/$level"
    echo "DATA $level $name" >> "$work/manifest.txt"
done
if [ -f "$set/END.bmp" ]; then
    cp "$set/END.bmp" "$work/END.bmp"
    echo "PAL END.bmp ENDPAL" >> "$work/manifest.txt"
    echo "BMP END.bmp END" >> "$work/manifest.txt"
fi
sh "$pack" "$out" "$work/manifest.txt" $password
