#!/bin/sh
# The window as people use it, on a 1280x1024 Xvfb desktop: a mode change to 1024x768
# keeps the window on the desktop, the window shows exactly the frame (a screenshot equals
# the PNG that F12 writes), Alt+Enter toggles full screen, and --scale 2 at 1024x768 is
# scaled down to fit the desktop. Keys go to the window through the X test extension.
# Exit 77 (skipped) without Xvfb, xwd, xdotool, xwininfo, tmux, python3 or SDL2.
svgatest=$1
tests=$2
name=window-keys
. "$(dirname "$0")/view_common.sh"
need_tools Xvfb xwd xdotool xwininfo tmux python3
need_sdl
say_more() { cat "$work/stderr" 2>/dev/null; }
start_xvfb 1280x1024

# The window's geometry: sets x y width height.
geometry() {
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(echo "$info" | sed -n 's/.*Width: *//p')
  height=$(echo "$info" | sed -n 's/.*Height: *//p')
}
window_is() { geometry && [ "$width" = "$1" ] && [ "$height" = "$2" ]; }
on_desktop() {
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 1024 ] ||
    fail "$1: the window at ${x},${y} ${width}x${height} runs off the 1280x1024 desktop"
}
# start RUN OPTIONS...: svgatest in a tmux pane, its dialogue answered for 1024x768.
start() {
  run=$1
  shift
  tmux_cmd new-session -d -s "$run" -x 100 -y 30 \
    "ASAN_OPTIONS=detect_leaks=0 '$svgatest' --display window --clock virtual $* 2>'$work/stderr'; echo \$? > '$work/status-$run'; sleep 120" \
    || fail "tmux did not start"
  wait_for "the mode question did not appear" \
    sh -c "tmux -L '$socket' capture-pane -p -t '$run' | grep -q 'Select mode (257,259,261)'"
  for answer in 261 0 0 0; do tmux_cmd send-keys -t "$run" "$answer" Enter; done
  tmux_cmd send-keys -t "$run" x
  wait_for "no window appeared" sh -c "xdotool search --name '^svgatest' > '$work/window'"
  window=$(head -n 1 "$work/window")
}
finish() {
  presses=0
  until [ -s "$work/status-$1" ]; do
    presses=$((presses + 1))
    [ $presses -gt 600 ] && fail "svgatest did not end"
    tmux_cmd send-keys -t "$1" q
    sleep 0.05
  done
  [ "$(cat "$work/status-$1")" = 0 ] || fail "svgatest ended with status $(cat "$work/status-$1")"
}

mkdir -p "$work/frames"
start plain --snapshots "'$work/frames'"
wait_for "the window did not grow to 1024x768" window_is 1024 768
on_desktop "after the mode change"

# F12 writes the frame; the window shows exactly that frame.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" F12
wait_for "F12 wrote no screen" test -s "$work/frames/screen-0001.png"
grep -q "wrote the screen to .*screen-0001.png" "$work/stderr" || fail "F12 did not say where it wrote"
xwd -id "$window" -silent > "$work/window.xwd" || fail "no screenshot of the window"
python3 "$tests/window_matches_png.py" "$work/window.xwd" "$work/frames/screen-0001.png" ||
  fail "the window does not show the frame F12 wrote"

# Alt+Enter: the whole desktop, and back.
xdotool key --window "$window" alt+Return
wait_for "Alt+Enter did not go full screen (now ${x},${y} ${width}x${height})" window_is 1280 1024
xdotool key --window "$window" alt+Return
wait_for "Alt+Enter did not come back from full screen" window_is 1024 768
finish plain

# --scale 2 would make 2048x1536: scaled down to the largest size that fits.
start scaled --scale 2
wait_for "the scaled window did not settle at 1280x960" window_is 1280 960
on_desktop "with --scale 2"
finish scaled
echo "window keys: on the desktop, F12 frame equals the window, full screen, scale within the desktop"
