#!/bin/sh
# CPU share of kegway's title animation, main menu and options screen on a
# virtual display, as a percentage of one core (process user + system time
# over wall time). Usage: bench/kegway/menu_cpu.sh [build dir] [seconds]
# Needs Xvfb and xdotool; the game folder is copied so nothing is written
# beside the build.
set -eu
BUILD=${1:-build}
SECONDS_EACH=${2:-20}
GAME=$(cd "$BUILD/game" && pwd)
WORK=$(mktemp -d /tmp/kegway-cpu-XXXXXX)
DISPLAY_NUMBER=$(( 70 + $$ % 20 ))
cp -a "$GAME" "$WORK/game"
mkdir -p "$WORK/home"

Xvfb ":$DISPLAY_NUMBER" -screen 0 640x480x24 >/dev/null 2>&1 &
XVFB=$!
cleanup() {
    if [ -n "${GAME_PID:-}" ]; then
        # Allegro's signal handler may wait on the display: end the game first.
        kill "$GAME_PID" 2>/dev/null || true
        sleep 1
        kill -9 "$GAME_PID" 2>/dev/null || true
    fi
    kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
sleep 1
export DISPLAY=":$DISPLAY_NUMBER"
(cd "$WORK/game" && HOME="$WORK/home" exec ./kegway -fliptype4 >/dev/null 2>&1) &
GAME_PID=$!
sleep 2

TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
# Percentage of one core used over the next $1 seconds.
measure() {
    before=$(cpu_ticks); t0=$(date +%s.%N)
    sleep "$1"
    after=$(cpu_ticks); t1=$(date +%s.%N)
    echo "$before $after $t0 $t1 $TICKS" | awk '{ printf "%.2f", 100 * ($2 - $1) / $5 / ($4 - $3) }'
}
click() {
    xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
}

echo "title animation (10 s): $(measure 10) % of a core"
sleep 6  # the animation ends after 910 ticks; the menu follows
xdotool mousemove 620 420
echo "main menu ($SECONDS_EACH s): $(measure "$SECONDS_EACH") % of a core"
click 150 330  # Options
sleep 1
xdotool mousemove 320 180
echo "options screen ($SECONDS_EACH s): $(measure "$SECONDS_EACH") % of a core"
