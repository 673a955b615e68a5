#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build folder, checks it with lintian, installs it with apt on this machine,
# runs the installed command line from PATH, then removes the package and checks that none of its
# files stay behind. The package never outlives the run, also when a step fails. Skips (77)
# without root, and when an inkreel package is already on the machine, which it leaves alone.
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 77
fi

# Others may run this on the same machine at the same time; they share one package database.
exec 9>/tmp/inkreel-debpackage.lock
flock -w 600 9

state() { dpkg-query -W -f='${Status}' inkreel 2>/dev/null || true; }
case "$(state)" in
  "" | *not-installed) ;;
  *)
    echo "skipped: an inkreel package is on this machine ($(state)); leaving it alone"
    exit 77
    ;;
esac

tmp=$(mktemp -d "${TMPDIR:-/tmp}/inkreel-deb.XXXXXX")
# apt reads the package as its own unprivileged user.
chmod 755 "$tmp"
apt_opts=(-y -qq --no-install-recommends -o DPkg::Lock::Timeout=300)
cleanup() {
  case "$(state)" in
    "" | *not-installed) ;;
    *)
      echo "removing the package left by a failed step"
      DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_opts[@]}" inkreel >/dev/null ||
        dpkg --purge --force-all inkreel || true
      ;;
  esac
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack could not build the package"
fi
debs=("$tmp"/package/inkreel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single inkreel_*.deb: ${debs[*]}"
deb=${debs[0]}

# Debian's checker accepts it: no error and no warning.
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log" >&2; fail "lintian rejects the package"; }

# The libraries' packages come from dpkg-shlibdeps; the platform plugins are named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6widgets6 libcurl4 libpcre2-8-0 libsecret-1-0 qt6-qpa-plugins; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed"
done

(cd "$tmp/package" && DEBIAN_FRONTEND=noninteractive apt-get install "${apt_opts[@]}" ./"$(basename "$deb")") \
  >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "apt-get could not install the package"; }
[[ "$(state)" == "install ok installed" ]] || fail "the package is not installed after apt-get: $(state)"

mapfile -t files < <(dpkg -L inkreel | while read -r f; do [ -d "$f" ] || echo "$f"; done)
for f in /usr/bin/inkreel /usr/bin/inkreel-cli "/usr/share/applications/$app_id.desktop"; do
  [[ " ${files[*]} " == *" $f "* ]] || fail "the package does not hold $f"
done

# From PATH, as a user would call it, on a data folder of its own.
mkdir "$tmp/home"
sites=$(env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" \
  bash -c 'command -v inkreel-cli && inkreel-cli sites') || fail "inkreel-cli sites failed"
[[ "$(head -n 1 <<<"$sites")" == /usr/bin/inkreel-cli ]] || fail "PATH finds $(head -n 1 <<<"$sites")"
echo "inkreel-cli sites printed $(($(wc -l <<<"$sites") - 1)) lines"
[ "$(wc -l <<<"$sites")" -gt 2 ] || fail "inkreel-cli sites printed too little: $sites"

DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_opts[@]}" inkreel >"$tmp/remove.log" 2>&1 ||
  { cat "$tmp/remove.log" >&2; fail "apt-get could not remove the package"; }
case "$(state)" in
  "" | *not-installed) ;;
  *) fail "the package is still known after its removal: $(state)" ;;
esac
left=()
for f in "${files[@]}"; do
  [ ! -e "$f" ] || left+=("$f")
done
[ ${#left[@]} -eq 0 ] || fail "files left after the removal: ${left[*]}"
echo "installed ${#files[@]} files from $(basename "$deb"), ran inkreel-cli sites, removed them all"
