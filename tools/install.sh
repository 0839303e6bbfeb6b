#!/bin/sh
# install.sh install|uninstall PREFIX GAMEDIR
# Installs the three games: each program with its data in a folder of its
# own under PREFIX/share, a launcher in PREFIX/bin, a desktop entry and
# icons. A player who owns the folder (the default ~/.local) has the saves
# written beside the program; in an install shared by every user (root's,
# e.g. /usr/local) each player's saves go to ~/.local/share/<game>. Uninstalling removes exactly the installed
# files, listed in each folder's manifest, and leaves the saves.
set -e
action=$1
prefix=$2
game_dir=$3
[ -n "$action" ] && [ -n "$prefix" ] || { echo "usage: $0 install|uninstall PREFIX [GAMEDIR]" >&2; exit 2; }
GAMES="kegway tunnelix tiltpile"
MANIFEST=.installed-files

# The data files of each game, relative to the game folder (saves excluded).
game_files() {
    case $1 in
    kegway) (cd "$game_dir" && ls kegway KDATA/*.DAT KDATA/LEVLIST.TXT SOUNDFX/*.WAV) ;;
    tunnelix) (cd "$game_dir" && ls tunnelix moledata.dat K_PBOX.XM LURID.XM SOUNDFX/*.WAV) ;;
    tiltpile) (cd "$game_dir" && ls tiltpile tiltdata.dat) ;;
    esac
}

desktop_entry() {
    case $1 in
    kegway) name=Kegway; comment="Route rolling barrels across a hexagonal yard"; cats="Game;LogicGame;" ;;
    tunnelix) name=Tunnelix; comment="Lay tunnels ahead of a digging mole"; cats="Game;ArcadeGame;" ;;
    tiltpile) name=Tiltpile; comment="Match falling blocks and tilt the pile"; cats="Game;BlocksGame;" ;;
    esac
    cat <<ENTRY
[Desktop Entry]
Type=Application
Name=$name
Comment=$comment
Exec=$prefix/bin/$1
Icon=$1
Terminal=false
Categories=$cats
ENTRY
}

install_game() {
    g=$1
    share="$prefix/share/$g"
    mkdir -p "$share" "$prefix/bin" "$prefix/share/applications"
    : > "$share/$MANIFEST.new"
    for f in $(game_files "$g"); do
        mkdir -p "$share/$(dirname "$f")"
        # Read-only for everyone but the owner: an install by root is shared,
        # and each player's saves then go to a folder of their own.
        if [ "$f" = "$g" ]; then mode=0755; else mode=0644; fi
        install -m $mode "$game_dir/$f" "$share/$f"
        echo "$share/$f" >> "$share/$MANIFEST.new"
    done
    printf '#!/bin/sh\nexec "%s/%s" "$@"\n' "$share" "$g" > "$prefix/bin/$g"
    chmod 755 "$prefix/bin/$g"
    echo "$prefix/bin/$g" >> "$share/$MANIFEST.new"
    desktop_entry "$g" > "$prefix/share/applications/$g.desktop"
    echo "$prefix/share/applications/$g.desktop" >> "$share/$MANIFEST.new"
    for size in 32 64 128; do
        icons="$prefix/share/icons/hicolor/${size}x$size/apps"
        mkdir -p "$icons"
        cp "$game_dir/icons/$g-$size.png" "$icons/$g.png"
        echo "$icons/$g.png" >> "$share/$MANIFEST.new"
    done
    mv "$share/$MANIFEST.new" "$share/$MANIFEST"
    echo "Installed $g: $prefix/bin/$g"
}

uninstall_game() {
    g=$1
    share="$prefix/share/$g"
    [ -f "$share/$MANIFEST" ] || return 0
    while read -r f; do
        rm -f "$f"
    done < "$share/$MANIFEST"
    rm -f "$share/$MANIFEST"
    rmdir "$share/KDATA" "$share/SOUNDFX" 2>/dev/null || true
    if rmdir "$share" 2>/dev/null; then
        echo "Removed $g."
    else
        echo "Removed $g; your saves stay in $share:"
        (cd "$share" && find . -type f | sed 's|^\./|  |')
    fi
}

for g in $GAMES; do
    case $action in
    install) [ -n "$game_dir" ] || { echo "install needs GAMEDIR" >&2; exit 2; }; install_game "$g" ;;
    uninstall) uninstall_game "$g" ;;
    *) echo "unknown action $action" >&2; exit 2 ;;
    esac
done
