#!/bin/bash
# CPU share of each program's main screens, measured on a private virtual
# display: every program runs from a scratch copy of the game folder with
# its own HOME, is driven to a screen with xdotool, left there, and the
# CPU time its threads used over a fixed window is read from /proc.
#
#   bench/cpu/cpu_share.sh [GAME_DIR]      (default: build/game)
#
# Needs Xvfb and xdotool, and the whole build (`cmake --build build`): a
# program whose data was not generated ends at once, and is reported as
# such instead of being measured.
#
# Settings (environment):
#   WINDOW=seconds   per screen (default 8; the attract sequence and the
#                    mole's game are measured over 4, they end by themselves)
#   SOUND=null       ALSA's null output, so the mixer thread runs (default);
#   SOUND=none       no audio device at all
#   THREADS=1        also one line per thread: its name and its share
#   ONLY="kegway"    only these programs (default: tiltpile tunnelix kegway)
#   SIZE=1920x1080   the virtual display's size (default 640x480): the
#                    programs fill it full screen, scaled by the largest
#                    whole factor, and every click lands on the picture
#
# Prints one row per screen: the whole process, its main thread and the
# other threads (the library's timer and input threads and the mixer), each
# as a percentage of one core, then the machine's load averages. A program
# that ended early shows "(ended)" with its exit status and last output.
#
# What no screen gets below (measured on a shared 2-core virtual machine):
# the library's background thread polls X input every millisecond (about
# 1000 wake-ups a second, 2.5-3.5 % of a core, nearly all of it the kernel's
# cost of waking up) and its timer thread wakes once a tick (0.2-0.5 %).
# The main thread of a static screen wakes once a tick to sample input
# (0.2-0.4 %). Every present converts the whole 640x480 8-bit page for the
# 24-bit X window (about 0.1 ms), and with video pages every drawing call
# converts the lines it touched as well, so an animated screen pays per
# pixel drawn twice over.
set -u

GAME_DIR=$(cd "${1:-build/game}" && pwd) || exit 1
WINDOW=${WINDOW:-8}
SOUND=${SOUND:-null}
THREADS=${THREADS:-0}
ONLY=${ONLY:-tiltpile tunnelix kegway}
SIZE=${SIZE:-640x480}
SIZE_W=${SIZE%x*}
SIZE_H=${SIZE#*x}
# Where the picture lies on that display: the largest whole factor, centred.
FACTOR=$(( SIZE_W / 640 < SIZE_H / 480 ? SIZE_W / 640 : SIZE_H / 480 ))
[ "$FACTOR" -lt 1 ] && FACTOR=1
PIC_X=$(( (SIZE_W - 640 * FACTOR) / 2 ))
PIC_Y=$(( (SIZE_H - 480 * FACTOR) / 2 ))
HZ=$(getconf CLK_TCK)

for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/cpu_share.XXXXXX)
XVFB=""
PROG=""
PROG_NAME=""
cleanup() {
    [ -n "$PROG" ] && kill "$PROG" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own; Xvfb reports the number it took.
Xvfb -displayfd 5 -screen 0 "${SIZE}x24" -nolisten tcp 5>"$WORK/display" 2>/dev/null &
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

# One line per thread: "tid ticks name", ticks = utime + stime so far.
thread_ticks() {
    local pid=$1 stat tid rest
    for stat in /proc/$pid/task/*/stat; do
        tid=${stat#/proc/$pid/task/}
        tid=${tid%/stat}
        rest=$(sed 's/^.*) //' "$stat" 2>/dev/null) || continue
        [ -z "$rest" ] && continue
        # Fields after the command name: utime and stime are 14 and 15.
        echo "$tid $(echo "$rest" | awk '{print $12 + $13}') $(cat /proc/$pid/task/$tid/comm 2>/dev/null)"
    done
}

ended() {  # program screen
    local status=""
    wait "$PROG" 2>/dev/null
    status=$?
    printf '%-9s %-12s %8s  exit %s: %s\n' "$1" "$2" "(ended)" "$status" \
        "$(grep -v '^ALSA lib' "$WORK/$PROG_NAME.out" | tail -n 1)"
    PROG=""
}

measure() {  # program screen
    if [ -z "$PROG" ]; then
        return
    fi
    if ! kill -0 "$PROG" 2>/dev/null; then
        ended "$1" "$2"
        return
    fi
    thread_ticks "$PROG" >"$WORK/before"
    sleep "$WINDOW"
    if ! kill -0 "$PROG" 2>/dev/null; then
        ended "$1" "$2"
        return
    fi
    thread_ticks "$PROG" >"$WORK/after"
    # Threads that started during the window count from 0.
    awk -v p="$1" -v s="$2" -v main="$PROG" -v hz="$HZ" -v w="$WINDOW" -v per="$THREADS" '
        FNR == NR { t0[$1] = $2; next }
        {
            d = $2 - ($1 in t0 ? t0[$1] : 0)
            all += d
            if ($1 == main) m = d
            name[$1] = $3; used[$1] = d; order[++n] = $1
        }
        END {
            f = 100 / hz / w
            printf "%-9s %-12s %7.1f%% %7.1f%% %7.1f%%\n", p, s, all * f, m * f, (all - m) * f
            if (per == 1)
                for (i = 1; i <= n; i++)
                    printf "%-22s   thread %-7s %-12s %5.1f%%\n", "", order[i], name[order[i]], used[order[i]] * f
        }' "$WORK/before" "$WORK/after"
}

move() {  # x y: a point of the 640x480 picture, wherever the display shows it
    xdotool mousemove $(( PIC_X + $1 * FACTOR + FACTOR / 2 )) $(( PIC_Y + $2 * FACTOR + FACTOR / 2 ))
}

click() {  # x y [button]: move, then press and release apart, as the library needs
    move "$1" "$2"
    sleep 0.2
    xdotool mousedown "${3:-1}"
    sleep 0.2
    xdotool mouseup "${3:-1}"
}

key() {  # keysym: held long enough for a loop that samples once a tick
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

# The files each program cannot start without (what `cmake --build` makes).
needs() {
    case $1 in
    tiltpile) echo tiltdata.dat ;;
    tunnelix) echo moledata.dat ;;
    kegway) echo KDATA/COMMON.DAT KDATA/MUSIC.DAT KDATA/LEVLIST.TXT KDATA/LEVSET01.DAT ;;
    esac
}

start() {  # program: a fresh copy of the game folder each time
    local f
    PROG=""
    PROG_NAME=$1
    for f in $(needs "$1"); do
        if [ ! -s "$GAME_DIR/$f" ]; then
            printf '%-9s %-12s %8s  %s is missing: build everything first\n' "$1" "-" "(skipped)" "$f"
            return 1
        fi
    done
    rm -rf "$WORK/game"
    cp -r "$GAME_DIR" "$WORK/game"
    # A first run: no settings, tables or unpacked music a player or a test left behind.
    rm -f "$WORK/game"/{scores.txt,molepref.bin,molehisc.bin} \
        "$WORK/game"/KDATA/{KPREFS.TXT,*.HIS,TMP18?.TMP,TESTXYZ.KWL}
    (cd "$WORK/game" && exec "./$1" >"$WORK/$1.out" 2>&1) &
    PROG=$!
}

stop() {
    [ -n "$PROG" ] && kill "$PROG" 2>/dev/null
    [ -n "$PROG" ] && wait "$PROG" 2>/dev/null
    PROG=""
}

wanted() { case " $ONLY " in *" $1 "*) return 0 ;; esac; return 1; }

echo "display ${SIZE}: the picture at x${FACTOR}"
printf '%-9s %-12s %8s %8s %8s\n' program screen total main others

if wanted tiltpile && start tiltpile; then
    sleep 3
    measure tiltpile title
    click 600 440
    sleep 2
    measure tiltpile game
    stop
fi

if wanted tunnelix && start tunnelix; then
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
fi

# kegway's menu buttons are 176 x 56 from their top-left corners; (620, 420)
# is on none of them.
KW_IDLE="620 420"
KW_PLAY="314 273"
KW_EDITOR="164 163"
KW_OPTIONS="158 332"
if wanted kegway && start kegway; then
    sleep 3
    measure kegway title       # the animation runs about 15 s
    click $KW_IDLE             # skips it
    sleep 2
    measure kegway menu
    click $KW_OPTIONS
    sleep 2
    move 620 20                # over no bar
    sleep 0.5
    measure kegway options
    key Escape                 # saves the settings, back to the menu
    sleep 2
    click $KW_EDITOR
    sleep 3
    measure kegway editor
    key Escape                 # leaves without saving; the title comes again
    sleep 2
    click $KW_IDLE
    sleep 2
    click $KW_PLAY             # fades out, then the level's introduction
    sleep 4
    click $KW_IDLE             # passes the introduction
    sleep 2
    move 320 240
    measure kegway "level play"
    stop
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
