#!/bin/sh
# Counts the gaps in the Windows game's sound under Wine on a loaded machine: the zip's game runs
# under a private Xvfb and a private PulseAudio server whose null sink parec records, beside
# LOAD spinning processes, and every run of exact silence in the first SECONDS after the first
# sound is listed (the game's mix never holds one: music always plays, but for the intro
# music's own 19 ms rest 20.46 s in).
#
#   tools/measure/wine_gaps.sh [-l LOAD] [-n NICE] [-s SECONDS] [BUILD_DIR]
#
# LOAD spinners (default 2, one a core here) at niceness NICE (0); SECONDS defaults to 30.
# BUILD_DIR (default build) holds win64/quibberzap-win64.zip and win64/wineprefix, which
# `ctest -L windows` makes. Extra settings for the game go in $QZ_GAME_ENV (for instance
# PULSE_LATENCY_MSEC=200).
set -eu
load=2 nice=0 seconds=30
while getopts l:n:s: opt; do
    case $opt in
    l) load=$OPTARG ;;
    n) nice=$OPTARG ;;
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
build=$(cd "${1:-build}" && pwd)
prefix=$build/win64/wineprefix
work=$(mktemp -d)
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
unzip -q "$build/win64/quibberzap-win64.zip" -d "$work/game"
mkdir -p "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/home
cat >"$work/server.pa" <<PA
load-module module-null-sink sink_name=qzsink rate=44100 channels=2
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
set-default-sink qzsink
PA
pulseaudio -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --realtime=no --high-priority=no --log-target=stderr 2>"$work/pulse.log" &
pids="$pids $!"
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 2>/dev/null &
pids="$pids $!"
until [ -S "$work/native" ]; do sleep 0.1; done
parec -s "unix:$work/native" -d qzsink.monitor --file-format=wav --format=s16le --rate=44100 \
    --channels=2 --latency-msec=50 "$work/out.wav" &
parec=$!
i=0
while [ "$i" -lt "$load" ]; do
    nice -n "$nice" sh -c 'while :; do :; done' &
    pids="$pids $!"
    i=$((i + 1))
done
(cd "$work/game/quibberzap" && env DISPLAY="$display" WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES=winealsa.drv=d PULSE_SERVER="unix:$work/native" ${QZ_GAME_ENV:-} \
    /usr/lib/wine/wine64 ./quibberzap.exe >/dev/null 2>&1) &
pids="$pids $!"
# Wine's start-up, then the seconds wanted and a margin.
sleep $((seconds + 8))
kill "$parec"
wait "$parec" 2>/dev/null || true
/usr/bin/python3 - "$work/out.wav" "$seconds" <<'PY'
import array, sys, wave
w = wave.open(sys.argv[1])
rate, seconds = w.getframerate(), float(sys.argv[2])
s = array.array('h', w.readframes(w.getnframes()))
start = next((i for i in range(0, len(s), 2) if abs(s[i]) > 3), None)
if start is None:
    sys.exit("only silence recorded")
end = min(len(s), start + int(seconds * rate) * 2)
gaps, run = [], 0
for i in range(start, end, 2):
    if s[i] == 0 and s[i + 1] == 0:
        run += 1
    else:
        if run >= 16:  # 0.36 ms
            gaps.append(((i - start) / 2 / rate - run / rate, run / rate))
        run = 0
print("%d gaps in %.0f s: %s" % (len(gaps), seconds,
      " ".join("%.2f s (%.0f ms)" % (t, d * 1000) for t, d in gaps)))
PY
