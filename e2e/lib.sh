# Shared steps of the end-to-end journeys. Each journey is a bash script run as
#   test_NAME.sh TESSALY_BINARY WM_CLOSE_BINARY REFUSE_X_MODULE SHOT_LINES_BINARY
# that sources this file, starts its own Xvfb display and works in its own scratch directory.
set -euo pipefail

E2E_BIN=$(realpath "$1")
E2E_WM_CLOSE=$(realpath "$2")
# The module that makes the game's first connections to the X server fail (refuse_x.cpp), for the journeys
# that preload it.
E2E_REFUSE_X=${3:+$(realpath "$3")}
# The reader of text lines, the board and contrast on screenshots (shot_lines.cpp).
E2E_SHOT_LINES=${4:+$(realpath "$4")}
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PID=""
E2E_WID=""
E2E_STATUS=""

e2e_cleanup() {
  [[ -n "${E2E_PID}" ]] && kill -9 "${E2E_PID}" 2>/dev/null || true
  [[ -n "${E2E_WM_PID}" ]] && kill "${E2E_WM_PID}" 2>/dev/null || true
  [[ -n "${E2E_XVFB_PID}" ]] && kill "${E2E_XVFB_PID}" 2>/dev/null || true
  if [[ "${E2E_KEEP:-0}" == 1 ]]; then echo "kept ${E2E_DIR}" >&2; else rm -rf "${E2E_DIR}"; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display number and waits until it answers. $1: the screen's size (1280x1024).
e2e_start_display() {
  local screen=${1:-1280x1024}
  local n
  for n in $(seq $((100 + RANDOM % 400)) 600); do
    [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
    Xvfb ":${n}" -screen 0 "${screen}x24" -nolisten tcp -noreset >"${E2E_DIR}/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    export DISPLAY=":${n}"
    local i
    for i in $(seq 1 250); do
      if xdpyinfo >/dev/null 2>&1; then return 0; fi
      kill -0 "${E2E_XVFB_PID}" 2>/dev/null || break
      sleep 0.02
    done
    kill "${E2E_XVFB_PID}" 2>/dev/null || true
  done
  fail "no X display could be started"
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
  (cd "${dir}" && exec "${E2E_WRAP[@]}" "${E2E_BIN}" "${E2E_ARGS[@]}") >"${E2E_DIR}/game.out" 2>"${E2E_DIR}/game.err" &
  E2E_PID=$!
  local i
  for i in $(seq 1 750); do
    E2E_WID=$(xdotool search --name '^Tessaly$' 2>/dev/null | grep -vxF -e "${E2E_OTHER_WINDOWS:-none}" |
      head -n 1 || true)
    if [[ -n "${E2E_WID}" ]]; then
      # Wait for the first frame: until then the window is black (slow on a sanitizer build).
      local j
      for j in $(seq 1 100); do
        if /usr/bin/import -window "${E2E_WID}" "${E2E_DIR}/first.png" 2>/dev/null &&
          [[ "$(e2e_pixel "${E2E_DIR}/first.png" 2 2)" != "0,0,0" ]]; then
          sleep 0.2
          return 0
        fi
        sleep 0.1
      done
      fail "the window never showed a frame"
    fi
    kill -0 "${E2E_PID}" 2>/dev/null || { cat "${E2E_DIR}/game.err" >&2; fail "the game exited before its window appeared"; }
    sleep 0.02
  done
  fail "no window titled Tessaly appeared"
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

# Moves the pointer to ($1, $2) in the window and clicks button $3 (default 1).
e2e_click() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2"
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.25
}

e2e_move() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2"
  sleep 0.15
}

# Presses key $1 in the window as a keyboard does: the window takes the input focus, then the key goes down
# and, a moment later, up through the server's own input (XTEST). A press may close the window (Escape on
# the main menu ends the game at once); the release then goes wherever the focus is, as a real one would.
# Sent to the window itself instead, the release would fail with BadWindow whenever the game ended first.
e2e_key() {
  xdotool windowfocus --sync "${E2E_WID}"
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.25
}

# Closes the window as a window manager would.
e2e_close() {
  "${E2E_WM_CLOSE}" "${E2E_WID}"
}

# Waits up to 10 s for the game to end and sets E2E_STATUS to its exit status.
e2e_wait_exit() {
  local i
  for i in $(seq 1 500); do
    if ! kill -0 "${E2E_PID}" 2>/dev/null; then
      set +e
      wait "${E2E_PID}"
      E2E_STATUS=$?
      set -e
      E2E_PID=""
      return 0
    fi
    sleep 0.02
  done
  fail "the game did not end"
}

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
  local i
  for i in $(seq 1 250); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then return 0; fi
    sleep 0.02
  done
  fail "the window manager did not start"
}

# Resizes the window to $1 x $2 as a player dragging its frame would, and waits until the game has drawn it.
e2e_resize() {
  xdotool windowsize "${E2E_WID}" "$1" "$2"
  local i
  for i in $(seq 1 100); do
    [[ "$(e2e_size)" == "$1 $2" ]] && break
    sleep 0.02
  done
  [[ "$(e2e_size)" == "$1 $2" ]] || fail "the window did not take the size $1 x $2"
  sleep 0.6
}

# How many pixels of screenshots $1 and $2 differ (both must have one size).
e2e_differing_pixels() {
  /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Cuts the box ($3, $4, width $5, height $6) out of screenshot $1 into $2.
e2e_crop() {
  /usr/bin/convert "$1" -crop "$5x$6+$3+$4" +repage "$2"
}

# The resident memory of the game in KiB.
e2e_rss_kib() {
  awk '/^VmRSS:/ { print $2 }' "/proc/${E2E_PID}/status"
}

# A Custom game from the main menu, by the keys (row 2), the pointer then left in the window's top-left
# corner, away from the board.
e2e_start_custom_game() {
  e2e_key Down
  e2e_key Down
  e2e_key Down
  e2e_key Return
  e2e_move 1 1
  sleep 0.3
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
  e2e_launch "${dir}"
  e2e_move 1 1
  e2e_shot "${E2E_DIR}/shots/menu$1.png"
  e2e_start_custom_game
  e2e_shot "${E2E_DIR}/shots/game$1-full.png"
  e2e_board_and_panel "${E2E_DIR}/shots/game$1.png" "${E2E_DIR}/shots/game$1-full.png" 0 "$1"
  e2e_close
  e2e_wait_exit
}

# The game on screen at $1 x $2 ($7 names it: "new-game") shows what e2e_reference $3 saw, at $4 pixels from
# the left, and a click on the board's middle cell at ($5, $6) of the layout places a piece there. Returns to
# the main menu.
e2e_check_game() {
  local w=$1 h=$2 height=$3 left=$4 cx=$5 cy=$6 name=$7-$1x$2
  e2e_shot "${E2E_DIR}/shots/${name}.png"
  e2e_board_and_panel "${E2E_DIR}/shots/${name}-layout.png" "${E2E_DIR}/shots/${name}.png" "${left}" "${height}"
  e2e_same "${E2E_DIR}/shots/${name}-layout.png" "${E2E_DIR}/shots/game${height}.png" "the ${7//-/ } at ${w} x ${h}"

  # Every piece fills its box's middle: a click on the middle cell fills it.
  local before after
  before=$(e2e_pixel "${E2E_DIR}/shots/${name}.png" $((left + cx)) "${cy}")
  e2e_click $((left + cx)) "${cy}"
  e2e_move 1 1
  sleep 0.2
  e2e_shot "${E2E_DIR}/shots/${name}-placed.png"
  after=$(e2e_pixel "${E2E_DIR}/shots/${name}-placed.png" $((left + cx)) "${cy}")
  [[ "${before}" != "${after}" ]] || fail "a click in the ${7//-/ } at ${w} x ${h} placed no piece on the middle cell (${after})"
  e2e_key Escape
}

# The game, resized to $1 x $2, laid out for "Height" $3 at $4 pixels from the left (the board's middle cell at
# ($5, $6) of the layout): the menu on screen when the window changed, a new Custom game, and a game that was
# in play in the default window when it changed are what e2e_reference $3 saw, in white where the window is
# wider, and a click on the middle cell places a piece there. Leaves the main menu at $1 x $2.
e2e_check_size() {
  local w=$1 h=$2 height=$3 left=$4 cx=$5 cy=$6
  e2e_resize "${w}" "${h}"
  e2e_move 1 1
  e2e_shot "${E2E_DIR}/shots/menu-${w}x${h}.png"
  e2e_crop "${E2E_DIR}/shots/menu-${w}x${h}.png" "${E2E_DIR}/shots/menu-${w}x${h}-layout.png" "${left}" 0 $((w - 2 * left)) "${h}"
  e2e_same "${E2E_DIR}/shots/menu-${w}x${h}-layout.png" "${E2E_DIR}/shots/menu${height}.png" "the menu at ${w} x ${h}"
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
  e2e_move 1 1
  e2e_check_game "${w}" "${h}" "${height}" "${left}" "${cx}" "${cy}" game-in-play
}
