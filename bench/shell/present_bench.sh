#!/bin/bash
# The present's cost at every scale: present_bench on a 1080p virtual
# display (factor 1, 2 and fit) and on a 4K one (3 and 4).
#
#   bench/shell/present_bench.sh [BUILD]      (default: build)
set -u
BENCH=$(cd "${1:-build}" && pwd)/bench/shell/present_bench
[ -x "$BENCH" ] || { echo "build present_bench first" >&2; exit 1; }
WORK=$(mktemp -d /tmp/present_bench.XXXXXX)
XVFB=""
cleanup() {
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
for size in 1920x1080 3840x2160; do
    Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$WORK/display" 2>/dev/null &
    XVFB=$!
    for _ in $(seq 50); do
        [ -s "$WORK/display" ] && break
        sleep 0.1
    done
    echo "== display $size"
    case $size in
    1920x1080) filter='x1_|x2_|fit_' ;;
    *) filter='x3_|x4_' ;;
    esac
    DISPLAY=":$(cat "$WORK/display")" "$BENCH" --benchmark_filter="$filter" 2>&1 | grep -v '^ALSA'
    kill "$XVFB"
    wait "$XVFB" 2>/dev/null
    XVFB=""
    : >"$WORK/display"
done
