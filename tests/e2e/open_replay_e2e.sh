#!/usr/bin/env bash
# End-to-end: a whole session of the viewer in a real X window (Xvfb, no window manager),
# played as a person plays it with xdotool, four times, in the desktops users run it on:
#   bus    inside a session bus of its own (dbus-run-session), as on most desktops;
#   gnome  the same as GNOME (XDG_CURRENT_DESKTOP=GNOME), where Qt loads the GTK platform
#          theme when it is installed and would show GTK's own file dialog;
#   nobus  with no session bus at all (an ssh -X login, a bare window manager), where
#          dbus-launch, when installed, would start a bus for whoever asks;
#   wayland  as a Wayland client (QT_QPA_PLATFORM=wayland, Qt's Wayland plugin) of weston,
#          inside a session bus of its own. Weston runs with its X11 backend as a window
#          of the display: its headless backend has no seat, and Qt 6.4's Wayland plugin
#          crashes there when the dialog's edit field draws its cursor. A Wayland window
#          is no X window, so xdotool cannot find it: the window and the dialog are found
#          on the screen (the window's grey, the dialog's white file list), and the keys
#          and clicks go to weston's window, which hands them on to the focused client.
#          Qt's own window decoration is left out (QT_WAYLAND_DISABLE_WINDOWDECORATION)
#          so that the window's grey is its client area and menu bar alone.
# Each session has a home, configuration, cache and runtime folder of its own that start
# empty, and plays:
#  1. open "&Soubor" / "&Otevrit" by the keyboard; the file dialog is Qt's own, titled in
#     Czech; type the example replay's path into it, press Enter; the grid shows, every
#     tile with the free-territory picture (inside 18 x 18 pixels of RGB 68, 66, 68);
#  2. open the long fair replay (32,767 events, no forged attack, so no message box) the
#     same way, go to its last event, pick a player from the list, switch the view mode
#     and the control mode; the event counter and the nectar value are drawn whole inside
#     their labels (no dark pixel on the label's outermost columns);
#  3. end through "&Konec": the viewer exits with 0.
# Then the session's four folders are still empty, no process of the session outlives the
# viewer and, where strace is there, the viewer opened no file for writing, created,
# renamed or removed none outside /dev and /proc, and never opened the toolkit's settings:
# it reads its replays and writes nothing.
#
# Every wait is for a condition (a window, a picture on the screen, a process ending),
# with a deadline far beyond what a loaded machine needs; no step waits a fixed time.
#
# Usage: open_replay_e2e.sh VIEWER REPLAY GENERATOR OUTDIR [SESSION...]   (inside a
# display, e.g. under xvfb-run; the sessions default to all four, wayland when weston is
# installed). The screenshots stay
# in OUTDIR; everything else lives in a temporary folder under TMPDIR that is removed on
# every way out.
set -euo pipefail

viewer=$1
replay=$2
generator=$3
outdir=$4
shift 4
sessions=("$@")
if [ ${#sessions[@]} -eq 0 ]; then
  sessions=(bus gnome nobus)
  if command -v weston >/dev/null 2>&1; then sessions+=(wayland); fi
fi
mkdir -p "$outdir"
rm -f "$outdir"/e2e_*.png

work=$(mktemp -d)
session=""
session_dir=""
pid=""
compositor=""   # weston's process while a Wayland session runs

# The processes of the running session: every one carries the session's marker in its
# environment, handed down from the session's first process to whatever it starts.
session_processes() {
  [ -n "$session_dir" ] || return 0
  grep -l -s -z -x -F "QM_E2E_SESSION=$session_dir" /proc/[0-9]*/environ 2>/dev/null \
    | sed -e 's|^/proc/||' -e 's|/environ$||' || true
}

end_session_processes() {
  local p
  for p in $(session_processes); do
    kill "$p" 2>/dev/null || true
  done
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  fi
}

end_compositor() {
  if [ -n "$compositor" ]; then
    kill "$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
    compositor=""
  fi
}

cleanup() {
  end_session_processes
  end_compositor
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e [$session]: $*" >&2
  if [ -n "$session_dir" ] && [ -s "$session_dir/viewer.log" ]; then
    echo "e2e [$session]: the viewer's output, last lines:" >&2
    tail -n 30 "$session_dir/viewer.log" >&2
  fi
  xwd -root -silent | convert xwd:- "png:$outdir/e2e_${session}_failure.png" || true
  [ ! -f "$work/others.png" ] || cp "$work/others.png" "$outdir/e2e_${session}_others.png"
  exit 1
}

# Waits until the command succeeds, trying every 0.1 s for at most SECONDS seconds (by
# the clock: a check that takes a screenshot costs more than the pause between tries);
# fails when the viewer ($pid, while it is set) has ended on the way, returns 1 when the
# time ran out.
wait_for() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  while ! "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "the viewer ended early (waiting for $*)"
    sleep 0.1
  done
}

# The same, failing with the message when the time runs out.
wait_until() {
  local seconds=$1 message=$2
  shift 2
  wait_for "$seconds" "$@" || fail "$message"
}

long="$work/generated-32767.txt"
"$generator" "$long" 32767 || fail "the generator could not write $long"

# The field count from the header line: columns in field 3, rows in field 4.
tiles=$(awk -F';' 'NR == 1 { print $4 * $5; exit }' "$replay")

# LeakSanitizer cannot stop the process to look for leaks while strace traces it, and then
# aborts at exit. The sanitizer build with leak detection therefore runs the viewer on its
# own, so that its exit checks for leaks; the normal build's run checks the system calls.
use_strace=false
if [[ "${ASAN_OPTIONS:-}" == *detect_leaks=1* ]]; then
  echo "e2e: leak detection on, the system calls are checked in the normal build"
elif command -v strace >/dev/null 2>&1; then
  use_strace=true
else
  echo "e2e: strace not found, the system calls are not checked"
fi

# The program's visible dialogs, titled or not: the file dialog, a box. A window says it
# is one in _NET_WM_WINDOW_TYPE; the menu's popup, shown for a moment, is of another type.
wayland=false
other_windows() {
  local id
  if $wayland; then
    wayland_other_window
    return 0
  fi
  for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null || true); do
    [ "$id" != "$main_window" ] && xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' \
      && echo "$id"
  done
  return 0
}
window_class() { xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p'; }
no_other_window() { [ -z "$(other_windows)" ]; }

# On Wayland the program's windows are seen on the screen only. Weston's background is
# black and draws nothing else; the main window's client area and menu bar are Qt's
# window grey (239, 239, 239), and its box is the box of that grey, found once, before any
# dialog opens (eroded by 2 pixels, so that the grey edges of the pointer do not count).
grey="gray(239)"
# The box counts once two looks in a row find it alike: a window may still grow its menu
# bar or move while it is first shown.
last_box=""
wayland_window_box() {
  local box
  shot "$work/locate.png"
  box=$(convert "$work/locate.png" -fill black +opaque "$grey" -morphology Erode Square:2 -trim \
          -format "%w %h %X %Y" info: 2>/dev/null) || return 1
  [ "$box" = "$last_box" ] || { last_box=$box; return 1; }
  set -- $box
  [ "$1" -gt 100 ] && [ "$2" -gt 100 ] || return 1
  WIDTH=$(($1 + 4)) HEIGHT=$(($2 + 4)) X=$((${3#+} - 2)) Y=$((${4#+} - 2))
}
# Another window of the program is on the screen: Qt's file dialog with its white list
# (far more white than the main window's clock face and fields), or window grey outside
# the main window's box (a message box). Without -alpha off ImageMagick 7 (Debian 13)
# counts the opacity that -draw adds into the mean.
wayland_other_window() {
  local white outside
  shot "$work/others.png"
  white=$(count_colour "$work/others.png" "white")
  outside=$(convert "$work/others.png" -fill black -draw "rectangle $win_x,$win_y $((win_x + WIN_W - 1)),$((win_y + WIN_H - 1))" \
              -fill black +opaque "$grey" -fill white -opaque "$grey" -alpha off -format "%[fx:round(mean*w*h)]" info:)
  if [ "$white" -gt 40000 ] || [ "$outside" -gt 2000 ]; then echo wayland-dialog; fi
}

main_window=""
find_main_window() {
  if $wayland; then
    wayland_window_box || return 1
    # A Wayland client, not an X client in weston's place: no X window carries the caption.
    if xdotool search --name '^Quillmoor - Replay v1\.1$' >/dev/null 2>&1; then
      fail "the viewer opened an X window, not a Wayland one"
    fi
    main_window=wayland
    return 0
  fi
  main_window=$(xdotool search --onlyvisible --name '^Quillmoor - Replay v1\.1$' 2>/dev/null | head -n 1 || true)
  [ -n "$main_window" ]
}

dialog=""
find_dialog() {
  dialog=$(other_windows | head -n 1)
  [ -n "$dialog" ]
}

shot() { xwd -root -silent | convert xwd:- "png:$1"; }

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
# that fits keeps its glyphs' side bearings inside). SHOT X Y W H.
drawn_whole() {
  local inside left right
  inside=$(dark_pixels "$1" "$2" "$3" "$4" "$5")
  left=$(dark_pixels "$1" "$2" "$3" 1 "$5")
  right=$(dark_pixels "$1" $(($2 + $4 - 1)) "$3" 1 "$5")
  [ "$inside" -gt 0 ] && [ "$left" -eq 0 ] && [ "$right" -eq 0 ]
}

# Pixels of the client area (the window's design in twips / 15) under the menu bar.
click() {
  if $wayland; then
    xdotool mousemove $((win_x + $1)) $((win_y + menu + $2)) click 1
  else
    xdotool mousemove --window "$main_window" "$1" $(($2 + menu)) click 1
  fi
}
# The keyboard to the program's active window: on X the window itself. On Wayland the X
# server gives it to weston's window under the pointer, and weston to the window it
# activated: a new dialog on its opening; the main window, which newer weston (14) does
# not activate again when a dialog closes, by a click on its bottom-left corner (the
# window's background: no tile, no control).
focus() {
  if $wayland; then
    if [ "$1" = "$main_window" ]; then
      xdotool mousemove $((win_x + 3)) $((win_y + WIN_H - 3)) click 1
    fi
  else
    xdotool windowfocus --sync "$1"
  fi
}

# Opens a replay through "&Soubor" / "&Otevrit" and the real file dialog, by the keys. Qt
# hands the keys that follow Alt+S to the menu it opened, in order, so no key waits.
open_replay() {
  local path=$1 title
  # On Wayland the click that gives the main window the keyboard can be lost on a loaded
  # machine (the window busy drawing the replay just opened), and the keys with it: they
  # are sent again, after a new click, while no dialog has come up.
  local try
  for try in 1 2 3 4; do
    focus "$main_window"
    xdotool key --clearmodifiers alt+s o
    wait_for 15 find_dialog && break
    [ "$try" -lt 4 ] || fail "the file dialog did not open"
    echo "e2e [$session]: no file dialog after Alt+S, O: the keys again"
  done
  if $wayland; then
    echo "e2e [$session]: the file dialog is on the screen (its title and class are no X properties here)"
  else
  # Qt's own dialog, a window of the toolkit like the main window (GTK's names its class
  # with a capital, "Quillmoor-replay"); no title of the program's own, so Qt's, in Czech.
  title=$(xdotool getwindowname "$dialog")
  [ "$(window_class "$dialog")" = "$(window_class "$main_window")" ] \
    || fail "the file dialog is not Qt's own: class $(window_class "$dialog"), title \"$title\""
  [ "$title" = "Otevřít" ] || fail "the file dialog is titled \"$title\", not Qt's Czech \"Otevřít\""
  fi
  # With no window manager a new window does not get the keyboard by itself. Keys can
  # reach the dialog before Qt has made it the active window (Qt takes the X focus in on
  # a timer of its own), and then the dialog writes the selection of its file list over
  # the name being typed: it stays open on Enter, with an empty name, and opens nothing.
  # So the name is typed again over whatever the field holds (Ctrl+A) until Enter closes
  # the dialog; by then it is active.
  local attempt
  for attempt in 1 2 3 4 5; do
    focus "$dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$path"
    xdotool key Return
    if wait_for 20 no_other_window; then
      [ "$attempt" -eq 1 ] || echo "e2e [$session]: the dialog took the name at attempt $attempt"
      return 0
    fi
    # Still open: the same dialog, or something else has come up.
    $wayland || [ "$(other_windows | head -n 1)" = "$dialog" ] || fail "a window other than the file dialog appeared"
  done
  fail "the file dialog did not close on Enter"
}

grid_shown() {
  shot "$opened_shot"
  [ "$(count_colour "$opened_shot" "rgb(68,66,68)")" -ge $((tiles * 18 * 18)) ]
}

# The final picture: the last event's counter and the chosen player's nectar drawn whole.
# A message box would block the window for good, so one is a failure at once.
end_shown() {
  if $wayland; then
    [ -z "$(other_windows)" ] || fail "another window appeared over the last event"
  else
    [ -z "$(other_windows)" ] || fail "a message box appeared: \"$(xdotool getwindowname "$(other_windows | head -n 1)")\""
  fi
  shot "$end_shot"
  # lblTah at 2760, 600 twips (184, 40 pixels), 65 x 17; lblMnozstviNektaru in frame
  # "Hraci" at 1440 + 120, 720 + 2640 twips (104, 224 pixels), 89 x 17.
  drawn_whole "$end_shot" 184 40 65 17 && drawn_whole "$end_shot" 104 224 89 17
}

# The viewer itself, told from the bus, strace and whatever else the session runs by the
# program file of the process.
viewer_file=$(readlink -f "$viewer")
viewer_gone() {
  local p
  for p in $(session_processes); do
    [ "$(readlink -f "/proc/$p/exe" 2>/dev/null)" != "$viewer_file" ] || return 1
  done
  return 0
}
session_gone() { [ -z "$(session_processes)" ]; }

# Weston on the X display, its output a margin smaller than the screen so that the pointer
# can come in from outside (weston takes the pointer on entering its window). Its socket
# and lock live in a runtime folder of the compositor's own, as a desktop's do outside
# the session's folders here; the viewer finds the socket by its path.
start_compositor() {
  command -v weston >/dev/null 2>&1 || fail "weston not found (package weston)"
  local wl_runtime="$session_dir/wl-runtime" size
  mkdir -p "$wl_runtime"
  chmod 700 "$wl_runtime"
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff000000\npanel-position=none\nlocking=false\nanimation=none\nstartup-animation=none\nclose-animation=none\nfocus-animation=none\n' \
    >"$session_dir/weston.ini"
  size=$(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
  screen_w=${size% *} screen_h=${size#* }
  socket="$wl_runtime/wayland-e2e"
  env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$wl_runtime" weston --backend=x11-backend.so --use-pixman \
    --width=$((screen_w - 24)) --height=$((screen_h - 24)) --socket=wayland-e2e \
    --config="$session_dir/weston.ini" >"$session_dir/weston.log" 2>&1 &
  compositor=$!
  wait_until 60 "weston did not start (log: $(tail -n 5 "$session_dir/weston.log" | tr '\n' ' '))" test -S "$socket"
}

play_session() {
  session=$1
  session_dir="$work/$session"
  opened_shot="$outdir/e2e_${session}_opened.png"
  end_shot="$outdir/e2e_${session}_end.png"
  local started=$SECONDS folder left viewer_pid
  mkdir -p "$session_dir/home" "$session_dir/config" "$session_dir/cache" "$session_dir/runtime"
  chmod 700 "$session_dir/runtime"

  # The session's environment: its own folders; the desktop and the bus as the session
  # has them. Fontconfig keeps its caches under XDG_CACHE_HOME and would write one there
  # if the system's caches were out of date: that folder is checked as well.
  local -a env_vars=(
    "QM_E2E_SESSION=$session_dir" "HOME=$session_dir/home" "XDG_CONFIG_HOME=$session_dir/config"
    "XDG_CACHE_HOME=$session_dir/cache" "XDG_RUNTIME_DIR=$session_dir/runtime" "QT_QPA_PLATFORM=xcb"
  )
  local -a unset_vars=(-u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u QT_QPA_PLATFORMTHEME)
  # A desktop's bus runs before the viewer starts, and its daemon keeps its files in the
  # desktop's runtime folder (dbus-1/services): here a folder of the bus's own, so that the
  # session's runtime folder shows only what the viewer makes.
  local -a bus=()
  case "$session" in
    bus | gnome | wayland)
      mkdir -p "$session_dir/bus-runtime"
      chmod 700 "$session_dir/bus-runtime"
      bus=(env "XDG_RUNTIME_DIR=$session_dir/bus-runtime" dbus-run-session -- env "XDG_RUNTIME_DIR=$session_dir/runtime")
      ;;
    nobus) ;;
    *) fail "no such session: $session" ;;
  esac
  [ "$session" != gnome ] || env_vars+=("XDG_CURRENT_DESKTOP=GNOME" "DESKTOP_SESSION=gnome")
  wayland=false
  if [ "$session" = wayland ]; then
    start_compositor
    wayland=true
    env_vars+=("QT_QPA_PLATFORM=wayland" "WAYLAND_DISPLAY=$socket" "XDG_SESSION_TYPE=wayland"
               "QT_WAYLAND_DISABLE_WINDOWDECORATION=1")
  fi
  if [ ${#bus[@]} -gt 0 ] && ! command -v dbus-run-session >/dev/null 2>&1; then
    fail "dbus-run-session not found (package dbus-daemon)"
  fi

  local trace=""
  local -a traced=("$viewer")
  if $use_strace; then
    trace="$session_dir/trace"
    traced=(strace -f -qq -o "$trace"
      -e trace=open,openat,openat2,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,mkdir,mkdirat,rmdir,truncate,ftruncate,memfd_create
      "$viewer")
  fi
  env "${unset_vars[@]}" "${env_vars[@]}" "${bus[@]}" "${traced[@]}" >"$session_dir/viewer.log" 2>&1 &
  pid=$!

  wait_until 60 "the viewer's window did not appear" find_main_window
  if $wayland; then
    # Weston takes the pointer when it enters its window: from the margin into the window.
    xdotool mousemove 0 $((screen_h - 1))
    xdotool mousemove $((X + 3)) $((Y + HEIGHT - 3))
  else
    xdotool windowfocus --sync "$main_window"
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
  fi
  win_x=$X
  win_y=$Y
  WIN_W=$WIDTH
  WIN_H=$HEIGHT
  # The client area is 6000 twips (400 pixels) high; the menu bar is the rest.
  menu=$((HEIGHT - 400))

  # 1. The example replay: the grid shows with the plain picture.
  open_replay "$replay"
  wait_until 60 "the grid of $tiles tiles with the free-territory picture did not show" grid_shown
  echo "e2e [$session]: grid of $tiles tiles on screen, screenshot $opened_shot"

  # 2. The long replay: its last event, a player chosen, the modes switched. Qt takes the
  # clicks and keys in order, each after the work of the one before.
  open_replay "$long"
  click 174 160                    # "Jako les"
  click 360 44                     # "-->|": event 32767
  click 130 194                    # the player list's edit field
  xdotool key Down Down Down Down Down   # down to the fifth player, "Vosa (les)"
  click 226 16                     # "Slide-show": the slide-show row shows
  click 30 16                      # "Ovladat po tazich": back to the step row
  click 318 160                    # "Videt vse"
  if $wayland; then
    xdotool mousemove $((win_x + WIN_W + 10)) $((win_y + 390 + menu))
  else
    xdotool mousemove --window "$main_window" 600 $((390 + menu))
  fi
  wait_until 60 "the last event's counter and the player's nectar were not drawn whole" end_shown
  echo "e2e [$session]: last event and a player shown whole, screenshot $end_shot"

  # 3. "&Konec" ends the program, and with it every process of the session. From here the
  # viewer is meant to end, so the waits no longer take its end for a failure: its pid is
  # kept aside for the exit status, and a way out before that ends whatever is left of the
  # session by the session's marker.
  focus "$main_window"
  viewer_pid=$pid
  pid=""
  xdotool key --clearmodifiers alt+s k
  # On a loaded machine a compositor may give the window the keyboard only after the keys
  # went by: they go again, after an Escape that closes a menu left open, until it ends.
  local tries=1
  until wait_for 10 viewer_gone; do
    [ "$tries" -lt 6 ] || fail "the viewer did not end on \"&Konec\""
    focus "$main_window"
    xdotool key --clearmodifiers Escape alt+s k
    tries=$((tries + 1))
  done
  # The bus of dbus-run-session ends with the viewer; strace once nothing it traces runs.
  if ! wait_for 30 session_gone; then
    local p left_over=""
    for p in $(session_processes); do
      left_over+=" [$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null || true)]"
    done
    fail "processes outlived the viewer:$left_over"
  fi
  local status=0
  wait "$viewer_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the viewer ended with status $status"

  # Nothing written: the session's folders are as empty as they started.
  for folder in home config cache runtime; do
    left=$(find "$session_dir/$folder" -mindepth 1 | head -n 5)
    [ -z "$left" ] || fail "the viewer left files in its $folder folder: $left"
  done

  if [ -n "$trace" ]; then
    # A call that another thread's call interrupts is traced on two lines, "PID call(args
    # <unfinished ...>" and later "PID <... call resumed>rest) = result": each is put
    # back on one line, so that every check below sees a call with its result.
    awk '/ <unfinished \.\.\.>$/ { pid = $1; line = $0; sub(/ <unfinished \.\.\.>$/, "", line)
                                    pending[pid] = line; next }
         /^[0-9]+ +<\.\.\. [a-z0-9_]+ resumed>/ { pid = $1
                                    if (pid in pending) { rest = $0; sub(/^[0-9]+ +<\.\.\. [a-z0-9_]+ resumed>/, "", rest)
                                                          print pending[pid] rest; delete pending[pid]; next } }
         { print }
         END { for (pid in pending) print pending[pid] }' "$trace" >"$trace.whole"
    mv "$trace.whole" "$trace"
    # Every call that opens a file for writing, creates, renames or removes one, outside
    # the devices and the process tree.
    local writes settings opened
    # A Wayland client hands its pictures to the compositor in shared memory: files with
    # no name (memfd_create), sized with ftruncate. Those sizes are no writes to a file.
    writes=$(awk '/memfd_create\(/ && $NF ~ /^[0-9]+$/ { memfd[$1 " " $NF] = 1; next }
                  /^[0-9]+ +ftruncate\(/ { fd = $2; sub(/^ftruncate\(/, "", fd); sub(/,$/, "", fd)
                                           if (($1 " " fd) in memfd) next }
                  { print }' "$trace" \
               | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|rename|link\(|linkat\(|unlink|mkdir|rmdir|truncate' \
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
    echo "e2e [$session]: no file written (strace: $(wc -l <"$trace") calls checked)"
  fi
  end_compositor
  echo "e2e [$session]: ended with status 0 after $((SECONDS - started)) s; folders still empty, no process left"
  session_dir=""
}

for s in "${sessions[@]}"; do
  play_session "$s"
done
echo "e2e: sessions ${sessions[*]} passed"
