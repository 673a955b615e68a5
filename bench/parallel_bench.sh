#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `inkreel-cli fetch` with several jobs as whole processes, in paired runs (farm-bench --vs):
# against two servers on 127.0.0.1 that answer after 100 ms (60 pictures of 200 KB alternating
# between them) beside aria2c -j8 -x1 and beside --jobs 1; against nginx (sendfile) on 127.0.0.1
# serving 300 pictures of 200 KB beside one curl process over keep-alive, and --jobs 4 beside
# --jobs 1; and the resident memory of --jobs 16 (/usr/bin/time -v).
# Usage: bench/parallel_bench.sh [build folder] [runs]   (scripts/install-deps installs nginx-light,
# aria2 and curl; farm-bench is the machine's paired-run timer)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
cli=$build/inkreel-cli
. "$here/common.sh"
need_built "$cli" inkreel-cli
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || { echo "nginx is missing: apt-get install nginx-light" >&2; exit 1; }
command -v farm-bench >/dev/null || { echo "farm-bench is missing" >&2; exit 1; }

make_work parallel
mkdir -p "$work/home/inkreel" "$work/out" "$work/aria2" "$work/curl" "$work/nginx"
random_pictures "$work/www" 300 204800
# A fresh data folder whose settings fetch everything again on every run.
printf '[down_set]\nskipdown=0\n' > "$work/home/inkreel/inkreel.conf"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

wait_port() {
    for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    echo "a server did not start" >&2
    exit 1
}

# 1. Two distant hosts: every answer after 100 ms. Each server stops by itself after its bounded
#    number of requests (every command below, warm-up included, asks each for 30 pictures).
limit=$(( (runs + 1) * 4 * 30 + 60 ))
for n in 1 2; do
    python3 "$here/delayserver.py" "$work/www" 100 "$work/port$n" "$limit" &
    pids="$pids $!"
done
wait_port "$work/port1"; wait_port "$work/port2"
p1=$(cat "$work/port1"); p2=$(cat "$work/port2")
i=1
while [ $i -le 60 ]; do
    n=$(printf %04d $i)
    port=$p1; [ $((i % 2)) -eq 0 ] && port=$p2
    echo "http://127.0.0.1:$port/$n.jpg" >> "$work/slow.lst"
    i=$((i + 1))
done
echo "== 60 pictures of 200 KB from two hosts answering after 100 ms: fetch --jobs 8 vs aria2c -j8 -x1"
farm-bench -n "$runs" --timeout 600 --vs "aria2c -q --no-conf -j8 -x1 --all-proxy= --allow-overwrite=true --auto-file-renaming=false -i $work/slow.lst -d $work/aria2" \
    -- "$cli" --no-proxy fetch "$work/slow.lst" --out "$work/out" --jobs 8 --quiet
echo "== the same: fetch --jobs 8 vs fetch --jobs 1"
farm-bench -n "$runs" --timeout 600 --vs "$cli --no-proxy fetch $work/slow.lst --out $work/out --jobs 1 --quiet" \
    -- "$cli" --no-proxy fetch "$work/slow.lst" --out "$work/out" --jobs 8 --quiet

# 2. nginx with sendfile on 127.0.0.1, no delay.
port=$(free_port)
cat > "$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 256; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    keepalive_requests 100000;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$port;
        root $work/www;
    }
}
CONF
"$nginx" -c "$work/nginx.conf" -p "$work/nginx" 2>/dev/null &
pids="$pids $!"
wait_for_url "http://127.0.0.1:$port/0001.jpg"
: > "$work/curl.cfg"
i=1
while [ $i -le 300 ]; do
    n=$(printf %04d $i)
    echo "http://127.0.0.1:$port/$n.jpg" >> "$work/fast.lst"
    printf 'url = "http://127.0.0.1:%s/%s.jpg"\noutput = "%s/curl/%s.jpg"\n' "$port" "$n" "$work" "$n" >> "$work/curl.cfg"
    i=$((i + 1))
done
echo "== 300 pictures of 200 KB from nginx: fetch --jobs 1 vs one curl over keep-alive"
farm-bench -n "$runs" --vs "curl -s --noproxy * -K $work/curl.cfg" \
    -- "$cli" --no-proxy fetch "$work/fast.lst" --out "$work/out" --jobs 1 --quiet
echo "== the same: fetch --jobs 4 vs fetch --jobs 1"
farm-bench -n "$runs" --vs "$cli --no-proxy fetch $work/fast.lst --out $work/out --jobs 1 --quiet" \
    -- "$cli" --no-proxy fetch "$work/fast.lst" --out "$work/out" --jobs 4 --quiet

echo "== memory of fetch --jobs 16 on the 300 pictures"
/usr/bin/time -v "$cli" --no-proxy fetch "$work/fast.lst" --out "$work/out" --jobs 16 --quiet 2>&1 >/dev/null \
    | grep -E 'Maximum resident set size|Elapsed'
stored=$(find "$work/out" -name '*.jpg' | wc -l)
[ "$stored" -eq 300 ] || { echo "fetch stored $stored of 300 pictures" >&2; exit 1; }
cmp -s "$work/www/0150.jpg" "$work/out/0150.jpg" || { echo "a stored picture differs from the served one" >&2; exit 1; }
echo "all 300 pictures stored whole"
