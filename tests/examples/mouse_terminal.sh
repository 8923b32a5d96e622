#!/bin/sh
# The mouse example in a 120x40 tmux pane: the picture turns the terminal's SGR mouse
# reports on, reports sent into the pane draw a stroke in frame pixels (the picture is
# scaled to 106x80 half blocks), and after q the picture holds that stroke and nothing
# else, and the terminal no longer reports the mouse.
# Exit 77 (skipped) without tmux or python3.
svgatest=$1
name=mouse-terminal
. "$(dirname "$0")/../launcher/view_common.sh"
need_tools tmux python3
say_more() { tmux_cmd capture-pane -p -t view 2>/dev/null | tail -n 5; }

mkdir -p "$work/shots"
tmux_cmd new-session -d -s view -x 120 -y 40 \
  "COLORTERM=truecolor '$svgatest' --display terminal --clock virtual --snapshots '$work/shots'; echo \$? > '$work/status'; sleep 120" \
  || fail "tmux did not start"
reporting() {
  [ "$(tmux_cmd display -p -t view '#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}')" = 111 ]
}
wait_for "the picture did not turn the SGR mouse reports on" reporting
# The picture may come before the cursor does (a report before the driver's reset would
# be lost): wait for the cursor, the one thing not black.
cursor_shown() {
  tmux_cmd capture-pane -p -e -t view | grep -o '[34]8;2;[0-9]*;[0-9]*;[0-9]*' |
    grep -qv ';2;0;0;0$'
}
wait_for "the cursor did not appear" cursor_shown

# What the terminal sends for a mouse event: ESC [ < button ; column ; row, M or m.
report() { tmux_cmd send-keys -t view -l "$(printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4")"; }
# Cell (c, r) shows frame pixel ((2c - 1) * 640 / 212, (2r - 1) * 6): a stroke from cell
# (20, 10) to (60, 30) is one from (117, 114) to (359, 354).
report 0 20 10 M
sleep 0.3
for column in 30 40 50 60; do
  report 32 "$column" $((10 + (column - 20) / 2)) M
  sleep 0.1
done
report 0 60 30 m
sleep 0.3
report 35 100 5 M  # a motion without a button: nothing drawn
sleep 0.3

tmux_cmd send-keys -t view q
wait_for "q did not end the drawing (no snapshot at the last key wait)" test -s "$work/shots/0001.png"
python3 "$(dirname "$0")/stroke_in_png.py" "$work/shots/0001.png" 117 114 359 354 255,255,85 ||
  fail "the picture does not hold the stroke the reports drew"
tmux_cmd send-keys -t view q
wait_for "the example did not end" test -s "$work/status"
[ "$(cat "$work/status")" = 0 ] || fail "the example ended with status $(cat "$work/status")"
[ "$(tmux_cmd display -p -t view '#{mouse_any_flag}#{mouse_sgr_flag}')" = 00 ] ||
  fail "the terminal still reports the mouse"
echo "mouse terminal: the SGR reports drew their stroke through the picture's scale"
