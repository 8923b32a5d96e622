#!/bin/sh
# svgatest in a window, as a person sees it: run it on an Xvfb screen, answer the dialogue
# in the terminal svgatest also reads, take screenshots with xwd until the window shows the
# first bank of the bank fill, press q until the program ends, and check that it did.
# Exit 77 (skipped) without Xvfb, xwd, tmux, python3, or an svgatest built without SDL2,
# or when the default card cannot set the mode.
svgatest=$1
decoder=$2
name=window-view
. "$(dirname "$0")/view_common.sh"
need_tools Xvfb xwd tmux python3
need_sdl
start_xvfb 1024x768
display_number=${DISPLAY#:}

tmux_cmd new-session -d -s view -x 100 -y 30 \
  "DISPLAY=:$display_number ASAN_OPTIONS=detect_leaks=0 '$svgatest' --display window --clock virtual 2>'$work/stderr'; echo \$? > '$work/status'; sleep 120" \
  || fail "tmux did not start"

# The dialogue in the terminal (svgatest reads it as well as the window).
tries=0
until tmux_cmd capture-pane -p -t view 2>/dev/null | grep -q 'Select mode (257,259,261)'; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "the mode question did not appear: $(cat "$work/stderr")"
  sleep 0.2
done
for answer in 257 0 0 0; do
  tmux_cmd send-keys -t view "$answer" Enter
done
tmux_cmd send-keys -t view x

# The first bank of the bank fill test: the first granule in colour 1 of the standard
# colormap (0,0,170), at least ten rows of the 640 pixel wide picture.
tries=0
until xwd -root -silent -display ":$display_number" > "$work/screen.xwd" 2>/dev/null &&
      python3 "$decoder" "$work/screen.xwd" 6000 0,0,170 > "$work/counts"; do
  tries=$((tries + 1))
  if tmux_cmd capture-pane -p -t view | grep -q 'Failed setting graphics through VESA'; then
    echo "the card's VESA BIOS cannot set mode 257 yet: no picture to look at"
    exit 77
  fi
  if [ $tries -gt 100 ]; then
    cat "$work/counts" "$work/stderr" 2>/dev/null
    fail "the window did not show the first bank of the bank fill"
  fi
  sleep 0.2
done

# q at every key wait steps through the tests and ends both panning loops.
presses=0
until [ -s "$work/status" ]; do
  presses=$((presses + 1))
  [ $presses -gt 600 ] && fail "svgatest did not end after $presses keys"
  tmux_cmd send-keys -t view q
  sleep 0.05
done
[ "$(cat "$work/status")" = 0 ] || fail "svgatest ended with status $(cat "$work/status"): $(cat "$work/stderr")"
xwd -root -silent -display ":$display_number" > "$work/after.xwd" 2>/dev/null
if python3 "$decoder" "$work/after.xwd" 1 0,0,170 >/dev/null; then fail "the window is still there"; fi
echo "window view: the bank fill shown, closed after $presses keys"
