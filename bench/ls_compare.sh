#!/usr/bin/env bash
# Times a whole listing of one large directory over loopback three ways against the same FTP server
# (pyftpdlib through tests/support/ftp_server.py): `sitekeep-cli ls`, curl fetching the raw LIST text,
# and lftp's `cls -l`. Each is run several times; the best time counts, and each tool's entry count is
# printed so a short listing cannot pass for a fast one.
#
# usage: bench/ls_compare.sh [BUILD_DIR] [ENTRIES] [RUNS]
#   BUILD_DIR  a Release build that holds src/sitekeep-cli (default build/bench, as scripts/bench makes it)
#   ENTRIES    files and directories in the listed directory (default 100000)
#   RUNS       runs per tool (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
entries=${2:-100000}
runs=${3:-3}
cli=$build/src/sitekeep-cli
python=/usr/bin/python3

work=$(mktemp -d "${TMPDIR:-/tmp}/sitekeep-ls-bench.XXXXXX")
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "ls_compare: creating $entries entries in $work/site"
"$python" - "$work/site" "$entries" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
os.makedirs(root)
for i in range(count):
    if i % 50 == 0:
        os.mkdir(os.path.join(root, "Some.Release.%06d-GRP" % i))
    else:
        open(os.path.join(root, "some file %06d.rar" % i), "w").close()
PY

"$python" "$root/tests/support/ftp_server.py" "$work/site" --user bench --password bench >"$work/port" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n1 "$work/port")
[ -n "$port" ] || { echo "ls_compare: the FTP server did not start" >&2; exit 1; }
echo "ls_compare: pyftpdlib on 127.0.0.1:$port"

# best_of NAME COMMAND...: runs the command RUNS times with its output in $work/NAME.out and prints
# the best wall time in milliseconds.
best_of() {
    local name=$1 best= start end ms
    shift
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >"$work/$name.out" 2>"$work/$name.err" || return 1
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

declare -A times counts
if t=$(best_of curl curl -s --user bench:bench "ftp://127.0.0.1:$port/"); then
    times[curl]=$t
    counts[curl]=$(grep -vc -e ' \.$' -e ' \.\.$' "$work/curl.out" || true)
fi
if t=$(best_of lftp lftp -u bench,bench -p "$port" -e "set cmd:interactive false; cls -l; quit" 127.0.0.1); then
    times[lftp]=$t
    counts[lftp]=$(wc -l <"$work/lftp.out")
fi
cli_note=
if [ ! -x "$cli" ]; then
    cli_note="skipped: $cli not built"
elif ! printf 'bench\n' | "$cli" --config-dir "$work/config" add-site --name bench --host 127.0.0.1 \
        --port "$port" --user bench --daemon glFTPD --passive >/dev/null 2>"$work/add-site.err"; then
    cli_note="skipped: sitekeep-cli add-site failed ($(head -n1 "$work/add-site.err"))"
elif t=$(best_of cli "$cli" --config-dir "$work/config" ls --timeout 120 bench /); then
    times[cli]=$t
    # TSV: a header line and the ".." row before the entries.
    counts[cli]=$(($(wc -l <"$work/cli.out") - 2))
else
    cli_note="skipped: sitekeep-cli ls failed ($(head -n1 "$work/cli.err"))"
fi

printf '\n%-16s %10s %10s %12s\n' tool "best ms" entries "vs curl"
for tool in cli curl lftp; do
    label=$tool
    [ "$tool" = cli ] && label="sitekeep-cli ls"
    [ "$tool" = lftp ] && label="lftp cls -l"
    if [ -z "${times[$tool]:-}" ]; then
        printf '%-16s %s\n' "$label" "${cli_note:-failed, see $work/$tool.err}"
        continue
    fi
    ratio=n/a
    if [ -n "${times[curl]:-}" ] && [ "${times[curl]}" -gt 0 ]; then
        ratio=$(awk -v a="${times[$tool]}" -v b="${times[curl]}" 'BEGIN { printf "%.2f", a / b }')
    fi
    printf '%-16s %10s %10s %12s\n' "$label" "${times[$tool]}" "${counts[$tool]}" "$ratio"
done
