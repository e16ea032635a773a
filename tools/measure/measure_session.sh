#!/bin/bash
# One measuring session, the figures a README row needs with the floor beside them: N start-ups
# for the median time from exec to the first frame, then R rounds that each run the empty
# Allegro program and then the whole game, one after the other, so that the game and its floor
# see the same moments of a shared machine. Prints each round and then the summary rows.
#
# Usage: tools/measure/measure_session.sh [-s N] [-r R] [BUILD_DIR [RUN_DIR]]
#   -s N  start-up runs (default 9)    -r R  rounds of floor and whole run (default 3)
# The floor runs QZ_IDLE_SECONDS (default 60) each. A session takes about R * 3.3 minutes.
set -u
export LC_ALL=C

startups=9
rounds=3
while getopts s:r: opt; do
    case $opt in
    s) startups=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
here=$(cd "$(dirname "$0")" && pwd)
export QZ_IDLE_SECONDS=${QZ_IDLE_SECONDS:-60}
work=$(mktemp -d /tmp/qzsessionXXXXXX)
trap 'rm -rf "$work"' EXIT

# A row's value in measure_run.sh's output, by the start of its label.
value() {
    awk -v k="$1" 'index($0, "  " k) == 1 { split(substr($0, length(k) + 3), f, " "); print f[1]; exit }' "$2"
}
# "median (low–high)" of the numbers on standard input.
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (!NR) { print "n/a"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s (%s to %s, %d runs)", m, v[1], v[NR], NR }'
}

echo "Session on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%F %H:%M UTC')"
"$here/measure_run.sh" -s "$startups" "$@" >"$work/startups.txt" 2>/dev/null
grep -A1 ' (ms) ' "$work/startups.txt"

: >"$work/rounds.txt"
for r in $(seq "$rounds"); do
    "$here/measure_run.sh" "$@" >"$work/round.txt" 2>/dev/null
    game=$(value "CPU share of one core (%)" "$work/round.txt")
    floor=$(value "empty Allegro program's share (%)" "$work/round.txt")
    ratio=$(value "CPU over the floor (x)" "$work/round.txt")
    rss=$(value "peak resident memory (MB)" "$work/round.txt")
    frames=$(value "frames" "$work/round.txt")
    ticks=$(value "logic ticks" "$work/round.txt")
    echo "round $r: game $game %, floor $floor %, ratio $ratio, peak $rss MB," \
        "frames $frames of $ticks ticks (load $(cut -d' ' -f1-3 /proc/loadavg))"
    echo "$game $floor $ratio $rss" >>"$work/rounds.txt"
    awk '/^CPU by thread/ { on = 1; next } on && /^  by_/ { print "   " $0 } on && !/^  by_/ { on = 0 }' \
        "$work/round.txt"
done

col() { awk -v c="$1" '{ print $c }' "$work/rounds.txt" | spread; }
ff=$(awk '/exec_to_first_frame/ { getline; sub(/.*all: /, ""); gsub(/ /, "\n"); print }' \
    "$work/startups.txt" | grep . | spread)
echo
echo "| What | Goal | This session |"
echo "|---|---|---|"
echo "| Exec to the first frame, ms | ≤ 150 | $ff |"
echo "| Peak resident memory, MB | ≤ 40 | $(col 4) |"
echo "| CPU of a whole run, % of one core | | $(col 1) |"
echo "| The floor: empty Allegro program with the loop's naps, % | | $(col 2) |"
echo "| Whole run over the floor, × | ≤ 1.25 | $(col 3) |"
