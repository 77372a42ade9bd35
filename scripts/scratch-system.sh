# Sourced by the scripts that build a minimal Debian system in a folder under TMPDIR
# (package-check.sh, check-release.sh): makes the folder, sets scratch and root (the
# system's place inside it), and removes it however the script ends, only once nothing
# is mounted in it any more (mmdebstrap's hooks mount /proc, /sys and /dev there).
#   . scripts/scratch-system.sh NAME      (NAME: the script's name for its messages)
scratch_name=$1
scratch=$(mktemp -d)
root=$scratch/root
mounted() { awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts; }
cleanup() {
    local m
    for m in $(mounted | sort -r); do umount "$m" 2>/dev/null || umount -l "$m" || true; done
    if [ -n "$(mounted)" ]; then
        echo "$scratch_name: still mounted under $root, not removed: $(mounted)" >&2
        return
    fi
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
