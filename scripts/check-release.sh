#!/usr/bin/env bash
# The README's `make test` on the other Debian release, as a newcomer runs it there: a
# minimal system of that release (mmdebstrap, variant apt, as make package-check builds
# one) in a folder under TMPDIR, a fresh clone of the commit inside it, then `make test`
# in the clone, which installs the test group of scripts/install-deps.sh from that
# release's archive and runs the suite, the sanitizer suite and the fuzzing smoke run.
#   scripts/check-release.sh RELEASE [REPOSITORY [COMMIT]]   (RELEASE: 12 or 13; default
#                                                            this clone, HEAD)
# The archive is this machine's Debian mirror (the URIs of its apt sources), with the
# release's suites: RELEASE, RELEASE-updates and RELEASE-security. JOBS (default 4) is
# passed to make. The end-to-end screenshots of that release's window are copied to
# OUTDIR (default build/check-release-RELEASE/ of this clone) with the log of the run.
# Needs root (chroot), mmdebstrap (the package group of install-deps.sh) and the network
# to the mirror. The system is removed however the script ends, once nothing is mounted
# in it any more. `make test` does not run this: it takes the time of a whole run.
set -euo pipefail

# --- inside mmdebstrap's customize hook: ROOT is the new system, with /proc, /sys and
# /dev mounted by mmdebstrap, which unmounts them when the hook returns.
if [ "${1:-}" = "--hook" ]; then
    root=$2 clone=$3 outdir=$4 jobs=$5
    cp -a "$clone" "$root/src"
    [ -e "$root/etc/resolv.conf" ] || cp /etc/resolv.conf "$root/etc/resolv.conf"
    status=0
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root TMPDIR=/tmp \
        DEBIAN_FRONTEND=noninteractive bash -c "cd /src && make test JOBS=$jobs" >"$outdir/make-test.log" 2>&1 || status=$?
    cp "$root"/src/build/e2e/*.png "$outdir/" 2>/dev/null || true
    # Nothing of the run may keep running in the system when the hook ends.
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill "${p#/proc/}" 2>/dev/null || true
    done
    exit "$status"
fi

release=${1:-}
case "$release" in
    12 | bookworm) release=12 codename=bookworm ;;
    13 | trixie) release=13 codename=trixie ;;
    *) echo "usage: $0 12|13 [REPOSITORY [COMMIT]]" >&2; exit 2 ;;
esac
repo=$(realpath "${2:-$(cd "$(dirname "$0")/.." && pwd)}")
commit=$(git -C "$repo" rev-parse "${3:-HEAD}")
jobs=${JOBS:-4}
outdir=$(realpath -m "${OUTDIR:-$repo/build/check-release-$release}")
[ "$(id -u)" -eq 0 ] || { echo "check-release: needs root (chroot)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo "check-release: mmdebstrap missing (scripts/install-deps.sh package)" >&2; exit 2; }
self=$(realpath "$0")

# This machine's mirrors: the archive and the security archive, from its apt sources
# (one-line and deb822 forms alike).
uris=$(for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
           [ -f "$f" ] && cat "$f"; done |
       sed -n -e 's/^deb \(\[[^]]*\] \)\?\([a-z]*:\/\/[^ ]*\) .*/\2/p' -e 's/^URIs: *//p' | tr ' ' '\n' | sed 's|/$||')
archive=$(grep -E '/debian$' <<<"$uris" | head -n 1 || true)
security=$(grep -E '/debian-security$' <<<"$uris" | head -n 1 || true)
[ -n "$archive" ] || { echo "check-release: no Debian archive among this machine's apt sources" >&2; exit 1; }
sources=("deb $archive $codename main" "deb $archive $codename-updates main")
[ -z "$security" ] || sources+=("deb $security $codename-security main")

. "$(dirname "$self")/scratch-system.sh" check-release

git clone --quiet --no-hardlinks "$repo" "$scratch/clone"
git -C "$scratch/clone" checkout --quiet --detach "$commit"
mkdir -p "$outdir"
rm -f "$outdir"/*.png "$outdir/make-test.log"
echo "check-release: make test of $commit on a minimal Debian $release ($codename) from $archive, at $(date -u +%H:%M:%S)"
status=0
mmdebstrap --mode=root --variant=apt --format=directory --include=make,git,ca-certificates \
    --customize-hook="bash '$self' --hook \"\$1\" '$scratch/clone' '$outdir' '$jobs'" \
    "$codename" "$root" "${sources[@]}" >"$scratch/mmdebstrap.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    grep -v '^I: ' "$scratch/mmdebstrap.log" | tail -n 20
    [ -f "$outdir/make-test.log" ] && tail -n 60 "$outdir/make-test.log"
    echo "check-release: FAIL on Debian $release (log: $outdir/make-test.log)"
    exit 1
fi
tail -n 5 "$outdir/make-test.log"
echo "check-release: make test passed on Debian $release at $(date -u +%H:%M:%S); log and screenshots in $outdir"
