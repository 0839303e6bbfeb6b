#!/bin/bash
# CPU share of each program's main screens, measured on a private virtual
# display: every program runs from a scratch copy of the game folder with
# its own HOME, is driven to a screen with xdotool, left there, and the
# CPU time its threads used over a fixed window is read from /proc.
#
#   bench/cpu/cpu_share.sh [GAME_DIR]      (default: build/game)
#
# WINDOW=seconds per screen (default 8); SOUND=none (no audio device) or
# null (ALSA's null output, so the mixer thread runs; the default).
# Prints one row per screen: the whole process, its main thread and the
# other threads (the library's timer/input thread and the mixer), each as
# a percentage of one core.
set -u

GAME_DIR=$(cd "${1:-build/game}" && pwd) || exit 1
WINDOW=${WINDOW:-8}
SOUND=${SOUND:-null}
HZ=$(getconf CLK_TCK)

for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/cpu_share.XXXXXX)
XVFB=""
PROG=""
cleanup() {
    [ -n "$PROG" ] && kill "$PROG" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own; Xvfb reports the number it took.
Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$WORK/display" 2>/dev/null &
XVFB=$!
for _ in $(seq 50); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$WORK/display")"

mkdir -p "$WORK/home"
if [ "$SOUND" = null ]; then
    printf 'pcm.!default { type null }\n' >"$WORK/home/.asoundrc"
fi
export HOME="$WORK/home"

# Clock ticks used so far by the process's main thread and by all threads.
ticks() {
    local pid=$1 main=0 all=0 tid t
    for stat in /proc/$pid/task/*/stat; do
        tid=${stat#/proc/$pid/task/}
        tid=${tid%/stat}
        # Fields after the command name: utime and stime are 14 and 15.
        t=$(sed 's/^.*) //' "$stat" 2>/dev/null | awk '{print $12 + $13}')
        [ -z "$t" ] && continue
        all=$((all + t))
        [ "$tid" = "$pid" ] && main=$t
    done
    echo "$main $all"
}

measure() {  # program screen
    if ! kill -0 "$PROG" 2>/dev/null; then
        printf '%-9s %-12s %8s\n' "$1" "$2" "(ended)"
        return
    fi
    read -r m0 a0 < <(ticks "$PROG")
    sleep "$WINDOW"
    read -r m1 a1 < <(ticks "$PROG")
    awk -v p="$1" -v s="$2" -v m="$((m1 - m0))" -v a="$((a1 - a0))" -v hz="$HZ" -v w="$WINDOW" \
        'BEGIN { f = 100 / hz / w; printf "%-9s %-12s %7.1f%% %7.1f%% %7.1f%%\n", p, s, a * f, m * f, (a - m) * f }'
}

click() {  # x y [button]: move, then press and release apart, as the library needs
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown "${3:-1}"
    sleep 0.2
    xdotool mouseup "${3:-1}"
}

start() {  # program: a fresh copy of the game folder each time
    rm -rf "$WORK/game"
    cp -r "$GAME_DIR" "$WORK/game"
    (cd "$WORK/game" && exec "./$1" >/dev/null 2>&1) &
    PROG=$!
}

stop() {
    kill "$PROG" 2>/dev/null
    wait "$PROG" 2>/dev/null
    PROG=""
}

printf '%-9s %-12s %8s %8s %8s\n' program screen total main others

start tiltpile
sleep 3
measure tiltpile title
click 600 440
sleep 2
measure tiltpile game
stop

start tunnelix
sleep 1
WINDOW_SAVED=$WINDOW
WINDOW=4  # the attract sequence ends by itself after some seconds
measure tunnelix attract
WINDOW=$WINDOW_SAVED
click 60 420  # skips what is left of it; the menu selects nothing there
sleep 2
measure tunnelix menu
click 320 200  # Start game
sleep 3
WINDOW=4  # the mole may lose a level-one game soon after it starts
measure tunnelix game
WINDOW=$WINDOW_SAVED
stop

if [ -x "$GAME_DIR/kegway" ]; then
    start kegway
    sleep 3
    measure kegway title
    stop
fi
