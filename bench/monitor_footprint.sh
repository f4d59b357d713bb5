#!/usr/bin/env bash
# The online monitor's footprint: its resident memory once it watches 3 simulated glFTPD sites with 50
# users online each, and its CPU over a run at updatetime 1 (a who table from every site every
# second), beside the desktop program started idle on the same configuration. Figures are printed
# beside their aims (under 40 MB resident, under 2 % of one core); nothing fails on them.
#
# usage: bench/monitor_footprint.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a Release build that holds src/sitekeep-monitor, src/sitekeep and src/sitekeep-cli
#              (default build/bench, as scripts/bench makes it)
#   SECONDS    how long the CPU is measured (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
seconds=${2:-60}
python=/usr/bin/python3
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d "${TMPDIR:-/tmp}/sitekeep-monitor-bench.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

config=$work/config
mkdir -m 700 "$config"
# Only the keys that differ from the defaults: the reader keeps the default of every key it lacks.
printf 'V060\r\n\r\n[ Sitekeep ]\r\nstartwithsm=0\r\n\r\n[ Online Monitor ]\r\nupdatetime=1\r\n' >"$config/settings"

# Three sites, each with the three sessions of the demo site and 47 more: 50 users besides the
# monitor's own logon.
for n in 1 2 3; do
    "$python" "$root/tools/sitekeep-sim" --port 0 --port-file "$work/port$n" --online 47 \
        --record "$work/record$n" >"$work/sim$n.log" 2>&1 &
    pids+=($!)
done
for n in 1 2 3; do
    for _ in $(seq 1 150); do [ -s "$work/port$n" ] && break; sleep 0.1; done
    [ -s "$work/port$n" ] || { echo "monitor_footprint: simulator $n did not start" >&2; exit 1; }
    echo demo | "$build/src/sitekeep-cli" --config-dir "$config" add-site --name "site$n" --host 127.0.0.1 \
        --port "$(cat "$work/port$n")" --user demo --daemon glFTPD --passive >/dev/null
done

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
swho_count() { grep -c '^SITE SWHO' "$work/record$1" || true; }

"$build/src/sitekeep" --config-dir "$config" >"$work/sitekeep.log" 2>&1 &
sitekeep_pid=$!
pids+=($sitekeep_pid)
"$build/src/sitekeep-monitor" --config-dir "$config" --site site1 --site site2 --site site3 >"$work/monitor.log" 2>&1 &
monitor_pid=$!
pids+=($monitor_pid)

# Settle: the three logons and the first tables.
sleep 10
kill -0 "$monitor_pid" 2>/dev/null || { echo "monitor_footprint: the monitor ended:" >&2; cat "$work/monitor.log" >&2; exit 1; }
rss_start=$(rss_kb "$monitor_pid")
ticks_start=$(cpu_ticks "$monitor_pid")
app_ticks_start=$(cpu_ticks "$sitekeep_pid")
asked_start=$(( $(swho_count 1) + $(swho_count 2) + $(swho_count 3) ))
sleep "$seconds"
rss_end=$(rss_kb "$monitor_pid")
ticks=$(( $(cpu_ticks "$monitor_pid") - ticks_start ))
app_ticks=$(( $(cpu_ticks "$sitekeep_pid") - app_ticks_start ))
asked=$(( $(swho_count 1) + $(swho_count 2) + $(swho_count 3) - asked_start ))
hz=$(getconf CLK_TCK)

awk -v a="$rss_start" -v b="$rss_end" -v t="$ticks" -v s="$seconds" -v hz="$hz" -v q="$asked" \
    -v app="$(rss_kb "$sitekeep_pid")" -v appt="$app_ticks" 'BEGIN {
    printf "monitor idle RSS after settling: %.1f MB, after %d s: %.1f MB   (aim: under 40 MB)\n", a / 1024, s, b / 1024
    printf "monitor CPU over %d s at updatetime 1: %.2f %% of one core   (aim: under 2 %%)\n", s, 100 * t / (hz * s)
    printf "who tables asked in that time: %d (3 sites x %d s = %d expected at one a second)\n", q, s, 3 * s
    printf "beside it, sitekeep idle: RSS %.1f MB, CPU %.2f %% of one core\n", app / 1024, 100 * appt / (hz * s)
}'
