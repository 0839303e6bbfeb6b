#!/bin/sh
# check_install.sh SOURCE_DIR GAME_DIR: installs into a temporary prefix,
# validates the desktop entries, and checks that uninstalling removes the
# installed files but keeps a player's saves, which a reinstall finds again.
set -e
src=$1
game=$2
prefix=$(mktemp -d /tmp/install-test-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

sh "$src/tools/install.sh" install "$prefix" "$game" >/dev/null
for g in kegway tunnelix tiltpile; do
    [ -x "$prefix/bin/$g" ] || fail "no launcher for $g"
    [ -x "$prefix/share/$g/$g" ] || fail "no program for $g"
    desktop-file-validate "$prefix/share/applications/$g.desktop" || fail "desktop entry of $g"
    for size in 32 64 128; do
        icon="$prefix/share/icons/hicolor/${size}x$size/apps/$g.png"
        [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "icon $icon"
    done
done
[ -f "$prefix/share/kegway/KDATA/COMMON.DAT" ] || fail "kegway data"
[ -f "$prefix/share/tunnelix/moledata.dat" ] || fail "tunnelix data"

# Saves written by playing stay through an uninstall and a reinstall.
echo save > "$prefix/share/kegway/KDATA/KPREFS.TXT"
echo save > "$prefix/share/tiltpile/scores.txt"
out=$(sh "$src/tools/install.sh" uninstall "$prefix")
echo "$out" | grep -q "KPREFS.TXT" || fail "uninstall does not say where the saves are: $out"
left=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./share/kegway/KDATA/KPREFS.TXT ./share/tiltpile/scores.txt " ] || fail "left behind: $left"
sh "$src/tools/install.sh" install "$prefix" "$game" >/dev/null
[ "$(cat "$prefix/share/kegway/KDATA/KPREFS.TXT")" = save ] || fail "reinstall replaced a save"
echo "install check passed"
