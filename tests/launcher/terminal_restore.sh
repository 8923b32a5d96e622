#!/bin/sh
# The terminal after svgatest, however the run ends: with q at every key wait, with Escape
# pressed in the picture, with Ctrl+C in the picture, and a run that fails (its snapshot
# directory taken away). Each time the pane must be back on the normal screen with the
# cursor shown, the mouse reports it had in the picture turned off again, and its line
# settings (echo, canonical input) as they were before.
# Exit 77 (skipped) without tmux.
svgatest=$1
name=terminal-restore
. "$(dirname "$0")/view_common.sh"
need_tools tmux
say_more() { echo "(while testing: $case)"; }

screen_has() { tmux_cmd capture-pane -p -t "$case" 2>/dev/null | grep -q "$1"; }
in_picture() { [ "$(tmux_cmd display -p -t "$case" '#{alternate_on}')" = 1 ] && screen_has '▀'; }

# run CASE [OPTIONS]: svgatest in a pane of its own, the line settings noted before and
# after it, its dialogue answered and the picture reached.
run() {
  case=$1
  shift
  tmux_cmd new-session -d -s "$case" -x 120 -y 40 \
    "trap '' INT; stty -a > '$work/$case.before'; '$svgatest' --display terminal --clock virtual $*; echo \$? > '$work/$case.status'; stty -a > '$work/$case.after'; sleep 120" \
    || fail "tmux did not start"
  wait_for "the mode question did not appear" screen_has 'Select mode (257,259,261)'
  for answer in 257 0 0 0; do tmux_cmd send-keys -t "$case" "$answer" Enter; done
  tmux_cmd send-keys -t "$case" x
  wait_for "no picture appeared" in_picture
  [ "$(tmux_cmd display -p -t "$case" '#{mouse_button_flag}#{mouse_sgr_flag}')" = 11 ] ||
    fail "the picture did not turn the SGR mouse reports on"
}
press_q_until_the_end() {
  presses=0
  until [ -s "$work/$case.status" ]; do
    presses=$((presses + 1))
    [ $presses -gt 600 ] && fail "svgatest did not end"
    tmux_cmd send-keys -t "$case" q
    sleep 0.05
  done
}
expect_restored() {  # expect_restored STATUS
  wait_for "svgatest did not end" test -s "$work/$case.after"
  [ "$(cat "$work/$case.status")" = "$1" ] || fail "status $(cat "$work/$case.status"), expected $1"
  [ "$(tmux_cmd display -p -t "$case" '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  [ "$(tmux_cmd display -p -t "$case" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
  [ "$(tmux_cmd display -p -t "$case" '#{mouse_any_flag}#{mouse_sgr_flag}')" = 00 ] ||
    fail "the terminal still reports the mouse"
  diff "$work/$case.before" "$work/$case.after" >/dev/null ||
    fail "the line settings changed: $(diff "$work/$case.before" "$work/$case.after" | tr '\n' ' ')"
  if tmux_cmd capture-pane -p -t "$case" | grep -q '▀'; then fail "the picture is still there"; fi
}

run q
press_q_until_the_end
expect_restored 0

run escape
tmux_cmd send-keys -t escape Escape
press_q_until_the_end
expect_restored 0

# Ctrl+C ends the run as a signal does: status 130 from the shell.
run ctrl-c
tmux_cmd send-keys -t ctrl-c C-c
expect_restored 130

# A snapshot that cannot be written fails the run (status 1): its directory becomes a file.
mkdir "$work/shots"
run failed --snapshots "'$work/shots'"
rm -rf "$work/shots"
touch "$work/shots"
press_q_until_the_end
expect_restored 1
echo "terminal restore: normal screen, cursor, mouse reports and line settings back after q, Escape, Ctrl+C and a failed run"
