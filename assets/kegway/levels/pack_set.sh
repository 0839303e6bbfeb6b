#!/bin/sh
# pack_set.sh OUT.DAT SET_FOLDER PACK_SH [PASSWORD]
# A level set datafile: CONTROL (from CONTROL.txt), then LEVEL01, LEVEL02...
# in number order from LEVELnn.KWL, then, when there is an ending picture
# (the file named by END_BMP, else END.bmp in the folder), its palette as
# ENDPAL and the picture as the run-length sprite END.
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
end=${END_BMP:-$set/END.bmp}
if [ -f "$end" ]; then
    cp "$end" "$work/END.bmp"
    echo "PAL END.bmp ENDPAL" >> "$work/manifest.txt"
    echo "RLE END.bmp END" >> "$work/manifest.txt"
fi
sh "$pack" "$out" "$work/manifest.txt" $password
