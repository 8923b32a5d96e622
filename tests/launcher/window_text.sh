#!/bin/sh
# The dialogue in the window, as a person sees it: svgatest on an Xvfb screen waits at its
# first question in text mode; the window shows the 80x25 text screen (light grey text on
# black, 720x400 stretched to 4:3), and a screenshot of it equals the snapshot of the same
# key wait, scaled. The answers then go in and the run ends normally.
# Exit 77 (skipped) without Xvfb, xwd, xdotool, xwininfo, tmux, python3 or SDL2.
svgatest=$1
tests=$2
name=window-text
. "$(dirname "$0")/view_common.sh"
need_tools Xvfb xwd xdotool xwininfo tmux python3
need_sdl
say_more() { cat "$work/stderr" 2>/dev/null; }
start_xvfb 1024x768

mkdir -p "$work/shots"
tmux_cmd new-session -d -s text -x 100 -y 30 \
  "ASAN_OPTIONS=detect_leaks=0 '$svgatest' --display window --clock virtual --snapshots '$work/shots' 2>'$work/stderr'; echo \$? > '$work/status'; sleep 120" \
  || fail "tmux did not start"
# The terminal shows the dialogue as well; it is waiting once the question is there.
wait_for "the mode question did not appear" \
  sh -c "tmux -L '$socket' capture-pane -p -t text | grep -q 'Select mode (257,259,261)'"
wait_for "no snapshot of the question" test -s "$work/shots/0001.png"
wait_for "no window appeared" sh -c "xdotool search --name '^svgatest' > '$work/window'"
window=$(head -n 1 "$work/window")
xwininfo -id "$window" | grep -q "Width: 720" || fail "the text window is not 720 wide"
xwininfo -id "$window" | grep -q "Height: 540" || fail "the text window is not 540 high (4:3)"
xdotool getwindowname "$window" | grep -q "text mode" ||
  fail "the title does not say text mode: $(xdotool getwindowname "$window")"

# Light grey text (the dialogue) on black; a window that stayed black has no grey at all.
wait_for "the window shows no text" sh -c \
  "xwd -id '$window' -silent > '$work/window.xwd' && python3 '$tests/xwd_colours.py' '$work/window.xwd' 3000 170,170,170 0,0,0 >/dev/null"
python3 "$tests/window_matches_png.py" --scaled "$work/window.xwd" "$work/shots/0001.png" ||
  fail "the window does not show the snapshot of the same key wait"

# Answers and q to the end; the run ends with status 0.
for answer in 257 0 0 0; do tmux_cmd send-keys -t text "$answer" Enter; done
presses=0
until [ -s "$work/status" ]; do
  presses=$((presses + 1))
  [ $presses -gt 600 ] && fail "svgatest did not end"
  tmux_cmd send-keys -t text q
  sleep 0.05
done
[ "$(cat "$work/status")" = 0 ] || fail "svgatest ended with status $(cat "$work/status")"
echo "window text: the dialogue in the window, equal to its snapshot"
