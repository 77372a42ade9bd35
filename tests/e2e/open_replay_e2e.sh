#!/usr/bin/env bash
# End-to-end: the viewer in a real X window (Xvfb, no window manager). A person's steps
# are played with xdotool: open "&Soubor" / "&Otevrit" by the keyboard, type the replay's
# path into the real file dialog, press Enter. Then the screen is saved and checked for
# the grid: right after opening every tile shows the free-territory picture, whose inside
# (18 x 18 pixels) is flat RGB 68, 66, 68.
#
# Usage: open_replay_e2e.sh VIEWER REPLAY OUTDIR   (inside a display, e.g. under xvfb-run)
set -euo pipefail

viewer=$1
replay=$2
outdir=$3
# The field count from the header line: columns in field 3, rows in field 4.
tiles=$(awk -F';' 'NR == 1 { print $4 * $5; exit }' "$replay")
mkdir -p "$outdir"
shot="$outdir/e2e_opened.png"
rm -f "$shot"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$outdir/xdg-runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$viewer" >"$outdir/e2e_viewer.log" 2>&1 &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap cleanup EXIT

fail() {
  echo "e2e: $*" >&2
  xwd -root -silent | convert xwd:- "png:$outdir/e2e_failure.png" || true
  exit 1
}

# Waits up to 20 s for a visible window with exactly this title; prints its id.
wait_window() {
  local title=$1 id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

main_window=$(wait_window "Quillmoor - Replay v1.1") || fail "the viewer's window did not appear"
xdotool windowfocus --sync "$main_window"
sleep 0.5

# "&Soubor", then "&Otevrit", by their access keys.
xdotool key --clearmodifiers alt+s
sleep 0.5
xdotool key o
dialog=""
for _ in $(seq 1 50); do
  for id in $(xdotool search --onlyvisible --name '.+' 2>/dev/null || true); do
    if [ "$id" != "$main_window" ] && [ -n "$(xdotool getwindowname "$id" 2>/dev/null || true)" ]; then
      dialog=$id
    fi
  done
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ -n "$dialog" ] || fail "the file dialog did not open"
xdotool windowfocus --sync "$dialog" || true
sleep 0.5
xdotool type --delay 15 "$replay"
xdotool key Return

# Wait for the grid: the dialog closes and the tiles are painted.
needed=$((tiles * 18 * 18))
count=0
for _ in $(seq 1 50); do
  sleep 0.2
  xwd -root -silent | convert xwd:- "png:$shot"
  count=$(convert "$shot" -fill black +opaque "rgb(68,66,68)" -fill white -opaque "rgb(68,66,68)" \
            -format "%[fx:round(mean*w*h)]" info:)
  [ "$count" -ge "$needed" ] && break
done
kill -0 "$pid" 2>/dev/null || fail "the viewer ended early"
[ "$count" -ge "$needed" ] || fail "the screen shows $count free-territory pixels, the grid needs $needed"
echo "e2e: grid of $tiles tiles on screen ($count pixels), screenshot $shot"
