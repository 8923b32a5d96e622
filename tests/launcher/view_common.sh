# What the view tests share: sourced by terminal_view.sh, terminal_restore.sh,
# window_view.sh and window_keys.sh after they set `svgatest` and `name`.
#   need_tools TOOL...     exit 77 (skipped) when one is not installed
#   need_sdl               exit 77 when svgatest was built without SDL2
#   tmux_cmd ARGS...       tmux on this test's own server
#   start_xvfb WxH         an Xvfb screen of that size; exports DISPLAY
#   wait_for WHAT CMD...   runs CMD until it succeeds, failing with WHAT after 20 s
#   fail WHAT              the test fails (say_more, when defined, adds to the message)
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
  done
}
need_sdl() {
  if env -u DISPLAY -u WAYLAND_DISPLAY "$svgatest" --display window --keys '' 2>&1 |
      grep -q 'not there at build time'; then
    echo "svgatest was built without SDL2"
    exit 77
  fi
}
[ -x "$svgatest" ] || { echo "no svgatest at '$svgatest'"; exit 1; }

work=$(mktemp -d)
socket="svgatest-$name-$$"
xvfb_pid=
tmux_cmd() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_cmd kill-server >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
  echo "FAIL: $1"
  command -v say_more >/dev/null 2>&1 && say_more
  exit 1
}
wait_for() {
  description=$1
  shift
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "$description"
    sleep 0.2
  done
}
start_xvfb() {
  # Xvfb picks a free display number itself and writes it to the file given with -displayfd.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for "Xvfb did not start: $(cat "$work/xvfb.log" 2>/dev/null)" test -s "$work/display"
  export DISPLAY=":$(tr -dc 0-9 < "$work/display")"
}
