#!/usr/bin/env bash
# Cold start of the desktop program beside FileZilla's, on one Xvfb display in one run: the time from
# starting the program to the first drawing into its main window, and its resident memory a second
# later. Each program starts afresh with an empty configuration (a home directory of its own) each
# run; the runs alternate so that a busy machine slows both alike. Medians are printed, and the ratio.
#
# usage: bench/startup_compare.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a Release build (default build/bench, as scripts/bench makes it); sitekeep is built there
#   RUNS       runs per program (default 7)
# Needs Debian's filezilla, xvfb and libxdamage-dev (installed here when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${2:-7}

"$root/scripts/setup-deps" --bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSITEKEEP_WITH_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target sitekeep >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/sitekeep-startup.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/first_paint" "$root/bench/first_paint.c" -lX11 -lXdamage
# The floor: the least a Qt Widgets program shows, an empty main window of the same size.
cat >"$work/bare.cpp" <<'CPP'
#include <QApplication>
#include <QMainWindow>
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
CPP
# shellcheck disable=SC2046
c++ -O2 -fPIC -o "$work/bare" "$work/bare.cpp" $(pkg-config --cflags --libs Qt6Widgets)

# A display of its own: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display_number <&3 || { echo "startup_compare: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display_number
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

run_one() { # NAME TITLE PROGRAM... : one cold start, in a fresh home and configuration
    local name=$1 title=$2
    shift 2
    local home
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/tmp"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
        TMPDIR=$home/tmp "$work/first_paint" "$title" 30 "$@" >>"$work/$name.txt" 2>>"$work/$name.err" ||
        { echo "startup_compare: $name did not show its window" >&2; cat "$work/$name.err" >&2; exit 1; }
    rm -rf "$home"
}

# One start of each first, not counted: it brings both programs' files into the page cache.
run_one warm-sitekeep "Sitekeep" "$build/src/sitekeep"
run_one warm-filezilla "FileZilla" filezilla
run_one warm-bare "Bare Qt" "$work/bare"
for _ in $(seq 1 "$runs"); do
    run_one sitekeep "Sitekeep" "$build/src/sitekeep"
    run_one filezilla "FileZilla" filezilla
    run_one bare "Bare Qt" "$work/bare"
done

/usr/bin/python3 - "$work/sitekeep.txt" "$work/filezilla.txt" "$work/bare.txt" <<'PY'
import statistics, sys
def read(path):
    rows = [line.split() for line in open(path) if line.strip()]
    return statistics.median(float(r[0]) for r in rows), statistics.median(float(r[1]) for r in rows) / 1024, len(rows)
sk_ms, sk_mb, n = read(sys.argv[1])
fz_ms, fz_mb, _ = read(sys.argv[2])
qt_ms, qt_mb, _ = read(sys.argv[3])
print(f"startup_compare: {n} cold starts each, medians")
print(f"  first paint   sitekeep {sk_ms:7.0f} ms   filezilla {fz_ms:7.0f} ms   ratio {sk_ms / fz_ms:.2f}"
      f"   (floor, an empty Qt window: {qt_ms:.0f} ms, {qt_ms / fz_ms:.2f})")
print(f"  RSS after 1 s sitekeep {sk_mb:7.1f} MB   filezilla {fz_mb:7.1f} MB   ratio {sk_mb / fz_mb:.2f}"
      f"   (floor, an empty Qt window: {qt_mb:.1f} MB, {qt_mb / fz_mb:.2f})")
PY
