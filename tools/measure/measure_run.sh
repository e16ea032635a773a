#!/bin/bash
# Runs the measuring build of the game under a private X server with OpenAL Soft's null
# output, so every sound is really decoded and mixed, and reports its figures against their
# targets: by default one whole run (about 2:15) for start-up time, CPU share, peak memory and
# timing fidelity; with -s N, N short runs (Esc after 3 s) for the median start-up time.
#
# Usage: tools/measure/measure_run.sh [-s N] [BUILD_DIR [RUN_DIR]]
#   BUILD_DIR  the build holding quibberzap_measure (default $QZ_BUILD, else build)
#   RUN_DIR    the folder with bmp/ and sound/ to run in (default BUILD_DIR)
# QZ_MEASURE_BINARY=quibberzap runs the game itself instead: then only what the kernel counts
# (CPU, memory) is reported. QZ_ALSOFT_DRIVER=wave mixes into a file instead of nowhere.
# QZ_IDLE_SECONDS sets how long the empty Allegro program runs before the game (20 s).
# measure_session.sh runs this script in rounds and sums the figures up.
set -u
export LC_ALL=C

startupruns=0
if [ "${1:-}" = "-s" ]; then
    startupruns=$2
    shift 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-${QZ_BUILD:-$root/build}}" && pwd) || exit 1
rundir=$(cd "${2:-$build}" && pwd) || exit 1
binary=$build/${QZ_MEASURE_BINARY:-quibberzap_measure}
idle=$build/tests/bench/allegro_idle
probe=$build/tests/bench/sleep_probe
driver=${QZ_ALSOFT_DRIVER:-null}
SHORTRUN=3 # seconds before Esc in a start-up run
IDLERUN=${QZ_IDLE_SECONDS:-20} # seconds of the empty Allegro program

if [ ! -x "$binary" ]; then
    echo "no $binary; build it: cmake --build $build --target quibberzap_measure" >&2
    exit 1
fi
nsounds=$(find "$rundir/sound" -maxdepth 1 -type f \( -name '*.wav' -o -name '*.xm' -o -name '*.ogg' \) | wc -l)
nimages=$(find "$rundir/bmp" -maxdepth 1 -type f -name '*.bmp' | wc -l)
if [ "$nsounds" -lt 39 ] || [ "$nimages" -lt 14 ]; then
    echo "warning: $rundir holds $nsounds of 39 sounds and $nimages of 14 images;" \
        "start-up and memory figures will be low" >&2
fi

work=$(mktemp -d /tmp/qzmeasureXXXXXX)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

printf '[general]\ndrivers=%s\n[wave]\nfile=%s/mix.wav\n' "$driver" "$work" >"$work/alsoft.conf"

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
display=:$(head -n1 "$work/display")

clk=$(getconf CLK_TCK)
# utime + stime of a process or thread, in seconds, from its stat file.
cpu_of() {
    awk -v clk="$clk" '{ sub(/.*\) /, ""); print ($12 + $13) / clk }' "$1" 2>/dev/null
}

# run_once ESCAFTER: one run of the binary in the run folder; Esc after ESCAFTER seconds unless
# 0. Leaves its standard error in err.txt, /usr/bin/time's report in time.txt and the last CPU
# count of each of the game's threads in threads.txt.
run_once() {
    (
        cd "$rundir" || exit 1
        # The launch time goes in just before exec; /usr/bin/time's fork and exec come after.
        QZ_LAUNCH_TIME=$EPOCHREALTIME DISPLAY=$display ALSOFT_CONF=$work/alsoft.conf \
            exec /usr/bin/time -v -o "$work/time.txt" "$binary" >"$work/out.txt" 2>"$work/err.txt"
    ) &
    local timer=$! game= started=$SECONDS
    : >"$work/threads.txt"
    while kill -0 "$timer" 2>/dev/null; do
        [ -z "$game" ] && game=$(pgrep -P "$timer")
        # Threads end before the process does, so their last counts are kept as they go.
        [ -n "$game" ] && awk -v clk="$clk" '{
            tid = $1; name = $0; sub(/^[^(]*\(/, "", name); sub(/\) .*/, "", name)
            rest = $0; sub(/.*\) /, "", rest); split(rest, f, " ")
            gsub(/ /, "_", name); print tid, name, (f[12] + f[13]) / clk }' \
            /proc/"$game"/task/*/stat >>"$work/threads.txt" 2>/dev/null
        if [ "$1" -gt 0 ] && [ $((SECONDS - started)) -ge "$1" ]; then
            DISPLAY=$display xdotool key Escape 2>/dev/null
        fi
        sleep 1
    done
    wait "$timer"
}

# A value the measuring build printed, or empty.
m() { awk -v k="$1" '$1 == "qzmeasure" && $2 == k { print $3 }' "$work/err.txt"; }
# A value of /usr/bin/time -v, by the start of its label.
t() { awk -F': ' -v k="$1" 'index($1, k) { print $2 }' "$work/time.txt" | sed 's/^[ \t]*//'; }
# verdict VALUE OP LIMIT: "ok" or "MISSED".
verdict() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {
    if (v == "") { print "n/a"; exit }
    ok = (op == "<=") ? (v <= l) : (op == "==") ? (v == l) : 0
    print ok ? "ok" : "MISSED" }'; }
row() { printf '  %-44s %12s   target %-10s %s\n' "$1" "$2" "$3" "$4"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
STEPS="allegro_started sounds_loaded screen_open images_loaded clock_started first_frame"

exec_to_first_frame() {
    awk -v a="$(m startup.exec_to_main_ms)" -v b="$(m startup.main_to_first_frame_ms)" \
        'BEGIN { if (a != "") printf "%.1f", a + b }'
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
if [ "$startupruns" -gt 0 ]; then
    echo "Start-up of $(basename "$binary"), $startupruns runs in $rundir, OpenAL Soft output" \
        "'$driver' (load $load) ..." >&2
    : >"$work/startups.txt"
    for i in $(seq "$startupruns"); do
        run_once "$SHORTRUN"
        {
            echo "exec_to_main $(m startup.exec_to_main_ms)"
            for step in $STEPS; do echo "main_to_$step $(m startup.main_to_${step}_ms)"; done
            echo "first_frame_took $(m startup.first_frame_took_ms)"
            echo "exec_to_first_frame $(exec_to_first_frame)"
            echo "sounds_loaded $(m startup.sounds_loaded)"
        } >>"$work/startups.txt"
    done
    echo "Median of $startupruns start-ups (load $(cut -d' ' -f1-3 /proc/loadavg) after):"
    for k in exec_to_main $(for s in $STEPS; do echo main_to_$s; done) first_frame_took \
        exec_to_first_frame sounds_loaded; do
        v=$(awk -v k="$k" '$1 == k { print $2 }' "$work/startups.txt" | median)
        all=$(awk -v k="$k" '$1 == k { printf "%s ", $2 }' "$work/startups.txt")
        case $k in
        exec_to_first_frame) row "$k (ms)" "$v" "<= 150" "$(verdict "$v" "<=" 150)" ;;
        sounds_loaded) row "$k" "$v" "39" "$(verdict "$v" "==" 39)" ;;
        *) row "$k (ms)" "$v" "" "" ;;
        esac
        echo "      all: $all"
    done
    exit 0
fi

idlepercent=
if [ -x "$idle" ]; then
    echo "Running an empty Allegro program for $IDLERUN s on display $display ..." >&2
    idlepercent=$(DISPLAY=$display "$idle" "$IDLERUN" |
        awk '$2 == "idle.percent_of_one_core" { printf "%.2f", $3 }')
fi
echo "Running $(basename "$binary") in $rundir on display $display, OpenAL Soft output" \
    "'$driver' (load $load) ..." >&2
xvfbbefore=$(cpu_of "/proc/$xvfb/stat")
# Beside the game, a sleeper that only notes how late it wakes: the machine's own stalls.
probepid=
if [ -x "$probe" ]; then
    "$probe" >"$work/probe.txt" &
    probepid=$!
fi
run_once 0
status=$?
[ -n "$probepid" ] && kill -TERM "$probepid" && wait "$probepid"
xvfbcpu=$(awk -v a="$(cpu_of "/proc/$xvfb/stat")" -v b="$xvfbbefore" 'BEGIN { print a - b }')
loadafter=$(cut -d' ' -f1-3 /proc/loadavg)

# Elapsed "m:ss.cc" or "h:mm:ss" in seconds.
elapsed=$(t "Elapsed (wall clock)" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
user=$(t "User time")
sys=$(t "System time")
maxrss=$(t "Maximum resident set size")
cpupercent=$(awk -v u="$user" -v s="$sys" -v e="$elapsed" 'BEGIN { printf "%.2f", (u + s) / e * 100 }')
rssmb=$(awk -v k="$maxrss" 'BEGIN { printf "%.1f", k / 1024 }')
xvfbpercent=$(awk -v c="$xvfbcpu" -v e="$elapsed" 'BEGIN { printf "%.2f", c / e * 100 }')

echo
echo "$(basename "$binary"): exit code $status, load $load before, $loadafter after"
echo "Whole run (kernel's count, /usr/bin/time -v):"
row "wall time (s)" "$elapsed" "" ""
row "CPU user + system (s)" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "" ""
row "CPU share of one core (%)" "$cpupercent" "" ""
row "peak resident memory (MB)" "$rssmb" "<= 40" "$(verdict "$rssmb" "<=" 40)"
row "Xvfb server CPU share of one core (%)" "$xvfbpercent" "" "(not the game's)"
row "empty Allegro program's share (%)" "$idlepercent" "" "(the design's floor)"
ratio=$(awk -v g="$cpupercent" -v f="$idlepercent" 'BEGIN { if (f > 0) printf "%.2f", g / f }')
row "CPU over the floor (x)" "$ratio" "<= 1.25" "$(verdict "$ratio" "<=" 1.25)"
# The measuring build names each library thread after the start-up step it appeared by.
echo "CPU by thread (last count seen; share of one core over the whole run):"
awk -v e="$elapsed" '{ cpu[$1] = $3; name[$1] = $2 }
    END { for (t in cpu) printf "  %-44s %8.2f s %6.2f %%\n", name[t] " (" t ")", cpu[t], cpu[t] / e * 100 }' \
    "$work/threads.txt" | sort -k1,1
grep -q '^[0-9]* by_' "$work/threads.txt" &&
    echo "  (by main: the game's main thread; by allegro started: Allegro's X11 input thread;" \
        "by sounds loaded: OpenAL Soft's mixer, the sound layer's music feeder and its idle" \
        "decoders; by clock started: Allegro's timer thread)"

if grep -q '^qzmeasure ' "$work/err.txt"; then
    echo "Start-up (measuring build):"
    row "sounds loaded" "$(m startup.sounds_loaded | cut -d. -f1)" "39" \
        "$(verdict "$(m startup.sounds_loaded)" "==" 39)"
    row "exec to main (ms)" "$(m startup.exec_to_main_ms)" "" ""
    for step in $STEPS; do
        row "main to $step (ms)" "$(m startup.main_to_${step}_ms)" "" ""
    done
    row "first frame took (ms)" "$(m startup.first_frame_took_ms)" "" ""
    v=$(exec_to_first_frame)
    row "exec to first frame (ms)" "$v" "<= 150" "$(verdict "$v" "<=" 150)"
    echo "Timing (measuring build):"
    row "wall time of the 130 video seconds (s)" "$(m clock.wall_s_for_130_video_s)" "130" ""
    err=$(m clock.error_percent)
    abserr=$(awk -v e="$err" 'BEGIN { if (e != "") print (e < 0 ? -e : e) }')
    row "clock error (%)" "$err" "|e| <= 0.5" "$(verdict "$abserr" "<=" 0.5)"
    row "latest video second (ms late)" "$(m clock.latest_second_ms)" "" ""
    row "logic ticks" "$(m loop.logic_ticks | cut -d. -f1)" "" ""
    row "frames" "$(m loop.frames | cut -d. -f1)" "= ticks" \
        "$(verdict "$(m loop.frames)" "==" "$(m loop.logic_ticks)")"
    row "frames after several ticks" "$(m loop.frames_after_several_ticks | cut -d. -f1)" "" ""
    if [ -s "$work/probe.txt" ]; then
        p() { awk -v k="$1" '$2 == k { print $3 }' "$work/probe.txt"; }
        row "a 3 ms nap beside it, latest wake (ms)" "$(p probe.worst_late_ms)" "" \
            "(the machine's)"
        row "  naps woken over a tick late" "$(p probe.late_by_over_a_tick)" "0 when idle" \
            "of $(p probe.naps)"
    fi
    row "most ticks before one frame" "$(m loop.most_ticks_before_a_frame | cut -d. -f1)" "" ""
    row "mean tick + frame (ms)" "$(m loop.mean_pass_ms)" "" ""
    row "longest tick (ms)" "$(m loop.longest_tick_ms)" "" ""
    row "longest frame but the first (ms)" "$(m loop.longest_frame_ms)" "" ""
    row "game's own CPU count, whole process (s)" "$(m cpu.process_s)" "" ""
    row "game's own CPU count, main thread (s)" "$(m cpu.main_thread_s)" "" ""
    row "VmHWM at exit (MB)" "$(awk -v k="$(m memory.vmhwm_kb)" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "" ""
fi
if grep -vq '^qzmeasure ' "$work/err.txt" || [ -s "$work/out.txt" ]; then
    echo "The game's own output:"
    grep -vh '^qzmeasure ' "$work/out.txt" "$work/err.txt" | sed 's/^/  /'
fi
exit "$status"
