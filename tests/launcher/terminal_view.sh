#!/bin/sh
# svgatest in a terminal, as a person sees it: run it in a 120x40 tmux pane, answer the
# dialogue, check that the picture appears as true-colour half blocks, press q until the
# program ends and check that the console text around the picture is on the screen.
# Exit 77 (skipped) without tmux, or when the default card cannot set the mode.
svgatest=$1
name=terminal-view
. "$(dirname "$0")/view_common.sh"
need_tools tmux
say_more() {
  echo "--- screen:"
  tmux_cmd capture-pane -p -t view 2>/dev/null
}

# The pane keeps going after svgatest, so its status and last screen can be read.
tmux_cmd new-session -d -s view -x 120 -y 40 \
  "COLORTERM=truecolor '$svgatest' --display terminal --clock virtual; echo \$? > '$work/status'; sleep 120" \
  || fail "tmux did not start"

# The dialogue in text mode: answer the four questions, then start graphics.
tries=0
until tmux_cmd capture-pane -p -t view 2>/dev/null | grep -q 'Select mode (257,259,261)'; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "the mode question did not appear"
  sleep 0.2
done
for answer in 257 0 0 0; do
  tmux_cmd send-keys -t view "$answer" Enter
done
tmux_cmd send-keys -t view x

# The first bank of the bank fill test: half blocks with 24-bit colours over the pane. The
# picture reaches the pane as the terminal takes it, so wait until it is all there: 640x480
# scaled to the 120x40 pane is 120 x 40 cells at most, fewer for the aspect ratio.
tries=0
until tmux_cmd capture-pane -p -e -t view > "$work/screen" 2>/dev/null &&
      grep -q '38;2;' "$work/screen" && [ "$(grep -o '▀' "$work/screen" | wc -l)" -ge 3000 ]; do
  tries=$((tries + 1))
  if grep -q 'Failed setting graphics through VESA' "$work/screen" 2>/dev/null; then
    echo "the card's VESA BIOS cannot set mode 257 yet: no picture to look at"
    exit 77
  fi
  [ $tries -gt 100 ] && fail "no whole half-block picture appeared ($(grep -o '▀' "$work/screen" | wc -l) blocks)"
  sleep 0.2
done
grep -q '48;2;' "$work/screen" || fail "the half blocks have no true-colour background"
blocks=$(grep -o '▀' "$work/screen" | wc -l)

# q at every key wait steps through the tests and ends both panning loops.
presses=0
until [ -s "$work/status" ]; do
  presses=$((presses + 1))
  [ $presses -gt 600 ] && fail "svgatest did not end after $presses keys"
  tmux_cmd send-keys -t view q
  sleep 0.05
done
[ "$(cat "$work/status")" = 0 ] || fail "svgatest ended with status $(cat "$work/status")"

# Back on the normal screen: the text printed before and after the picture is there.
tmux_cmd capture-pane -p -S -200 -t view > "$work/text"
grep -q 'SVGA test program :' "$work/text" || fail "the opening text is gone"
grep -q 'Extra mem test result => ' "$work/text" || fail "the findings are missing"
if grep -q '▀' "$work/text"; then fail "the picture is still on the screen"; fi
echo "terminal view: picture of $blocks half blocks, ended after $presses keys"
