#!/usr/bin/env bash
# End-to-end: a whole session of the viewer in a real X window (Xvfb, no window manager),
# played as a person plays it with xdotool, with a home and a configuration folder of its
# own that start empty:
#  1. open "&Soubor" / "&Otevrit" by the keyboard; the file dialog's title is Qt's own
#     Czech text; type the example replay's path into it, press Enter; the grid shows,
#     every tile with the free-territory picture (inside 18 x 18 pixels of RGB 68, 66, 68);
#  2. open the long generated replay (32,767 events) the same way, go to its last event,
#     pick a player from the list, switch the view mode and the control mode; the event
#     counter and the nectar value are drawn whole inside their labels (no dark pixel on
#     the label's outermost columns);
#  3. end through "&Konec": the viewer exits with 0.
# Then the home, configuration and cache folders are still empty and, where strace is
# there, no file was opened for writing, created, renamed or removed outside /dev and
# /proc: the viewer reads its replay and writes nothing.
#
# Usage: open_replay_e2e.sh VIEWER REPLAY GENERATOR OUTDIR   (inside a display, e.g. under
# xvfb-run). The screenshots stay in OUTDIR; everything else lives in a temporary folder
# under TMPDIR that is removed on every way out.
set -euo pipefail

viewer=$1
replay=$2
generator=$3
outdir=$4
mkdir -p "$outdir"
opened_shot="$outdir/e2e_opened.png"
end_shot="$outdir/e2e_end.png"
rm -f "$opened_shot" "$end_shot" "$outdir/e2e_failure.png"

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    # Under strace the viewer is strace's child: it is ended first, then strace.
    for child in $(pgrep -P "$pid" 2>/dev/null || true); do
      kill "$child" 2>/dev/null || true
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e: $*" >&2
  if [ -s "$work/viewer.log" ]; then
    echo "e2e: the viewer's output, last lines:" >&2
    tail -n 30 "$work/viewer.log" >&2
  fi
  xwd -root -silent | convert xwd:- "png:$outdir/e2e_failure.png" || true
  exit 1
}

# The session's own folders. Home and configuration must stay empty. Fontconfig keeps
# its caches under XDG_CACHE_HOME and would write one there if the system's caches were
# out of date: that folder is the session's too, and is checked as well.
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/runtime" "$work/replays"
chmod 700 "$work/runtime"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb

long="$work/replays/generated-32767.txt"
"$generator" "$long" 32767 || fail "the generator could not write $long"

# The field count from the header line: columns in field 3, rows in field 4.
tiles=$(awk -F';' 'NR == 1 { print $4 * $5; exit }' "$replay")

# LeakSanitizer cannot stop the process to look for leaks while strace traces it, and then
# aborts at exit. The sanitizer build with leak detection therefore runs the viewer on its
# own, so that its exit checks for leaks; the normal build's run checks the system calls.
trace=""
if [[ "${ASAN_OPTIONS:-}" == *detect_leaks=1* ]]; then
  echo "e2e: leak detection on, the system calls are checked in the normal build"
  "$viewer" >"$work/viewer.log" 2>&1 &
elif command -v strace >/dev/null 2>&1; then
  trace="$work/trace"
  strace -f -qq -o "$trace" \
    -e trace=open,openat,openat2,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,mkdir,mkdirat,rmdir,truncate,ftruncate \
    "$viewer" >"$work/viewer.log" 2>&1 &
else
  echo "e2e: strace not found, the system calls are not checked"
  "$viewer" >"$work/viewer.log" 2>&1 &
fi
pid=$!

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

# The client area is 6000 twips (400 pixels) high; the menu bar is the rest. Positions
# below are pixels of the client area, the window's design in twips / 15.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
win_x=$X
win_y=$Y
menu=$((HEIGHT - 400))
click() { xdotool mousemove --window "$main_window" "$1" $(($2 + menu)) click 1; sleep 0.3; }

# Opens a replay through "&Soubor" / "&Otevrit" and the real file dialog, by the keys.
open_replay() {
  local path=$1 dialog="" title=""
  xdotool windowfocus --sync "$main_window" || true
  xdotool key --clearmodifiers alt+s
  sleep 0.5
  xdotool key o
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
  # No title of the program's own: the dialog's is Qt's, in Czech.
  title=$(xdotool getwindowname "$dialog")
  [ "$title" = "Otevřít" ] || fail "the file dialog is titled \"$title\", not the Czech \"Otevřít\""
  xdotool windowfocus --sync "$dialog" || true
  sleep 0.5
  xdotool type --delay 10 "$path"
  xdotool key Return
}

# The ids of the visible windows other than the main window: the file dialog, a box.
other_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '.+' 2>/dev/null || true); do
    [ "$id" != "$main_window" ] && echo "$id"
  done
  return 0
}

# Closes the message boxes as they come, each with Enter, until none has come for a
# second. With no window manager a new box does not get the keyboard by itself: each is
# given the focus first. Prints how many boxes it closed.
dismiss_boxes() {
  local boxes=0 quiet=0 box
  while [ "$quiet" -lt 5 ] && [ "$boxes" -lt 5000 ]; do
    box=$(other_windows | head -n 1)
    if [ -n "$box" ]; then
      quiet=0
      boxes=$((boxes + 1))
      xdotool windowfocus "$box" key Return 2>/dev/null || true
    else
      quiet=$((quiet + 1))
      sleep 0.2
    fi
  done
  [ "$quiet" -ge 5 ] || fail "the message boxes did not stop"
  echo "$boxes"
}

# The number of pixels of the screenshot with this colour.
count_colour() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info:
}

# Dark (text) pixels of the screenshot inside a box of the client area: X Y W H.
dark_pixels() {
  convert "$1" -crop "$4x$5+$((win_x + $2))+$((win_y + menu + $3))" +repage -colorspace Gray \
    -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:
}

# A text drawn whole inside its label: some dark pixels inside, none on the outermost
# column at either side, where a text cut off by the label's edge touches it (a text
# that fits keeps its glyphs' side bearings inside). NAME X Y W H.
drawn_whole() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 inside left right
  inside=$(dark_pixels "$end_shot" "$x" "$y" "$w" "$h")
  left=$(dark_pixels "$end_shot" "$x" "$y" 1 "$h")
  right=$(dark_pixels "$end_shot" $((x + w - 1)) "$y" 1 "$h")
  [ "$inside" -gt 0 ] || fail "$name shows no text"
  [ "$left" -eq 0 ] && [ "$right" -eq 0 ] || fail "$name is cut at its edge ($left and $right dark pixels on its outer columns)"
}

# 1. The example replay: the grid shows with the plain picture.
open_replay "$replay"
needed=$((tiles * 18 * 18))
count=0
for _ in $(seq 1 50); do
  sleep 0.2
  xwd -root -silent | convert xwd:- "png:$opened_shot"
  count=$(count_colour "$opened_shot" "rgb(68,66,68)")
  [ "$count" -ge "$needed" ] && break
done
kill -0 "$pid" 2>/dev/null || fail "the viewer ended early"
[ "$count" -ge "$needed" ] || fail "the screen shows $count free-territory pixels, the grid needs $needed"
echo "e2e: grid of $tiles tiles on screen ($count pixels), screenshot $opened_shot"

# 2. The long replay: its last event, a player chosen, the modes switched.
open_replay "$long"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the viewer ended while opening the long replay"
click 174 160        # "Jako les"
click 360 44         # "-->|": event 32767
# Rebuilding the last event applies every event again, and the generated game holds
# events its players could not have made: each shows the engine's warning box.
rounds=$(dismiss_boxes)
echo "e2e: $rounds boxes of the rebuild closed"
click 130 194        # the player list's edit field
for _ in 1 2 3 4 5; do
  xdotool key Down   # down to the fifth player, "Vosa (les)", with 183685 nectar
  sleep 0.2
done
click 226 16         # "Slide-show": the slide-show row shows
click 30 16          # "Ovladat po tazich": back to the step row
click 318 160        # "Videt vse"
xdotool mousemove --window "$main_window" 600 $((390 + menu))
sleep 1
xwd -root -silent | convert xwd:- "png:$end_shot"
kill -0 "$pid" 2>/dev/null || fail "the viewer ended during the session"
# lblTah at 2760, 600 twips (184, 40 pixels), 65 x 17; lblMnozstviNektaru in frame "Hraci"
# at 1440 + 120, 720 + 2640 twips (104, 224 pixels), 89 x 17.
drawn_whole "the event counter" 184 40 65 17
drawn_whole "the nectar value" 104 224 89 17
echo "e2e: last event and a player shown whole, screenshot $end_shot"

# 3. "&Konec" ends the program.
xdotool windowfocus --sync "$main_window" || true
xdotool key --clearmodifiers alt+s
sleep 0.5
xdotool key k
status=0
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the viewer did not end on \"&Konec\""
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the viewer ended with status $status"

# Nothing written: the session's folders are as empty as they started.
for folder in home config cache; do
  left=$(find "$work/$folder" -mindepth 1 | head -n 5)
  [ -z "$left" ] || fail "the viewer left files in its $folder folder: $left"
done

if [ -n "$trace" ]; then
  # Every call that opens a file for writing, creates, renames or removes one, outside
  # the devices and the process tree.
  writes=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|rename|link\(|linkat\(|unlink|mkdir|rmdir|truncate' "$trace" \
             | grep -v -E '= -1 E' \
             | grep -v -E '"/(dev|proc)(/|")' || true)
  [ -z "$writes" ] || fail "the viewer wrote outside /dev and /proc:
$writes"
  # The file dialog's settings are neither read nor written.
  settings=$(grep -F 'QtProject' "$trace" | grep -v -E '= -1 E' || true)
  [ -z "$settings" ] || fail "the viewer opened the toolkit's settings:
$settings"
  opened=$(grep -c -F "\"$long\"" "$trace" || true)
  [ "$opened" -ge 1 ] || fail "the trace does not show the replay being read"
  echo "e2e: no file written (strace: $(wc -l <"$trace") calls checked)"
fi
echo "e2e: session ended with status 0; home, configuration and cache folders still empty"
