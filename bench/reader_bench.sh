#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The reader's benchmark on a private X server: start to first page, turns, memory. The 200-page
# chapter is made once and kept in /tmp (about 130 MB).
# Usage: bench/reader_bench.sh [build folder]   (needs xvfb-run: scripts/install-deps installs it)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bench=$build/bench/bench_reader
chapter=${INKREEL_READER_CBZ:-/tmp/inkreel-reader-bench-200.cbz}

. "$here/common.sh"
need_built "$bench" bench_reader
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install xvfb" >&2; exit 1; }

# A fresh data folder: the reader must not start at a page left by an earlier run.
make_work reader
export XDG_CONFIG_HOME="$work/config" HOME="$work" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s '-screen 0 1280x900x24' sh -c "
    '$bench' make '$chapter' &&
    '$bench' start '$chapter' 11 &&
    '$bench' turns '$chapter'"
