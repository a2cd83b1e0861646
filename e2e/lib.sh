# Shared steps of the end-to-end journeys. Each journey is a bash script run as
#   test_NAME.sh TESSALY_BINARY WM_CLOSE_BINARY REFUSE_X_MODULE SHOT_LINES_BINARY SLOW_FRAME_MODULE
# that sources this file, starts its own Xvfb display and works in its own scratch directory.
#
# A journey waits for what it is about to check, never for a time: the game draws and saves at its own pace
# (the store writes files from a thread of its own), and on a loaded machine or the sanitizer build a frame
# can take far longer than on a quiet one. The e2e_wait_* steps below poll a screenshot, a file or a process
# until it shows the state looked for, for at most E2E_WAIT_SECONDS, and log what they waited for. A
# journey that fails keeps its screenshots, the game's stderr and that log under the build directory
# (e2e-failures/NAME beside the game's binary) and prints where.
set -euo pipefail

E2E_BIN=$(realpath "$1")
E2E_WM_CLOSE=$(realpath "$2")
# The module that makes the game's first connections to the X server fail (refuse_x.cpp), for the journeys
# that preload it.
E2E_REFUSE_X=${3:+$(realpath "$3")}
# The reader of text lines, the board and contrast on screenshots (shot_lines.cpp).
E2E_SHOT_LINES=${4:+$(realpath "$4")}
# The module that makes the frame after one click slow (slow_frame.cpp).
E2E_SLOW_FRAME=${5:+$(realpath "$5")}
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PID=""
E2E_WID=""
E2E_STATUS=""
# The longest any one wait lasts. Only a failing journey ever waits that long, so it is generous.
E2E_WAIT_SECONDS=${E2E_WAIT_SECONDS:-30}
E2E_JOURNEY=$(basename "$0" .sh)
# Where a failing journey keeps what it saw; a passing one removes what an earlier failure left there.
E2E_FAILURES=$(dirname "${E2E_BIN}")/e2e-failures/${E2E_JOURNEY}
rm -rf "${E2E_FAILURES}"
# One line per wait: what was waited for, how long it took, and whether it came.
E2E_WAITS=${E2E_DIR}/waits.log
: >"${E2E_WAITS}"
E2E_KEPT=""

# Keeps what the journey saw for reading a failure later: every file of the scratch directory under 4 MiB
# (screenshots, the game's stdout and stderr, the X server's log, the settings and saves), a last screenshot
# of the window, the reason, and the log of waits.
e2e_keep() {
  [[ -n "${E2E_KEPT}" ]] && return 0
  E2E_KEPT=1
  echo "$*" >"${E2E_DIR}/reason"
  if [[ -n "${E2E_WID}" ]]; then
    timeout 5 /usr/bin/import -window "${E2E_WID}" "${E2E_DIR}/at-failure.png" 2>/dev/null || true
  fi
  rm -rf "${E2E_FAILURES}"
  mkdir -p "${E2E_FAILURES}"
  (cd "${E2E_DIR}" && find . -type f -size -4M -print0 2>/dev/null |
    xargs -0 -r cp --parents -t "${E2E_FAILURES}" 2>/dev/null) || true
  {
    echo "kept in ${E2E_FAILURES}: screenshots, game.err, waits.log"
    echo "last waits:"
    tail -n 5 "${E2E_WAITS}" | sed 's/^/  /'
    if [[ -s "${E2E_DIR}/game.err" ]]; then
      echo "the game's stderr ends:"
      tail -n 10 "${E2E_DIR}/game.err" | sed 's/^/  /'
    fi
  } >&2
}

# Ends the journey's processes and removes its scratch directory. $1: the journey's exit status (a cleanup of
# a journey's own passes it on; by default the status the shell is leaving with), kept for when it is not 0.
e2e_cleanup() {
  local status=${1:-$?}
  ((status == 0)) || e2e_keep "the journey ended with status ${status}"
  [[ -n "${E2E_PID}" ]] && kill -9 "${E2E_PID}" 2>/dev/null || true
  [[ -n "${E2E_WM_PID}" ]] && kill "${E2E_WM_PID}" 2>/dev/null || true
  [[ -n "${E2E_XVFB_PID}" ]] && kill "${E2E_XVFB_PID}" 2>/dev/null || true
  if [[ "${E2E_KEEP:-0}" == 1 ]]; then echo "kept ${E2E_DIR}" >&2; else rm -rf "${E2E_DIR}"; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  e2e_keep "$*"
  exit 1
}

# --- Waiting ---------------------------------------------------------------------------------------------

# Runs "$2 ..." until it succeeds, for at most E2E_WAIT_SECONDS; $1 says what for, in the log of waits.
# Returns 1 when the time is up, or at once once the command sets E2E_WAIT_GIVE_UP (what it waits for
# cannot come any more); the journey then fails with its own words.
e2e_wait_until() {
  local what=$1
  shift
  local start=${EPOCHREALTIME/./} now
  E2E_WAIT_GIVE_UP=""
  while :; do
    if "$@"; then
      now=${EPOCHREALTIME/./}
      printf 'ok after %d ms: %s\n' $(((now - start) / 1000)) "${what}" >>"${E2E_WAITS}"
      return 0
    fi
    now=${EPOCHREALTIME/./}
    if [[ -n "${E2E_WAIT_GIVE_UP}" ]]; then
      printf 'NOT SEEN, as it cannot come now: %s\n' "${what}" >>"${E2E_WAITS}"
      return 1
    fi
    if ((now - start > E2E_WAIT_SECONDS * 1000000)); then
      printf 'NOT SEEN in %d s: %s\n' "${E2E_WAIT_SECONDS}" "${what}" >>"${E2E_WAITS}"
      return 1
    fi
    sleep 0.03
  done
}

# Screenshots of the window into $2 until "$3 $2 ..." (a test of the screenshot) holds; $1 says what for.
# The last screenshot stays at $2.
e2e_wait_shot() {
  local what=$1 shot=$2
  shift 2
  e2e_wait_until "${what}" e2e_shot_shows "${shot}" "$@"
}
e2e_shot_shows() {
  local shot=$1 test=$2
  shift 2
  if ! e2e_shot "${shot}" 2>/dev/null; then
    # No window to look at: once the game has ended, nothing will come.
    [[ -n "${E2E_PID}" ]] && ! e2e_running && E2E_WAIT_GIVE_UP=1
    return 1
  fi
  "${test}" "${shot}" "$@"
}

# Tests of a screenshot $1, for e2e_wait_shot: pixel ($2, $3) is (or is not) "R,G,B" $4; the dark pixels in
# the box ($2, $3, width $4, height $5) compare to $7 by the test operator $6 (-gt, -lt, -eq, -ne); the box,
# or the whole screenshot without one, differs from (or equals) the same box of screenshot $2.
e2e_pixel_is() { [[ "$(e2e_pixel "$1" "$2" "$3")" == "$4" ]]; }
e2e_pixel_is_not() { [[ "$(e2e_pixel "$1" "$2" "$3")" != "$4" ]]; }
e2e_dark_is() { [ "$(e2e_dark_pixels "$1" "$2" "$3" "$4" "$5")" "$6" "$7" ]; }
e2e_box_differs() { [[ "$(e2e_box_difference "$@")" != 0 ]]; }
e2e_box_equals() { [[ "$(e2e_box_difference "$@")" == 0 ]]; }
# How many pixels of the box ($3, $4, width $5, height $6) of screenshots $1 and $2 differ (whole ones
# without a box).
e2e_box_difference() {
  if (($# > 2)); then
    /usr/bin/convert "$1" -crop "$5x$6+$3+$4" +repage "$1.box.png"
    /usr/bin/convert "$2" -crop "$5x$6+$3+$4" +repage "$1.ref.png"
    e2e_differing_pixels "$1.box.png" "$1.ref.png"
  else
    e2e_differing_pixels "$1" "$2"
  fi
}

# Waits for the window to show "R,G,B" $4 at ($2, $3), keeping the screenshot as $1.
e2e_wait_pixel() {
  e2e_wait_shot "pixel ($2, $3) is $4" "$1" e2e_pixel_is "$2" "$3" "$4"
}
# Waits for the window to show anything but "R,G,B" $4 at ($2, $3), keeping the screenshot as $1.
e2e_wait_pixel_not() {
  e2e_wait_shot "pixel ($2, $3) is not $4" "$1" e2e_pixel_is_not "$2" "$3" "$4"
}
# Waits until the box ($3, $4, width $5, height $6) of the window has $7 $8 dark pixels ("-gt 50"), keeping
# the screenshot as $1; $2 names the box in the log.
e2e_wait_dark() {
  e2e_wait_shot "$2: dark pixels in ${5}x${6}+${3}+${4} $7 $8" "$1" e2e_dark_is "$3" "$4" "$5" "$6" "$7" "$8"
}
# Waits until the window differs from screenshot $2 (in the box $3, $4, width $5, height $6 only, if given),
# keeping the screenshot as $1.
e2e_wait_changed() {
  e2e_wait_shot "the window differs from $(basename "$2") ${5:+in ${5}x${6}+${3}+${4}}" "$1" e2e_box_differs "$2" "${@:3}"
}
# Waits until the window shows what screenshot $2 shows (in the box $3, $4, width $5, height $6 only, if
# given), keeping the screenshot as $1.
e2e_wait_shows() {
  e2e_wait_shot "the window shows $(basename "$2") ${5:+in ${5}x${6}+${3}+${4}}" "$1" e2e_box_equals "$2" "${@:3}"
}
# Waits until the window shows the same frame in three screenshots in a row (in the box $2, $3, width $4,
# height $5 only, if given): whatever was moving (a fade) has come to rest. Keeps the screenshot as $1.
e2e_wait_still() {
  local shot=$1
  shift
  # The name's last part is not a format's: the format is named.
  e2e_shot "png:${shot}.prev" 2>/dev/null || true
  E2E_STILL_SHOTS=0
  e2e_wait_until "the window at rest ${3:+in ${3}x${4}+${1}+${2}}" e2e_still "${shot}" "$@"
}
e2e_still() {
  local shot=$1
  shift
  e2e_shot "${shot}" 2>/dev/null || return 1
  if e2e_box_equals "${shot}" "${shot}.prev" "$@"; then
    ((++E2E_STILL_SHOTS >= 2)) && return 0
  else
    E2E_STILL_SHOTS=0
    cp "${shot}" "${shot}.prev"
  fi
  return 1
}

# Waits until the game has taken all the input sent before, for a check that something did not happen: the
# pointer, resting at ($7, $8), goes to ($1, $2), where it changes the box ($3, $4, width $5, height $6) (a
# menu row it highlights), and back; each change is waited for, and input is taken in order.
e2e_wait_input_taken() {
  local rest=${E2E_DIR}/input-rest.png
  e2e_wait_still "${rest}" || return 1
  e2e_point "$1" "$2"
  e2e_wait_changed "${E2E_DIR}/input-taken.png" "${rest}" "$3" "$4" "$5" "$6" || return 1
  e2e_point "$7" "$8"
  e2e_wait_shows "${E2E_DIR}/input-taken.png" "${rest}" "$3" "$4" "$5" "$6"
}

# Waits until file $1 has a line that matches the regular expression $2 (bytes as they are: "\r" is part of
# the line), or, for e2e_wait_file_lacks, has none (or is not there).
e2e_wait_file_holds() {
  e2e_wait_until "$(basename "$1") holds /$2/" grep -qa -e "$2" "$1"
}
e2e_wait_file_lacks() {
  e2e_wait_until "$(basename "$1") lacks /$2/" e2e_lacks "$1" "$2"
}
e2e_lacks() { ! grep -qa -e "$2" "$1" 2>/dev/null; }
# Waits until file $1 holds exactly the bytes of file $2.
e2e_wait_file_is() {
  e2e_wait_until "$(basename "$1") is $(basename "$2")" cmp -s "$1" "$2"
}
# Waits until something is at path $1, or, for e2e_wait_gone, nothing is.
e2e_wait_there() { e2e_wait_until "$1 is there" test -e "$1"; }
e2e_wait_gone() { e2e_wait_until "$1 is gone" e2e_not_there "$1"; }
e2e_not_there() { [[ ! -e "$1" && ! -L "$1" ]]; }
# Waits until the window has the size $1 x $2.
e2e_wait_size() {
  e2e_wait_until "the window is $1 x $2" e2e_size_is "$1" "$2"
}
e2e_size_is() { [[ "$(e2e_size 2>/dev/null)" == "$1 $2" ]]; }

# How many pixels of the box ($2, $3, width $4, height $5) of screenshot $1 have the colour "R,G,B" $6.
e2e_colour_pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "rgb($6)" -fill white -opaque "rgb($6)" \
    -precision 16 -format '%[fx:int(w*h*mean+0.5)]' info:
}
# Whether the box ($2, $3, width $4, height $5) of screenshot $1 has more than $7 pixels of colour "R,G,B" $6.
e2e_colour_more() { (($(e2e_colour_pixels "$1" "$2" "$3" "$4" "$5" "$6") > $7)); }

# Starts Xvfb on a free display number and waits until it answers. $1: the screen's size (1280x1024).
e2e_start_display() {
  local screen=${1:-1280x1024}
  local n
  for n in $(seq $((100 + RANDOM % 400)) 600); do
    [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
    Xvfb ":${n}" -screen 0 "${screen}x24" -nolisten tcp -noreset >"${E2E_DIR}/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    export DISPLAY=":${n}"
    if e2e_wait_until "Xvfb answers on ${DISPLAY}" e2e_display_answers; then return 0; fi
    kill "${E2E_XVFB_PID}" 2>/dev/null || true
  done
  fail "no X display could be started"
}
# Whether the display answers; false at once when its server has ended (a display number taken meanwhile).
e2e_display_answers() {
  xdpyinfo >/dev/null 2>&1 && return 0
  kill -0 "${E2E_XVFB_PID}" 2>/dev/null || E2E_WAIT_GIVE_UP=1
  return 1
}

# Windows of games already running, which e2e_launch passes over when it looks for the new one.
E2E_OTHER_WINDOWS=""
# A command the game is started through (faketime and its date, say), and the game's arguments.
E2E_WRAP=()
E2E_ARGS=()

# Starts the game in directory $1 (default: the scratch directory) and waits for its window.
e2e_launch() {
  local dir=${1:-${E2E_DIR}/run}
  mkdir -p "${dir}"
  e2e_opening_clear || fail "window ${E2E_BLOCKING} lies where a new window opens: move it aside first"
  (cd "${dir}" && exec "${E2E_WRAP[@]}" "${E2E_BIN}" "${E2E_ARGS[@]}") >"${E2E_DIR}/game.out" 2>"${E2E_DIR}/game.err" &
  E2E_PID=$!
  E2E_WID=""
  if ! e2e_wait_until "a window titled Tessaly" e2e_new_window; then
    e2e_running || { cat "${E2E_DIR}/game.err" >&2; fail "the game exited before its window appeared"; }
    fail "no window titled Tessaly appeared"
  fi
  # Wait for the first frame: until then the window is black (slow on a sanitizer build). It is kept as
  # first.png.
  e2e_wait_pixel_not "${E2E_DIR}/first.png" 2 2 0,0,0 || fail "the window never showed a frame"
}
# Without a window manager a new window opens in the middle of the screen, and until its first frame it
# shows what lay there. Over the root it is black, which e2e_launch waits to change; over another game's
# window it would pass for a frame at once. So the other windows (E2E_OTHER_WINDOWS) must stand clear of
# where a default window (325 x 500) opens; E2E_BLOCKING names the first that does not.
e2e_opening_clear() {
  local wid x y w h sw sh
  E2E_BLOCKING=""
  [[ -n "${E2E_OTHER_WINDOWS}" ]] || return 0
  read -r sw sh < <(xdotool getdisplaygeometry)
  local x0=$(((sw - 325) / 2)) y0=$(((sh - 500) / 2))
  for wid in ${E2E_OTHER_WINDOWS}; do
    read -r x y w h < <(xdotool getwindowgeometry "${wid}" 2>/dev/null | awk '
      /Position/ { split($2, p, ","); x = p[1]; y = p[2] }
      /Geometry/ { split($2, g, "x"); print x, y, g[1], g[2] }')
    [[ -n "${h}" ]] || continue
    if ((x < x0 + 325 && x + w > x0 && y < y0 + 500 && y + h > y0)); then
      E2E_BLOCKING=${wid}
      return 1
    fi
  done
}
# Whether the game's window is there (setting E2E_WID); gives up once the game has ended.
e2e_new_window() {
  E2E_WID=$(xdotool search --name '^Tessaly$' 2>/dev/null | grep -vxF -e "${E2E_OTHER_WINDOWS:-none}" |
    head -n 1 || true)
  [[ -n "${E2E_WID}" ]] && return 0
  e2e_running || E2E_WAIT_GIVE_UP=1
  return 1
}

# A first start (no config.ini) shows a hint in the band above the menu until the rules have been opened:
# opening and closing them makes its menu the menu of any other start.
e2e_dismiss_hint() {
  e2e_key F1
  e2e_key Escape
}

# Window geometry as "W H".
e2e_size() {
  xdotool getwindowgeometry "${E2E_WID}" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }'
}

# Saves a screenshot of the window to $1.
e2e_shot() {
  /usr/bin/import -window "${E2E_WID}" "$1"
}

# Prints "R,G,B" of pixel ($2, $3) of screenshot $1.
e2e_pixel() {
  /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# --- Input ------------------------------------------------------------------------------------------------
# The X server keeps input in order, and the game takes it in that order, so input needs no pause between
# its steps: a journey waits for the frame (or the file) that shows what the input did. e2e_click, e2e_move
# and e2e_key keep the pause after them that journeys written before the waiting steps counted on; the
# journeys here use e2e_tap, e2e_point and e2e_press, which return at once.
# A game's board and the buttons of the band and of the records and rules pages judge a click where the
# pointer is in the frame that takes it, not where it was pressed: a journey moves the pointer away from such
# a click only once it has seen what the click did (a slow frame would take the move along with the click).

# Moves the pointer to ($1, $2) in the window and clicks button $3 (default 1).
e2e_tap() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2" click "${3:-1}"
}
# Moves the pointer to ($1, $2) in the window.
e2e_point() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2"
}
# Clicks the board of the default window (325 x 500) at ($1, $2) and waits until the game has taken the
# click: its panel differs from before (every placement changes the moves count, in Hotseat the player to
# move). Keeps the screenshot as $3.
e2e_place() {
  local before=${E2E_DIR}/place-before.png
  e2e_shot "${before}"
  e2e_tap "$1" "$2"
  e2e_wait_changed "$3" "${before}" 0 450 325 50
}
# e2e_tap, then a pause (for journeys that take a screenshot after it without waiting for one).
e2e_click() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2"
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.25
}
# e2e_point, then a pause.
e2e_move() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2"
  sleep 0.15
}

# Presses key $1 in the window as a keyboard does: the window takes the input focus, then the key goes down
# and, a moment later, up through the server's own input (XTEST). A press may close the window (Escape on
# the main menu ends the game at once); the release then goes wherever the focus is, as a real one would.
# Sent to the window itself instead, the release would fail with BadWindow whenever the game ended first.
# The key is held for a tenth of a second, as a finger holds it: the length of the press is the input itself.
e2e_press() {
  xdotool windowfocus --sync "${E2E_WID}"
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
# e2e_press, then a pause.
e2e_key() {
  e2e_press "$1"
  sleep 0.25
}

# Moves window $1 to ($2, $3) of the screen and waits until it is there.
e2e_move_window() {
  xdotool windowmove "$1" "$2" "$3"
  e2e_wait_until "window $1 at $2, $3" e2e_window_at "$@" || fail "window $1 did not move to $2, $3"
}
e2e_window_at() { xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Position: $2,$3 "; }

# Closes the window as a window manager would.
e2e_close() {
  "${E2E_WM_CLOSE}" "${E2E_WID}"
}

# Waits for the game (or the process $1, a child of the journey's shell) to end and sets E2E_STATUS to its
# exit status.
e2e_wait_exit() {
  local pid=${1:-${E2E_PID}}
  e2e_wait_until "process ${pid} ends" e2e_ended "${pid}" || fail "process ${pid} did not end"
  set +e
  wait "${pid}" 2>/dev/null
  E2E_STATUS=$?
  set -e
  if [[ "${pid}" == "${E2E_PID}" ]]; then
    E2E_PID=""
    E2E_WID=""
  fi
}
# Whether process $1 has ended (a zombie has: only its status is left to collect).
e2e_ended() { ! kill -0 "$1" 2>/dev/null || [[ "$(ps -o stat= -p "$1" 2>/dev/null)" == Z* ]]; }

# Whether the game is still running.
e2e_running() {
  kill -0 "${E2E_PID}" 2>/dev/null
}

# Counts the dark pixels (text) in the box ($2, $3, width $4, height $5) of screenshot $1.
e2e_dark_pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 50% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# Starts a window manager on the display (openbox), so that windows can be resized, maximised and made
# fullscreen, and waits until it manages the screen.
e2e_start_wm() {
  openbox --sm-disable >"${E2E_DIR}/wm.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_wait_until "the window manager manages the screen" e2e_wm_there || fail "the window manager did not start"
}
e2e_wm_there() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Resizes the window to $1 x $2 as a player dragging its frame would, and waits until the game has drawn it:
# the frame at the new size is at rest below its top quarter (where a game in play has its time bar, which
# runs on), and its bottom-right corner is drawn (black until then).
e2e_resize() {
  xdotool windowsize "${E2E_WID}" "$1" "$2"
  e2e_wait_size "$1" "$2" || fail "the window did not take the size $1 x $2"
  e2e_wait_drawn_at "$1" "$2" || fail "the game did not draw its window at $1 x $2"
}
# Waits until the window's frame of size $1 x $2 is drawn and at rest (screenshot kept as resized.png).
e2e_wait_drawn_at() {
  e2e_wait_until "a frame at rest drawn at $1 x $2" e2e_drawn_at "$1" "$2"
}
e2e_drawn_at() {
  local shot=${E2E_DIR}/resized.png
  e2e_shot "${shot}" 2>/dev/null || return 1
  [[ "$(/usr/bin/identify -format '%w %h' "${shot}")" == "$1 $2" ]] || return 1
  [[ "$(e2e_pixel "${shot}" $(($1 - 2)) $(($2 - 2)))" != 0,0,0 ]] || return 1
  if [[ -e "${shot}.prev" ]] && [[ "$(/usr/bin/identify -format '%w %h' "${shot}.prev")" == "$1 $2" ]] &&
    e2e_box_equals "${shot}" "${shot}.prev" 0 $(($2 / 4)) "$1" $(($2 - $2 / 4)); then
    rm -f "${shot}.prev"
    return 0
  fi
  cp "${shot}" "${shot}.prev"
  return 1
}

# How many pixels of screenshots $1 and $2 differ (both must have one size).
e2e_differing_pixels() {
  /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Cuts the box ($3, $4, width $5, height $6) out of screenshot $1 into $2.
e2e_crop() {
  /usr/bin/convert "$1" -crop "$5x$6+$3+$4" +repage "$2"
}
# The same, into $1 from $2 (the order of e2e_board_and_panel, for e2e_wait_layout).
e2e_cut() { e2e_crop "$2" "$1" "${@:3}"; }

# The resident memory of the game in KiB.
e2e_rss_kib() {
  awk '/^VmRSS:/ { print $2 }' "/proc/${E2E_PID}/status"
}

# A Custom game from the main menu, by the keys (row 2), the pointer then left in the window's top-left
# corner, away from the board.
e2e_start_custom_game() {
  e2e_press Down
  e2e_press Down
  e2e_press Down
  e2e_press Return
  e2e_point 1 1
  e2e_wait_shot "a board of empty cells" "${E2E_DIR}/custom.png" e2e_shows_board || fail "Return on Custom showed no board"
}
# Whether screenshot $1 shows an empty board: many pixels of the empty cells' colour, which no menu has
# (Classic's grey; a journey in another look sets E2E_EMPTY_CELL to its "R,G,B").
e2e_shows_board() {
  local empty="rgb(${E2E_EMPTY_CELL:-191,191,191})"
  (($(/usr/bin/convert "$1" -fill black +opaque "${empty}" -fill white -opaque "${empty}" \
    -precision 16 -format '%[fx:int(w*h*mean+0.5)]' info:) > 2000))
}

# Screenshot $1 of a game's board and score panel, cut from the full one $2 at $3 pixels from the left for
# "Height" $4. With the pointer off the board, the piece's box stands left of and above the board, and the top
# left cell shows whatever the piece dealt has in its box's corner: that cell is painted over.
e2e_board_and_panel() {
  local height=$4
  local mainsize=$((height - height / 4 - 50))
  # The footer grows with the text from 500 on (a tenth of the height), and the board, centred, loses as much.
  local foot=$((height / 10 > 50 ? height / 10 : 50))
  local side=$((height - height / 4 - foot - 20))
  local left=$((10 + (mainsize - 20 - side) / 2))
  local cell=$((side / 5))
  e2e_crop "$2" "$1" "$3" $((height / 4)) "${mainsize}" $((height - height / 4))
  /usr/bin/convert "$1" -fill black -draw "rectangle ${left},10 $((left + cell)),$((10 + cell))" "$1"
}

# Waits until the window's layout, as "$3 OUT FULL ARGS..." cuts it from a screenshot (e2e_board_and_panel,
# e2e_crop), equals screenshot $2; keeps the screenshot as $1 and the cut as $1 with -layout before .png.
# Fails with $4 and how many pixels differ when it never does.
e2e_wait_layout() {
  local shot=$1 ref=$2 cut=$3 why=$4
  shift 4
  e2e_wait_shot "$(basename "${shot}") laid out as $(basename "${ref}")" "${shot}" e2e_layout_is "${ref}" "${cut}" "$@" ||
    e2e_same "${shot%.png}-layout.png" "${ref}" "${why}"
}
e2e_layout_is() {
  local shot=$1 ref=$2 cut=$3
  shift 3
  "${cut}" "${shot%.png}-layout.png" "${shot}" "$@" && e2e_box_equals "${shot%.png}-layout.png" "${ref}"
}

# Fails with $3 unless screenshot $1 equals $2 pixel for pixel.
e2e_same() {
  local differing
  differing=$(e2e_differing_pixels "$1" "$2")
  [[ "${differing}" == 0 ]] || fail "$3: ${differing} pixels differ from a fresh start"
}

# What a fresh start with "Height" $1 shows: the main menu, and a new Custom game below its header (the pieces
# dealt and the time bar differ from game to game).
e2e_reference() {
  local dir=${E2E_DIR}/ref$1
  mkdir -p "${E2E_DIR}/shots"
  mkdir -p "${dir}"
  printf '[Display]\r\nHeight=%s\r\n\r\n' "$1" >"${dir}/config.ini"
  # The pointer starts in the screen's corner, so that no row is highlighted in the first frame.
  xdotool mousemove 0 0
  e2e_launch "${dir}"
  e2e_point 1 1
  e2e_wait_still "${E2E_DIR}/shots/menu$1.png" || fail "the menu never came to rest"
  e2e_start_custom_game
  e2e_wait_still "${E2E_DIR}/shots/game$1-full.png" 0 $(($1 / 4)) $(($1 - $1 / 4 - 50)) $(($1 - $1 / 4)) ||
    fail "the new game never came to rest"
  e2e_board_and_panel "${E2E_DIR}/shots/game$1.png" "${E2E_DIR}/shots/game$1-full.png" 0 "$1"
  e2e_close
  e2e_wait_exit
}

# The game on screen at $1 x $2 ($7 names it: "new-game") shows what e2e_reference $3 saw, at $4 pixels from
# the left, and a click on the board's middle cell at ($5, $6) of the layout places a piece there. Returns to
# the main menu.
e2e_check_game() {
  local w=$1 h=$2 height=$3 left=$4 cx=$5 cy=$6 name=$7-$1x$2
  e2e_wait_layout "${E2E_DIR}/shots/${name}.png" "${E2E_DIR}/shots/game${height}.png" e2e_board_and_panel \
    "the ${7//-/ } at ${w} x ${h}" "${left}" "${height}"

  # Every piece fills its box's middle: a click on the middle cell fills it.
  local before held
  before=$(e2e_pixel "${E2E_DIR}/shots/${name}.png" $((left + cx)) "${cy}")
  # The pointer stays on the cell until the click is taken: the piece held there first, then what the
  # placement changed under it.
  e2e_point $((left + cx)) "${cy}"
  e2e_wait_pixel_not "${E2E_DIR}/shots/${name}-held.png" $((left + cx)) "${cy}" "${before}" ||
    fail "the pointer on the middle cell in the ${7//-/ } at ${w} x ${h} holds no piece there"
  held=$(e2e_pixel "${E2E_DIR}/shots/${name}-held.png" $((left + cx)) "${cy}")
  e2e_tap $((left + cx)) "${cy}"
  e2e_wait_pixel_not "${E2E_DIR}/shots/${name}-taken.png" $((left + cx)) "${cy}" "${held}" ||
    fail "a click in the ${7//-/ } at ${w} x ${h} placed no piece on the middle cell (${before})"
  e2e_point 1 1
  e2e_wait_pixel_not "${E2E_DIR}/shots/${name}-placed.png" $((left + cx)) "${cy}" "${before}" ||
    fail "a click in the ${7//-/ } at ${w} x ${h} placed no piece on the middle cell (${before})"
  e2e_press Escape
  e2e_wait_shot "the main menu" "${E2E_DIR}/shots/${name}-menu.png" e2e_no_board || fail "Escape did not leave the ${7//-/ }"
}
e2e_no_board() { ! e2e_shows_board "$1"; }
# Pixels of the board of the default window (5 x 5 cells of 61 pixels from (10, 135)) in screenshot $1 that a
# piece held over it colours: lime where it fits, red where it does not. The top left cell is left out: with
# the pointer off the board, the box of the piece dealt stands over it.
e2e_held_pixels() {
  /usr/bin/convert "$1" -crop 305x305+10+135 +repage -fill black -draw 'rectangle 0,0 62,62' \
    -fill white -opaque 'rgb(0,255,0)' -opaque 'rgb(255,0,0)' -fill black +opaque white \
    -precision 16 -format '%[fx:int(w*h*mean+0.5)]' info:
}
# Whether screenshot $1 shows a game's board with no piece held over it (the pointer is off the board; the
# piece then waits in its box).
e2e_idle_board() { e2e_shows_board "$1" && (($(e2e_held_pixels "$1") == 0)); }
# The screens of the default window (325 x 500, the Classic look), told apart by the right half of row 0:
# "Single-player Standard" reaches into it, "Glass: On" does not; a game shows its board. Each waits for its
# screen, keeping the screenshot as $1.
e2e_is_main_menu() { e2e_no_board "$1" && e2e_dark_is "$1" 160 40 150 25 -gt 300; }
e2e_is_settings_menu() {
  e2e_no_board "$1" && e2e_dark_is "$1" 160 40 150 25 -lt 50 && e2e_dark_is "$1" 30 40 130 25 -gt 200
}
e2e_wait_main_menu() { e2e_wait_shot "the main menu" "$1" e2e_is_main_menu; }
e2e_wait_settings_menu() { e2e_wait_shot "the settings menu" "$1" e2e_is_settings_menu; }
e2e_wait_board() { e2e_wait_shot "a board" "$1" e2e_shows_board; }

# The game, resized to $1 x $2, laid out for "Height" $3 at $4 pixels from the left (the board's middle cell at
# ($5, $6) of the layout): the menu on screen when the window changed, a new Custom game, and a game that was
# in play in the default window when it changed are what e2e_reference $3 saw, in white where the window is
# wider, and a click on the middle cell places a piece there. Leaves the main menu at $1 x $2.
e2e_check_size() {
  local w=$1 h=$2 height=$3 left=$4 cx=$5 cy=$6
  e2e_resize "${w}" "${h}"
  e2e_point 1 1
  e2e_wait_layout "${E2E_DIR}/shots/menu-${w}x${h}.png" "${E2E_DIR}/shots/menu${height}.png" e2e_cut \
    "the menu at ${w} x ${h}" "${left}" 0 $((w - 2 * left)) "${h}"
  if ((left > 0)); then
    /usr/bin/convert -size "${left}x${h}" xc:white "${E2E_DIR}/shots/white.png"
    e2e_crop "${E2E_DIR}/shots/menu-${w}x${h}.png" "${E2E_DIR}/shots/left.png" 0 0 "${left}" "${h}"
    e2e_crop "${E2E_DIR}/shots/menu-${w}x${h}.png" "${E2E_DIR}/shots/right.png" $((w - left)) 0 "${left}" "${h}"
    e2e_same "${E2E_DIR}/shots/left.png" "${E2E_DIR}/shots/white.png" "the white left of the menu at ${w} x ${h}"
    e2e_same "${E2E_DIR}/shots/right.png" "${E2E_DIR}/shots/white.png" "the white right of the menu at ${w} x ${h}"
  fi

  e2e_start_custom_game
  e2e_check_game "${w}" "${h}" "${height}" "${left}" "${cx}" "${cy}" new-game

  # A game in play follows the window: started in the default window, then resized.
  e2e_resize 325 500
  e2e_start_custom_game
  e2e_resize "${w}" "${h}"
  e2e_point 1 1
  e2e_check_game "${w}" "${h}" "${height}" "${left}" "${cx}" "${cy}" game-in-play
}
