#!/bin/sh
# The workbench under a real window manager: openbox on a virtual X
# display, the program maximised as it starts. Checks that the tool windows
# stay on the screen and above the main window after a click into it, carry
# no minimise or maximise button, cover no part of the menu bar, come back
# where they were, and follow the main window's resizes while docked.
#   window_manager_test.sh PROGRAM [SCREENSHOT-FOLDER]
set -eu
program=$1
shots=${2:-}

if [ -z "${KELVORA_WM_INSIDE:-}" ]; then
  KELVORA_WM_INSIDE=1 exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$0" "$@"
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Polls a condition for up to ten seconds.
eventually() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && return 1
    sleep 0.1
  done
}

shot() {
  [ -n "$shots" ] && command -v import >/dev/null && import -window root "$shots/$1.png" || true
}

openbox >/dev/null 2>&1 &
wm=$!
pid=
trap 'kill $pid $wm 2>/dev/null || true; wait 2>/dev/null || true' EXIT
has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually has_wm || { echo "openbox did not start" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
"$program" &
pid=$!

# The client window of a title, as the window manager lists it.
window() {
  wmctrl -l | awk -v t="$1" '{
    s = ""
    for (i = 4; i <= NF; ++i) s = s (i > 4 ? " " : "") $i
    if (s == t) print $1
  }' | head -n 1
}
# x y width height of a window, as the window manager lists it.
geometry() { wmctrl -lG | awk -v id="$1" '$1 == id { print $3, $4, $5, $6 }'; }
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
all_there() {
  [ -n "$(window Kelvora)" ] && [ -n "$(window Toolbox)" ] && [ -n "$(window 'Graph Properties')" ]
}
eventually all_there || { echo "the windows did not appear" >&2; wmctrl -l >&2; exit 1; }
main=$(window Kelvora)
tools="Toolbox|Graph Properties|Sequence Generator|Permutation Map"
tool_ids() {
  old_ifs=$IFS
  IFS='|'
  for title in $tools; do window "$title"; done
  IFS=$old_ifs
}
sleep 1

# A click into the matrix view, then into the middle of the main window.
set -- $(geometry "$main")
main_x=$1 main_y=$2 main_w=$3 main_h=$4
xdotool mousemove $((main_x + 60)) $((main_y + 60)) click 1
xdotool mousemove $((main_x + main_w / 3)) $((main_y + main_h / 2)) click 1
sleep 1
shot after-click

above_main() {
  order=$(stacking)
  seen_main=0
  ok=0
  for entry in $order; do
    [ "$((entry))" -eq "$((main))" ] && seen_main=1
    [ "$((entry))" -eq "$(($1))" ] && { [ $seen_main -eq 1 ] && ok=1; break; }
  done
  [ $ok -eq 1 ]
}
for id in $(tool_ids); do
  name=$(xprop -id "$id" WM_NAME | sed 's/.*= //')
  eventually above_main "$id" ||
    fail "$name is below the main window after a click into it ($(stacking))"
  set -- $(geometry "$id")
  # On the screen, and below the menu bar (about 20 pixels under the top of
  # the main window's client area).
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 1600 ] && [ $(($2 + $4)) -le 1000 ] ||
    fail "$name lies off the screen at $*"
  [ "$2" -ge $((main_y + 20)) ] || fail "$name covers the menu bar at $*"
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  case $actions in
    *MINIMIZE* | *MAXIMIZE*) fail "$name can be minimised or maximised: $actions" ;;
  esac
done

# Closed by its close box and shown again by T: where it was.
toolbox=$(window Toolbox)
before=$(geometry "$toolbox")
wmctrl -i -c "$toolbox"
gone() { [ -z "$(window Toolbox)" ]; }
eventually gone || fail "the Toolbox did not close"
xdotool mousemove $((main_x + main_w / 3)) $((main_y + main_h / 2)) click 1
xdotool key t
back() { [ -n "$(window Toolbox)" ]; }
if eventually back; then
  sleep 0.5
  after=$(geometry "$(window Toolbox)")
  [ "$after" = "$before" ] || fail "the Toolbox came back at $after instead of $before"
else
  fail "T did not show the Toolbox again"
fi
shot toolbox-back

# Restored and resized, the docked windows follow into their corners: the
# Toolbox's right edge 20 pixels (300 twips) in from the inner right edge,
# its bottom just above the inner bottom edge less the frame's top.
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
sleep 0.5
wmctrl -i -r "$main" -e 0,100,80,1200,800
in_corner() {
  set -- $(geometry "$main")
  main_x=$1 main_y=$2 main_w=$3 main_h=$4
  set -- $(geometry "$(window Toolbox)")
  right_gap=$((main_x + main_w - ($1 + $3)))
  toolbox="$*"
  # The new size first, then the Toolbox in its corner of it.
  [ "$main_w" -eq 1200 ] && [ "$right_gap" -ge 15 ] && [ "$right_gap" -le 30 ] &&
    [ $(($2 + $4)) -le $((main_y + main_h)) ] && [ $(($2 + $4)) -ge $((main_y + main_h - 80)) ]
}
eventually in_corner ||
  fail "the Toolbox ($toolbox) is not in the lower right corner of the main window" \
    "($main_x $main_y $main_w $main_h)"
shot resized

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$failures" -eq 0 ] && echo "window manager checks passed"
[ "$failures" -eq 0 ]
