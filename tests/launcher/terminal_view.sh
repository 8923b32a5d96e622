#!/bin/sh
# svgatest in a terminal, as a person sees it: run it in a 120x40 tmux pane, check that
# the picture appears as true-colour half blocks, press a key, and check that the program
# ends and that the console text around the picture is on the screen.
# Exit 77 (skipped) without tmux.
svgatest=$1
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }
[ -x "$svgatest" ] || { echo "no svgatest at '$svgatest'"; exit 1; }

work=$(mktemp -d)
socket="svgatest-terminal-view-$$"
tmux_cmd() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_cmd kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
  echo "FAIL: $1"
  echo "--- screen:"
  tmux_cmd capture-pane -p -t view 2>/dev/null
  exit 1
}

# The pane keeps going after svgatest, so its status and last screen can be read.
tmux_cmd new-session -d -s view -x 120 -y 40 \
  "'$svgatest' --display terminal --clock virtual; echo \$? > '$work/status'; sleep 120" \
  || fail "tmux did not start"

# Wait for the picture: the upper half block with 24-bit colours, red bars among them.
tries=0
until tmux_cmd capture-pane -p -e -t view > "$work/screen" 2>/dev/null &&
      grep -q '▀' "$work/screen" && grep -q '38;2;255;0;0m' "$work/screen"; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "no half-block picture in red appeared"
  sleep 0.2
done
grep -q '48;2;' "$work/screen" || fail "the half blocks have no true-colour background"
blocks=$(grep -o '▀' "$work/screen" | wc -l)
# 320x200 scaled to 120 columns: 120 x 38 cells.
[ "$blocks" -ge 4000 ] || fail "only $blocks half blocks on the screen"

tmux_cmd send-keys -t view x
tries=0
until [ -s "$work/status" ]; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "svgatest did not end after a key"
  sleep 0.2
done
[ "$(cat "$work/status")" = 0 ] || fail "svgatest ended with status $(cat "$work/status")"

# Back on the normal screen: the text printed before and after the picture is there.
tmux_cmd capture-pane -p -t view > "$work/text"
grep -q 'SVGA library demonstration' "$work/text" || fail "the opening text is gone"
grep -q "Back in text mode after the key 'x'." "$work/text" || fail "the closing text is missing"
if grep -q '▀' "$work/text"; then fail "the picture is still on the screen"; fi
echo "terminal view: picture of $blocks half blocks, ended after one key"
