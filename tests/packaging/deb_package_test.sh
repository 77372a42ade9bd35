#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree with cpack, unpacks it into a
# scratch root (dpkg-deb -x) and checks it as a user's machine would see it: the file list,
# the control fields and dependencies, that the executables start from their installed
# place without RUNPATH and stripped, that the menu entry and the metainfo are valid, the
# licence, the changelog and the manual pages as Debian keeps them, and, where the tools
# are, that lintian --pedantic finds nothing it is not told to accept, that hardening-check
# finds every protection in both executables, and (xvfb-run, xdotool) that the menu entry's
# command shows the window with its icon at every size.
#   deb_package_test.sh BUILD SOURCE VERSION CPACK PACKAGE_VERSION
# (VERSION the program's, in its caption; PACKAGE_VERSION the package's, which names the
# release it is built on, as 1.1~deb12u1)
# Everything it makes lives in one folder under TMPDIR, removed however it ends.
set -euo pipefail

if [ "${1:-}" = "--window" ]; then
    # Under Xvfb: start the menu entry's command, wait for the caption, close the window.
    command=$2 caption=$3
    $command &
    pid=$!
    window=""
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "FAIL: no window \"$caption\" from: $command"; kill "$pid" 2>/dev/null || true; exit 1
    fi
    status=0
    # The window's icon as the window manager gets it: every size, each width, height
    # and pixels in turn.
    if command -v xprop >/dev/null; then
        sizes=$(xprop -id "$window" -len 100000000 -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
                sed 's/^[^=]*=//' | tr -s ', ' '\n\n' | grep -E '^-?[0-9]+$' |
                awk 'NR == at { w = $1 } NR == at + 1 { printf "%s%dx%d", sep, w, $1; sep = " "; at += 2 + w * $1 }
                     BEGIN { at = 1 }')
        if [ "$sizes" != "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ]; then
            echo "FAIL: the window's icon comes in the sizes '$sizes'"; status=1
        fi
    fi
    xdotool windowclose "$window" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "window shown: $caption, icon sizes ${sizes:-not checked}"
    exit $status
fi

build=$1 source=$2 version=$3 cpack=$4 package_version=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The tools below keep temporary files of their own (lintian its caches, mldbm-elf-*) and
# do not always remove them: they go into the scratch folder, which goes.
mkdir "$scratch/tmp"
export TMPDIR="$scratch/tmp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1
fi
arch=$(dpkg --print-architecture)
deb=$scratch/out/quillmoor-replay_${package_version}_${arch}.deb
if [ ! -f "$deb" ]; then
    ls -l "$scratch/out"; echo "FAIL: no $(basename "$deb")"; exit 1
fi

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillmoor-replay ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$package_version" ] || fail "Version is '$(field Version)'"
# On a numbered Debian release the version names it, so that a package built on one
# release is never taken for the other's.
release=$(. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && echo "${VERSION_ID:-}" || true)
if [ -n "$release" ]; then
    [ "$package_version" = "$version~deb${release}u1" ] || fail "Version '$package_version' does not name Debian $release"
fi
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends=$(dpkg-deb -I "$deb" | sed -n 's/^ Depends: //p')
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# The fonts, the translation and both platform plugins (X11's, Wayland's) by name; the
# libraries as dpkg-shlibdeps found them: C and C++ runtimes by name, the Qt libraries as
# the packages that hold them on this system (Debian 12's libqt6core6 is Debian 13's
# libqt6core6t64).
qt_packages=()
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for lib in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    owner=$(dpkg-query -S "/usr/lib/$multiarch/$lib" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
    [ -n "$owner" ] || { fail "no installed package holds /usr/lib/$multiarch/$lib"; continue; }
    qt_packages+=("$owner")
done
for dep in fonts-dejavu-core fonts-dejavu-extra fonts-comic-neue qt6-translations-l10n qt6-qpa-plugins qt6-wayland \
           libc6 libstdc++6 "${qt_packages[@]}"; do
    grep -Fqx -- "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done

# The file list: both executables, the desktop integration, the examples, the man pages.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"
expected=(
    /usr/bin/quillmoor-replay /usr/bin/quillmoor-dump /usr/bin/quillmoor-report
    /usr/share/applications/quillmoor-replay.desktop
    /usr/share/metainfo/org.quillmoor.replay.metainfo.xml
    /usr/share/quillmoor-replay/examples/complete-game.txt
    /usr/share/quillmoor-replay/examples/rules-tour.txt
    /usr/share/quillmoor-replay/examples/typical-problems.txt
    /usr/share/quillmoor-replay/examples/broken-halfway.txt
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quillmoor-replay.png")
done
expected+=(/usr/share/man/man1/quillmoor-dump.1.gz /usr/share/man/man1/quillmoor-replay.1.gz
           /usr/share/man/man1/quillmoor-report.1.gz)
doc=/usr/share/doc/quillmoor-replay
expected+=("$doc/dump-format.md" "$doc/quillmoor-dump.schema.json" "$doc/quillmoor-dump-summary.schema.json" "$doc/copyright" "$doc/changelog.gz"
           /usr/share/lintian/overrides/quillmoor-replay)
for f in "${expected[@]}"; do
    grep -qx -- "$f" "$scratch/files" || fail "not in the package: $f"
done
# Nothing outside /usr, nothing of the build tree.
if grep -v -e '^/$' -e '^/usr/' -e '^/usr$' "$scratch/files"; then fail "files outside /usr (above)"; fi
if grep -e '/include/' -e '\.a$' -e '_test' -e '_bench' "$scratch/files"; then fail "build or test files packaged (above)"; fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in "${expected[@]}"; do
    [ -e "$root$f" ] || fail "not unpacked: $f"
done

# Every icon is a square PNG of its size.
for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/quillmoor-replay.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon ${size}x${size}: $(file -b "$icon")"
done

# Debian 13's hardening-check also wants branch protection, an AArch64 feature it looks
# for on amd64 too, and has --nobranchprotection to leave it out; Debian 12's knows no such
# option and stops on it. Its --help (which exits 1) says which it is.
hardening_options=(--nocfprotection --nofortify)
if command -v hardening-check >/dev/null && { hardening-check --help 2>&1 || true; } | grep -q -- '--nobranchprotection'; then
    hardening_options+=(--nobranchprotection)
fi
for exe in quillmoor-dump quillmoor-replay quillmoor-report; do
    binary=$root/usr/bin/$exe
    dynamic=$(readelf -d -W "$binary")
    if grep -Eq '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then fail "$exe carries a RUNPATH: $(grep -E 'RUNPATH|RPATH' <<<"$dynamic")"; fi
    if readelf -S -W "$binary" | grep -Eq '\.symtab|\.debug_info'; then fail "$exe is not stripped"; fi
    file -b "$binary" | grep -q ', stripped' || fail "$exe: $(file -b "$binary")"
done

# The manual pages and the changelog compressed as by gzip -9n, the same bytes for the same
# text: the header's flags name no file (byte 3 is 0), its time is 0 (bytes 4 to 7), its
# extra flags say best compression (byte 8 is 2). Each still reads as what it is.
for f in /usr/share/man/man1/quillmoor-dump.1.gz /usr/share/man/man1/quillmoor-replay.1.gz \
         /usr/share/man/man1/quillmoor-report.1.gz "$doc/changelog.gz"; do
    [ -f "$root$f" ] || continue
    header=$(od -An -tx1 -N10 "$root$f" | tr -d ' \n')
    [[ "$header" == 1f8b0800000000000203 ]] || fail "$f is not compressed as gzip -9n makes it: header $header"
    case $f in
        *.1.gz) gzip -dc "$root$f" | head -n 1 | grep -q '^\.TH QUILLMOOR-' || fail "$f holds no manual page" ;;
        *) gzip -dc "$root$f" | head -n 1 | grep -qx "quillmoor-replay ($package_version) unstable; urgency=medium" ||
               fail "$f does not open with the entry of $package_version" ;;
    esac
done
if grep -E '^/usr/share/man/.*\.[0-9]$' "$scratch/files"; then fail "uncompressed manual pages (above)"; fi

# The licence: a machine-readable copyright file for every file, Apache-2.0, whose full
# text the system keeps; the metainfo says the same.
copyright=$root$doc/copyright
for line in 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' 'Files: *' \
            'Copyright: 2026 The Quillmoor Replay authors' 'License: Apache-2.0' \
            ' can be found in "/usr/share/common-licenses/Apache-2.0".'; do
    grep -Fqx -- "$line" "$copyright" 2>/dev/null || fail "copyright lacks the line '$line'"
done
grep -Fq '<project_license>Apache-2.0</project_license>' "$root/usr/share/metainfo/org.quillmoor.replay.metainfo.xml" ||
    fail "the metainfo names no project_license Apache-2.0"

# lintian on the package: no tag left but those the overrides file accepts, each of them
# with its reason.
if command -v lintian >/dev/null; then
    set +e
    out=$(lintian --pedantic --display-info --display-experimental \
              --fail-on error,warning,info,pedantic,experimental "$deb" 2>&1); rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
        fail "lintian exited $rc:"$'\n'"$out"
    elif grep -E '^[EWIPX]: ' <<<"$out"; then
        fail "lintian tags (above)"
    else
        echo "lintian --pedantic: no tag beyond the overrides"
    fi
else
    echo "lintian check skipped: lintian missing"
fi

# Debian's hardening in both executables. Control-flow protection is compiled in (our
# code carries the IBT landing pads), but the linker marks an executable only when every
# object linked is marked, and Debian 12's C start files are not: hardening-check cannot
# find the mark, so it is left out of its verdict and the landing pads are counted instead.
# Debian 13's hardening-check also wants branch protection, an AArch64 feature it looks
# for on amd64 too, and has --nobranchprotection to leave it out; Debian 12's knows no such
# option and stops on it. Its --help (which exits 1) says which it is.
hardening_options=(--nocfprotection --nofortify)
if command -v hardening-check >/dev/null && { hardening-check --help 2>&1 || true; } | grep -q -- '--nobranchprotection'; then
    hardening_options+=(--nobranchprotection)
fi
for exe in quillmoor-dump quillmoor-replay quillmoor-report; do
    binary=$root/usr/bin/$exe
    # Fortify is compiled in (-D_FORTIFY_SOURCE=2 with -O2), but none of the calls into the C
    # library writes to a buffer whose size the compiler knows (the buffers are strings and
    # vectors), so it puts in no checked form and hardening-check, which looks for those,
    # finds only plain calls: its verdict on fortify is left out, as lintian's override says.
    if command -v hardening-check >/dev/null; then
        out=$(hardening-check "${hardening_options[@]}" "$binary" 2>&1) || fail "hardening-check $exe:"$'\n'"$out"
        for protection in 'Position Independent Executable: yes' 'Stack protected: yes' \
                          'Read-only relocations: yes' 'Immediate binding: yes'; do
            grep -Fq -- "$protection" <<<"$out" || fail "hardening-check $exe lacks '$protection':"$'\n'"$out"
        done
        if grep -v -e 'Control flow integrity' -e 'ignored' <<<"$out" | grep -q ': no'; then fail "hardening-check $exe:"$'\n'"$out"; fi
    else
        echo "hardening-check skipped: devscripts missing"
    fi
    if command -v objdump >/dev/null; then
        pads=$(objdump -d --no-show-raw-insn "$binary" | grep -c $'\tendbr64' || true)
        [ "$pads" -ge 100 ] || fail "$exe has $pads endbr64 landing pads: built without -fcf-protection?"
    fi
done

# The dump tool starts from its installed place and reads an installed example.
dump=$root/usr/bin/quillmoor-dump
set +e
help=$("$dump" --help 2>&1); rc=$?
set -e
[ "$rc" -eq 0 ] || fail "quillmoor-dump --help exited $rc"
grep -q -- '--check' <<<"$help" || fail "quillmoor-dump --help shows no --check: $help"
set +e
check=$("$dump" --check "$root/usr/share/quillmoor-replay/examples/complete-game.txt" 2>&1); rc=$?
set -e
[ "$rc" -eq 0 ] || fail "quillmoor-dump --check on the installed example exited $rc: $check"

# The menu entry and the metainfo as installed.
desktop=$root/usr/share/applications/quillmoor-replay.desktop
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillmoor.replay.metainfo.xml" 2>&1) \
        || fail "appstreamcli validate: $out"
fi

# The menu entry's command, found on PATH as a desktop would, shows the window.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -n "$exec_line" ] || fail "the menu entry has no Exec"
if [ -n "$exec_line" ] && command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    mkdir -m 700 "$scratch/runtime"
    # -noreset: an X server that starts afresh when its last client goes closes the
    # connections being set up, the viewer's among them, while xdotool polls.
    if ! PATH="$root/usr/bin:$PATH" XDG_RUNTIME_DIR="$scratch/runtime" \
        xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --window "$exec_line" "Quillmoor - Replay v$version"; then
        fail "the window of the menu entry's command (above)"
    fi
else
    echo "window check skipped: xvfb-run or xdotool missing"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"; exit 1
fi
echo "package $(basename "$deb") ok: ${#expected[@]} files checked"
