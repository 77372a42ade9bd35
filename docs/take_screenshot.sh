#!/usr/bin/env bash
# Redraws docs/screenshot.png: the viewer in a real X window (Xvfb, no window manager),
# driven with xdotool as a person would: open examples/complete-game.txt through
# "&Soubor" / "&Otevrit", choose "Jako les", step to event 20, pick the first player and
# inspect field D3. Needs xvfb-run, xdotool, xwd and ImageMagick's convert.
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24 -noreset" docs/take_screenshot.sh VIEWER [OUT.png]
set -euo pipefail

viewer=$1
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs/screenshot.png}
replay=$root/examples/complete-game.txt
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"

"$viewer" >"$work/viewer.log" 2>&1 &
pid=$!

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Quillmoor - Replay v1.1$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the viewer's window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5

# Open the replay through the menu and the file dialog.
xdotool key --clearmodifiers alt+s
sleep 0.5
xdotool key o
sleep 1.5
xdotool type --delay 15 "$replay"
xdotool key Return
sleep 1.5

# The client area is 6000 twips (400 pixels) high; the menu bar is the rest. Positions
# below are pixels of the client area, taken from the window's design in twips / 15.
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 400))
click() { xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1; sleep 0.15; }

click 174 160        # "Jako les"
for _ in $(seq 1 19); do
  click 296 44       # "---->"
done
click 130 194        # the player list's edit field
xdotool key Down     # the first player
sleep 0.3
click 164 310        # the field name box
xdotool type --delay 50 D3
xdotool mousemove --window "$window" 600 $((390 + menu))
sleep 0.8

xwd -id "$window" -silent | convert xwd:- "png:$out"
echo "screenshot: $out"
