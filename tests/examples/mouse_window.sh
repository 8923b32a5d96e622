#!/bin/sh
# The mouse example in a window with --scale 2 on an Xvfb desktop: the pointer, moved and
# pressed by xdotool in window coordinates, draws a stroke in frame pixels (half the
# window's), and after q the picture holds that stroke and nothing else.
# Exit 77 (skipped) without Xvfb, xwd, xdotool, xwininfo, tmux, python3 or SDL2.
svgatest=$1
name=mouse-window
. "$(dirname "$0")/../launcher/view_common.sh"
need_tools Xvfb xwd xdotool xwininfo tmux python3
need_sdl
say_more() { cat "$work/stderr" 2>/dev/null; }
start_xvfb 1600x1200

# The example reads keys from its terminal too, so it runs in a tmux pane.
mkdir -p "$work/shots"
tmux_cmd new-session -d -s view -x 100 -y 30 \
  "ASAN_OPTIONS=detect_leaks=0 '$svgatest' --display window --scale 2 --clock virtual --snapshots '$work/shots' 2>'$work/stderr'; echo \$? > '$work/status'; sleep 120" \
  || fail "tmux did not start"
wait_for "no window appeared" sh -c "xdotool search --name '^mouse' > '$work/window'"
window=$(head -n 1 "$work/window")
window_is() {
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  echo "$info" | grep -q "Width: 1280" && echo "$info" | grep -q "Height: 960"
}
wait_for "the window did not become 1280x960 (640x480 at scale 2)" window_is
# The picture may come before the cursor does (a press before the driver's reset would be
# lost): wait for the cursor, the one thing not black.
launcher=$(cd "$(dirname "$0")/../launcher" && pwd)
cursor_shown() {
  xwd -id "$window" -silent > "$work/window.xwd" 2>/dev/null &&
    python3 -c "
import sys
sys.path.insert(0, '$launcher')
import xwd_colours
width, height, pixels = xwd_colours.read_image('$work/window.xwd')
sys.exit(0 if sum(1 for pixel in pixels if tuple(pixel) != (0, 0, 0)) >= 20 else 1)"
}
wait_for "the cursor did not appear" cursor_shown

# A stroke from frame pixel (100, 100) to (300, 200): window (200, 200) to (600, 400).
xdotool mousemove --window "$window" 200 200
sleep 0.3
xdotool mousedown 1
sleep 0.3
for x in 300 400 500 600; do
  xdotool mousemove --window "$window" "$x" $((200 + (x - 200) / 2))
  sleep 0.1
done
sleep 0.3
xdotool mouseup 1
sleep 0.3
# Moved without a button: nothing drawn.
xdotool mousemove --window "$window" 900 800
sleep 0.3

tmux_cmd send-keys -t view q
wait_for "q did not end the drawing (no snapshot at the last key wait)" test -s "$work/shots/0001.png"
python3 "$(dirname "$0")/stroke_in_png.py" "$work/shots/0001.png" 100 100 300 200 255,255,85 ||
  fail "the picture does not hold the stroke the pointer drew"
tmux_cmd send-keys -t view q
wait_for "the example did not end" test -s "$work/status"
[ "$(cat "$work/status")" = 0 ] || fail "the example ended with status $(cat "$work/status")"
echo "mouse window: the pointer drew its stroke through the window's scale"
