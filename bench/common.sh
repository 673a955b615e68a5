# SPDX-License-Identifier: GPL-3.0-or-later
# What the benchmark scripts share: checks of the built programs, a work folder removed on exit
# together with the servers started into it, a free port, waiting for a server, random pictures.
# Sourced by bench/*_bench.sh once `build` is set.

# Stops unless program $1, built by target $2, is there.
need_built() {
    [ -x "$1" ] || { echo "build $2 first: cmake --build $build --target $2" >&2; exit 1; }
}

# Makes $work, a fresh folder named after $1; on exit kills every process in $pids and removes it.
make_work() {
    work=$(mktemp -d "/tmp/inkreel-$1-bench-XXXXXX")
    pids=
    trap cleanup EXIT INT TERM
}

cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}

# A TCP port on 127.0.0.1 that is free now.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits up to five seconds for address $1 to answer; stops the script when it never does.
wait_for_url() {
    for _ in $(seq 50); do
        curl -s -o /dev/null --noproxy '*' "$1" && return 0
        sleep 0.1
    done
    echo "the server at $1 did not start" >&2
    exit 1
}

# Writes $2 pictures of $3 random bytes, 0001.jpg and on, into folder $1.
random_pictures() {
    mkdir -p "$1"
    i=1
    while [ $i -le "$2" ]; do
        head -c "$3" /dev/urandom > "$1/$(printf %04d $i).jpg"
        i=$((i + 1))
    done
}
