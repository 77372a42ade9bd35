#!/usr/bin/env bash
# make package-check: the .deb on a clean system of the Debian release this machine runs
# (the package is built for it: Debian 12's on bookworm, Debian 13's on trixie). Builds a
# minimal system (mmdebstrap, variant apt, from this machine's own apt sources for its
# release) with only Xvfb and xdotool added for the check, then, inside it:
#  1. apt-get install ./the.deb without Recommends: what its Depends pull in must be enough;
#  2. quillmoor-dump --check on each installed example, with the exit status it must give;
#  3. the viewer under Xvfb: opened through "&Soubor" / "&Otevrit" and Qt's file dialog on
#     the installed complete example, waited for until its grid is on the screen, then a
#     screenshot of its window (OUTDIR/package-check-window.png), then "&Konec";
#  4. apt-get purge, and the list of what is left of the package: it must be empty.
#   scripts/package-check.sh DEB [OUTDIR]     (OUTDIR: default the .deb's folder)
# Needs root, mmdebstrap and ImageMagick's convert (the package group of install-deps.sh)
# and the network to the apt sources. The system lives in a folder under TMPDIR, removed
# however the script ends, and only once nothing is mounted in it any more.
set -euo pipefail

title="Quillmoor - Replay v1.1"

# --- inside mmdebstrap's customize hook: ROOT is the new system, with /proc, /sys and
# /dev mounted by mmdebstrap, which unmounts them when the hook returns.
if [ "${1:-}" = "--hook" ]; then
    root=$2 deb=$3 outdir=$4
    name=$(basename "$deb")
    sys() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root \
               DEBIAN_FRONTEND=noninteractive "$@"; }
    # For a process in the background: the shell's child becomes the program itself, so
    # that $! is its id.
    sysexec() { exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root "$@"; }
    display=""
    x() { sys env DISPLAY="$display" "$@"; }
    pids=()
    stop_all() {  # nothing of the check may keep running in the system when the hook ends
        local p
        for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
        for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
        # Nor anything these started: every process whose root is the new system.
        for p in /proc/[0-9]*; do
            [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill "${p#/proc/}" 2>/dev/null || true
        done
    }
    trap stop_all EXIT
    fail() { echo "FAIL: $*"; exit 1; }
    # Every path of the system but the mounted and the scratch ones, to compare.
    listing() {
        sys find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
            -o -path /var/cache -o -path /var/lib/apt/lists -o -path /var/log \) -prune -o -print | LC_ALL=C sort
    }
    packages() { sys dpkg-query -W -f='${Package}\n' | LC_ALL=C sort; }

    cp "$deb" "$root/tmp/$name"
    listing >"$outdir/before.txt"
    packages >"$outdir/packages-before.txt"
    echo "clean system: $(wc -l <"$outdir/packages-before.txt") packages"

    # 1. Install with what the Depends pull in, no Recommends.
    if ! sys apt-get install -y -q --no-install-recommends "/tmp/$name" >"$outdir/install.log" 2>&1; then
        tail -n 40 "$outdir/install.log"; fail "apt-get install ./$name"
    fi
    packages >"$outdir/packages-installed.txt"
    added=$(LC_ALL=C comm -13 "$outdir/packages-before.txt" "$outdir/packages-installed.txt" | grep -vcx quillmoor-replay)
    echo "installed: quillmoor-replay $(sys dpkg-query -W -f='${Version}' quillmoor-replay) and $added packages of its Depends"
    sys dpkg -L quillmoor-replay >"$outdir/files.txt"

    # 2. The dump tool on the installed examples: the two good ones pass, the two with
    # problems in them report them with status 1.
    examples=/usr/share/quillmoor-replay/examples
    for row in "complete-game 0" "rules-tour 0" "typical-problems 1" "broken-halfway 1"; do
        set -- $row
        set +e
        report=$(sys quillmoor-dump --check "$examples/$1.txt" 2>&1); rc=$?
        set -e
        [ "$rc" -eq "$2" ] || fail "quillmoor-dump --check $1.txt exited $rc, not $2: $report"
        echo "quillmoor-dump --check $1.txt: exit $rc, $(tail -n 1 <<<"$report" | sed 's/^[^:]*: //')"
    done

    # 3. The viewer under Xvfb, whose screen is a file (-fbdir) read from out here.
    mkdir -p "$root/tmp/fb" "$root/tmp/home" "$root/tmp/runtime"
    chmod 700 "$root/tmp/runtime"
    # Xvfb picks a display free on this machine (-displayfd): its abstract socket is
    # shared with the machine's other X servers. -noreset: a server that starts afresh
    # when its last client goes closes the connections being set up, the viewer's among
    # them, while xdotool polls.
    sysexec Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp -fbdir /tmp/fb \
        3>"$outdir/display" >"$outdir/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$outdir/display" ] && break; sleep 0.1; done
    [ -s "$outdir/display" ] || { cat "$outdir/xvfb.log"; fail "Xvfb did not start"; }
    display=:$(head -n 1 "$outdir/display")
    screen=$root/tmp/fb/Xvfb_screen0
    sysexec env DISPLAY="$display" HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=xcb \
        quillmoor-replay >"$outdir/viewer.log" 2>&1 &
    viewer=$!
    pids+=($viewer)
    window=""
    for _ in $(seq 200); do
        window=$(x xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$viewer" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || { cat "$outdir/viewer.log"; fail "no window \"$title\""; }
    x xdotool windowfocus --sync "$window"
    # "&Soubor" / "&Otevrit", then the path typed into Qt's file dialog once it is there.
    # Qt hands the keys that follow Alt+S to the menu it opened, in order, so no key waits.
    x xdotool key --clearmodifiers alt+s o
    dialog=""
    for _ in $(seq 100); do
        for id in $(x xdotool search --onlyvisible --name '.+' 2>/dev/null || true); do
            [ "$id" != "$window" ] && dialog=$id
        done
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "the file dialog did not open"
    echo "file dialog: \"$(x xdotool getwindowname "$dialog")\""
    x xdotool windowfocus --sync "$dialog" || true
    x xdotool type --delay 10 "$examples/complete-game.txt"
    x xdotool key Return
    # Opened when every field of the grid shows the free-territory picture (18 x 18
    # pixels of RGB 68, 66, 68 inside its frame).
    tiles=$(awk -F';' 'NR == 1 { print $4 * $5; exit }' "$root$examples/complete-game.txt")
    needed=$((tiles * 18 * 18)) count=0
    for _ in $(seq 100); do
        count=$(convert "xwd:$screen" -fill black +opaque "rgb(68,66,68)" -fill white -opaque "rgb(68,66,68)" \
                    -format "%[fx:round(mean*w*h)]" info:)
        [ "$count" -ge "$needed" ] && break
        kill -0 "$viewer" 2>/dev/null || break
        sleep 0.2
    done
    [ "$count" -ge "$needed" ] || { cat "$outdir/viewer.log"; fail "the grid of $tiles fields is not on the screen ($count of $needed pixels)"; }
    eval "$(x xdotool getwindowgeometry --shell "$window")"
    shot=$outdir/package-check-window.png
    convert "xwd:$screen" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "png:$shot"
    echo "viewer: the complete example open, $tiles fields on the screen; screenshot of its ${WIDTH} x ${HEIGHT} window taken"
    x xdotool windowfocus --sync "$window" || true
    x xdotool key --clearmodifiers alt+s k
    for _ in $(seq 100); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$viewer" 2>/dev/null && fail "the viewer did not end on \"&Konec\""
    status=0
    wait "$viewer" || status=$?
    [ "$status" -eq 0 ] || fail "the viewer exited $status"
    echo "viewer: ended through \"&Konec\" with status 0"
    stop_all
    pids=()

    # 4. Purge; then no file of the package, no name of it, no trace in dpkg's database.
    sys apt-get purge -y -q quillmoor-replay >"$outdir/purge.log" 2>&1 || { cat "$outdir/purge.log"; fail "apt-get purge"; }
    left=()
    while read -r path; do
        [ -e "$root$path" ] || continue
        [ -d "$root$path" ] && sys dpkg-query -S "$path" >/dev/null 2>&1 && continue  # another package's folder
        left+=("$path")
    done <"$outdir/files.txt"
    while read -r path; do left+=("$path"); done < <(sys find / -xdev -path /tmp -prune -o -iname '*quillmoor*' -print)
    if sys dpkg-query -W quillmoor-replay >/dev/null 2>&1; then left+=("dpkg: $(sys dpkg-query -W -f='${Status}' quillmoor-replay)"); fi
    echo "left after purge: ${#left[@]} paths"
    printf '  %s\n' "${left[@]}" | sort -u | grep -v '^  $' || true
    [ "${#left[@]}" -eq 0 ] || fail "the package left files behind (above)"
    # And with the packages it pulled in removed again, the system as it was before.
    sys apt-get autoremove --purge -y -q >"$outdir/autoremove.log" 2>&1 || { cat "$outdir/autoremove.log"; fail "apt-get autoremove"; }
    listing >"$outdir/after.txt"
    changed=$(LC_ALL=C comm -3 "$outdir/before.txt" "$outdir/after.txt" | wc -l)
    echo "after autoremove --purge: $changed paths differ from the clean system"
    LC_ALL=C comm -3 "$outdir/before.txt" "$outdir/after.txt" | sed 's/^/  /'
    exit 0
fi

deb=$(realpath "$1")
outdir=$(realpath "${2:-$(dirname "$deb")}")
[ -f "$deb" ] || { echo "usage: $0 DEB [OUTDIR]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "package-check: needs root (chroot)" >&2; exit 2; }
self=$(realpath "$0")

. "$(dirname "$self")/scratch-system.sh" package-check

# The release this machine runs, and its apt sources, as the new system's.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
release=$(. /etc/os-release && echo "${VERSION_ID:-$codename}")
[ -n "$codename" ] || { echo "package-check: /etc/os-release names no release (VERSION_CODENAME)" >&2; exit 1; }
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -Eq "(^|[[:space:]])$codename([[:space:]]|\$)" "$f" && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || { echo "package-check: no apt source for $codename in /etc/apt" >&2; exit 1; }
echo "package-check: $(basename "$deb") on a minimal Debian $release ($codename) from ${sources[*]}"

work=$scratch/out
mkdir -p "$work" "$outdir"
if ! mmdebstrap --mode=root --variant=apt --format=directory --include=xvfb,xdotool \
        --customize-hook="bash '$self' --hook \"\$1\" '$deb' '$work'" \
        "$codename" "$root" "${sources[@]}" >"$scratch/mmdebstrap.log" 2>&1; then
    grep -v '^I: ' "$scratch/mmdebstrap.log" | tail -n 60
    echo "package-check: FAIL"
    exit 1
fi
grep -v -e '^I: ' -e '^W: ' "$scratch/mmdebstrap.log" || true
cp "$work/package-check-window.png" "$outdir/"
echo "package-check: passed; the viewer's window: $outdir/package-check-window.png"
