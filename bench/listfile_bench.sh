#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of `inkreel-cli fetch` on a large list file (about 51 MB: a million link lines with
# picture names), taken once the list is read, the skip pass done and the first picture tried.
# The links point at a closed port on 127.0.0.1, so nothing is fetched and nothing leaves the host.
# Usage: bench/listfile_bench.sh [build folder] [lines]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
lines=${2:-1000000}
cli=$build/inkreel-cli
. "$here/common.sh"
need_built "$cli" inkreel-cli
make_work listfile

python3 - "$work/big.lst" "$lines" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "w") as out:
    for k in range(count):
        chapter, page = divmod(k, 100)
        out.write(f"http://127.0.0.1:9/p/{chapter}/{page:02d}.jpg?/Bench_Ch{chapter}_{page + 1:04d}.jpg\n")
PY
size=$(stat -c %s "$work/big.lst")

mkdir -p "$work/home/config"
HOME=$work/home XDG_CONFIG_HOME=$work/home/config "$cli" --no-proxy fetch "$work/big.lst" --out "$work/out" \
    >"$work/out.txt" 2>&1 &
pid=$!
pids=$pid
# The first line comes when the first picture has been given up: the list is in the worker then.
while [ ! -s "$work/out.txt" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "inkreel-cli ended early:" >&2; cat "$work/out.txt" >&2; exit 1; }
    sleep 0.1
done
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
kill -INT "$pid"
wait "$pid" || true
pids=
echo "list file: $((size / 1000000)) MB, $lines lines; peak resident memory: $((peak / 1024)) MB"
