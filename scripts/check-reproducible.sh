#!/usr/bin/env bash
# Builds the Debian package twice, each time from a fresh clone of the same commit, in
# folders of different names, at different times and under different time zones, and
# checks that the two .deb files are byte for byte the same. SOURCE_DATE_EPOCH is left
# unset, so the build takes the time of the last commit.
#   scripts/check-reproducible.sh [REPOSITORY [COMMIT]]     (default: this clone, HEAD)
# JOBS (default 4) is passed to make. Everything lives in one folder under TMPDIR,
# removed however the script ends.
set -euo pipefail

repo=${1:-$(cd "$(dirname "$0")/.." && pwd)}
commit=$(git -C "$repo" rev-parse "${2:-HEAD}")
jobs=${JOBS:-4}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

build() {  # build FOLDER TZ
    local clone=$scratch/$1
    git clone --quiet --no-hardlinks "$repo" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    echo "building $commit in $clone (TZ=$2) at $(date -u +%H:%M:%S)"
    if ! env -u SOURCE_DATE_EPOCH TZ="$2" make -C "$clone" package JOBS="$jobs" >"$scratch/$1.log" 2>&1; then
        tail -n 40 "$scratch/$1.log"; echo "FAIL: make package in $clone"; exit 1
    fi
    debs=("$clone"/build/quillmoor-replay_*.deb)
    [ -f "${debs[0]}" ] || { echo "FAIL: no .deb in $clone/build"; exit 1; }
    cp "${debs[0]}" "$scratch/$1.deb"
}

build first UTC
build second-clone Pacific/Auckland

name=$(basename "$(ls "$scratch"/first/build/quillmoor-replay_*.deb)")
sha256sum "$scratch/first.deb" "$scratch/second-clone.deb" | sed "s|$scratch/||"
if cmp -s "$scratch/first.deb" "$scratch/second-clone.deb"; then
    echo "reproducible: both builds give the same $name ($(stat -c %s "$scratch/first.deb") bytes)"
    exit 0
fi

# Where they differ: the members of the archives, then the files in them.
echo "FAIL: the two builds of $name differ"
for side in first second-clone; do
    dpkg-deb -R "$scratch/$side.deb" "$scratch/$side.tree"
    ar tv "$scratch/$side.deb" >"$scratch/$side.ar"
    dpkg-deb -c "$scratch/$side.deb" >"$scratch/$side.list"
done
diff "$scratch/first.ar" "$scratch/second-clone.ar" || true
diff "$scratch/first.list" "$scratch/second-clone.list" || true
diff -r "$scratch/first.tree" "$scratch/second-clone.tree" | sed "s|$scratch/||g" || true
exit 1
