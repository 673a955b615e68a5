#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the built-in downloader against wget (and aria2c when present) on the same 300 pictures
# of 200 KB, served by a local lighttpd on 127.0.0.1; each fetches one after the other over one
# kept-alive connection. The worker is timed inside its process; `inkreel-cli fetch`, wget and
# aria2c are timed as whole processes, start-up included.
# Usage: bench/download_bench.sh [build folder]   (scripts/install-deps installs lighttpd, wget, aria2)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bench=$build/bench/bench_download
cli=$build/inkreel-cli
count=300
size_kb=200

. "$here/common.sh"
need_built "$bench" bench_download
need_built "$cli" inkreel-cli
lighttpd=$(command -v lighttpd || echo /usr/sbin/lighttpd)
[ -x "$lighttpd" ] || { echo "lighttpd is missing: apt-get install lighttpd" >&2; exit 1; }

make_work download
mkdir -p "$work/worker/" "$work/wget" "$work/aria2" "$work/home"
random_pictures "$work/www/p" $count $((size_kb * 1024))

port=$(free_port)
cat > "$work/lighttpd.conf" <<CONF
server.document-root = "$work/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/lighttpd.log"
server.max-keep-alive-requests = 1000
mimetype.assign = (".jpg" => "image/jpeg")
CONF
"$lighttpd" -D -f "$work/lighttpd.conf" &
pids=$!
wait_for_url "http://127.0.0.1:$port/p/0001.jpg"

# The same addresses; the worker's lines carry the picture names as auto-rename gives them.
i=1
while [ $i -le $count ]; do
    n=$(printf %04d $i)
    echo "http://127.0.0.1:$port/p/$n.jpg?/Bench_Ch1_$n.jpg" >> "$work/worker.lst"
    echo "http://127.0.0.1:$port/p/$n.jpg" >> "$work/wget.lst"
    i=$((i + 1))
done

unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
worker_s=$("$bench" "$work/worker.lst" "$work/worker/")
# The command line on a fresh home: no settings, so no proxy and the default retry count.
start=$(date +%s.%N)
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" "$cli" fetch "$work/worker.lst" --out "$work/cli" >/dev/null
end=$(date +%s.%N)
cli_s=$(python3 -c "print($end - $start)")
start=$(date +%s.%N)
wget -q --no-proxy -i "$work/wget.lst" -P "$work/wget"
end=$(date +%s.%N)
wget_s=$(python3 -c "print($end - $start)")
aria2_s=0
if command -v aria2c >/dev/null; then
    start=$(date +%s.%N)
    aria2c -q --no-conf -j 1 -x 1 --all-proxy= -i "$work/wget.lst" -d "$work/aria2"
    end=$(date +%s.%N)
    aria2_s=$(python3 -c "print($end - $start)")
fi

stored=$(find "$work/worker/down" -name '*.jpg' | wc -l)
[ "$stored" -eq $count ] || { echo "the worker stored $stored of $count pictures" >&2; exit 1; }
cmp -s "$work/www/p/0150.jpg" "$work/worker/down/Bench/Bench_Ch1/Bench_Ch1_0150.jpg" \
    || { echo "a stored picture differs from the served one" >&2; exit 1; }
stored=$(find "$work/cli" -name '*.jpg' | wc -l)
[ "$stored" -eq $count ] || { echo "inkreel-cli fetch stored $stored of $count pictures" >&2; exit 1; }
cmp -s "$work/www/p/0150.jpg" "$work/cli/Bench_Ch1_0150.jpg" \
    || { echo "a picture inkreel-cli stored differs from the served one" >&2; exit 1; }

python3 - "$worker_s" "$cli_s" "$wget_s" "$aria2_s" "$count" "$size_kb" <<'PY'
import sys
worker, cli, wget, aria2 = (float(a) for a in sys.argv[1:5])
count, size = int(sys.argv[5]), int(sys.argv[6])
print(f"{count} pictures of {size} KB from 127.0.0.1")
print(f"worker {worker:.3f} s  wget {wget:.3f} s  worker/wget {worker / wget:.2f}")
print(f"inkreel-cli fetch {cli:.3f} s  wget {wget:.3f} s  inkreel-cli/wget {cli / wget:.2f}")
if aria2 > 0:
    print(f"worker {worker:.3f} s  aria2c {aria2:.3f} s  worker/aria2c {worker / aria2:.2f}")
    print(f"inkreel-cli fetch {cli:.3f} s  aria2c {aria2:.3f} s  inkreel-cli/aria2c {cli / aria2:.2f}")
PY
