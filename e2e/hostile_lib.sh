# Shared steps of the hostile settings file journeys: how each config.ini is made, and one run of the game
# with it. Sourced by test_hostile_*.sh, which give the table of rows (split in two so that each finishes
# well within the time limit of one end-to-end test on the sanitizer build).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Starts Xvfb on a free display number and waits until it answers. With -noreset: by default Xvfb resets
# itself whenever its last client disconnects (the readiness probe, or a game this test killed), and a
# client that connects during that reset can lose its window.
start_display() {
  local n i
  for n in $(seq $((100 + RANDOM % 400)) 600); do
    [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
    Xvfb ":${n}" -screen 0 "$1" -nolisten tcp -noreset >"${E2E_DIR}/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    export DISPLAY=":${n}"
    if e2e_wait_until "Xvfb answers on ${DISPLAY}" e2e_display_answers; then return 0; fi
    kill "${E2E_XVFB_PID}" 2>/dev/null || true
  done
  fail "no X display could be started"
}

# File systems this test mounts (read-only working directories), unmounted before the scratch directory
# goes: the game is ended first, as its working directory keeps a mount busy.
MOUNTS=()
# Directories made outside the scratch directory (on another file system), removed at the end.
OUTSIDE=()
hostile_cleanup() {
  local status=$?
  if [[ -n "${E2E_PID}" ]]; then
    kill -9 "${E2E_PID}" 2>/dev/null || true
    wait "${E2E_PID}" 2>/dev/null || true
    E2E_PID=""
  fi
  local m
  for m in "${MOUNTS[@]}"; do umount "${m}" 2>/dev/null || umount -l "${m}" 2>/dev/null || true; done
  for m in "${OUTSIDE[@]}"; do rm -rf "${m}"; done
  chmod -R u+w "${E2E_DIR}" 2>/dev/null || true
  e2e_cleanup "${status}"
}
trap hostile_cleanup EXIT

GAME_BIN="${E2E_BIN}"
SKIPPED=()

# --- How each config.ini is made: functions of the working directory ($1). ------------------------------
# A function may set SAVE ("changed": a settings click rewrites the file; "unchanged": it cannot) and
# RUN_AS (a wrapper the game is started through).

ini() { printf '%s' "$2" > "$1/config.ini"; }
empty_file()        { : > "$1/config.ini"; }
only_display()      { ini "$1" $'[Display]\r\n'; }
keys_before()       { ini "$1" $'Height=600\r\nGlass=0\r\n[Display]\r\nHeight=700\r\n'; }
height_0()          { ini "$1" $'[Display]\r\nHeight=0\r\n'; }
height_minus5()     { ini "$1" $'[Display]\r\nHeight=-5\r\n'; }
height_199()        { ini "$1" $'[Display]\r\nHeight=199\r\n'; }
height_100000()     { ini "$1" $'[Display]\r\nHeight=100000\r\n'; }
height_abc()        { ini "$1" $'[Display]\r\nHeight=abc\r\n'; }
height_20_digits()  { ini "$1" $'[Display]\r\nHeight=98765432109876543210\r\n'; }
board_0()           { ini "$1" $'[Game]\r\nWidth=0\r\nHeight=0\r\n'; }
board_1()           { ini "$1" $'[Game]\r\nWidth=1\r\nHeight=1\r\n'; }
board_1000000()     { ini "$1" $'[Game]\r\nWidth=1000000\r\nHeight=1000000\r\n'; }
fade_minus4()       { ini "$1" $'[Display]\r\nFadeDuration=-4\r\n'; }
fade_1e9()          { ini "$1" $'[Display]\r\nFadeDuration=1e9\r\n'; }
moves_minus100()    { ini "$1" $'[Game]\r\nMoves=-100\r\n'; }
moves_largest()     { ini "$1" $'[Game]\r\nMoves=2147483647\r\n'; }
skips_minus50()     { ini "$1" $'[Game]\r\nSkips=-50\r\n'; }
glass_7()           { ini "$1" $'[Display]\r\nGlass=7\r\n'; }
time_0()            { ini "$1" $'[Game]\r\nTime limit=0\r\n'; }
time_minus1()       { ini "$1" $'[Game]\r\nTime limit=-1\r\n'; }
# Over the size limit of config.ini: never read, and never overwritten while the game runs.
random_5mb()        { head -c $((5 * 1024 * 1024)) /dev/urandom > "$1/config.ini"; SAVE=unchanged; ERRLINES=1; }
# The height comes before the odd bytes, so it shows whether reading went past them intact (the file stays
# just under the size limit).
nul_and_long_line() {
  { printf '[Display]\r\nHeight=600\r\nGlass=\0\0zero\0bytes\r\n'
    head -c 60000 /dev/zero | tr '\0' 'x'
    printf '\r\n[Game]\r\nMoves=50\r\n'; } > "$1/config.ini"
}
directory()         { mkdir "$1/config.ini"; SAVE=unchanged; }

# Root reads any file whatever its mode: the game is started without the capabilities that allow that. A
# file the game could not read is never overwritten while it runs.
unreadable() {
  ini "$1" $'[Display]\r\nHeight=600\r\n'
  chmod 000 "$1/config.ini"
  SAVE=unchanged
  ERRLINES=1
  unprivileged || return 1
  if [[ -n "${RUN_AS}" ]] && "${DROP_PRIVILEGE[@]}" cat "$1/config.ini" >/dev/null 2>&1; then return 1; fi
}

# A read-only file system as the working directory (permissions would not stop root), with or without a
# config.ini on it.
read_only_dir() {
  mount -t tmpfs -o size=4m tmpfs "$1" 2>/dev/null || return 1
  MOUNTS+=("$1")
  [[ -n "${2:-}" ]] && printf '%s' "$2" > "$1/config.ini"
  mount -o remount,ro "$1" 2>/dev/null || return 1
  SAVE=unchanged
}
read_only_empty()   { read_only_dir "$1"; }
read_only_with()    { read_only_dir "$1" $'[Display]\r\nHeight=600\r\n'; }

# --- Saving into what is there: links, planted temporaries, permissions, special files. -----------------
# A setup function may also set START ("created": the first start makes the file with the defaults, where
# nothing was), ERRLINES (the exact number of lines the game writes on stderr) and CHECK (a function of the
# working directory run after the game has ended).

DEFAULTS=$'[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=3\r\nTime limit=25000\r\nWidth=5\r\n\r\n'

# Runs a command as root without the capabilities that let it ignore permissions.
DROP_PRIVILEGE=(setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search)
# Starts the game that way (for other users permissions hold anyway); fails where it cannot be arranged.
unprivileged() {
  [[ $(id -u) -eq 0 ]] || return 0
  command -v setpriv >/dev/null && "${DROP_PRIVILEGE[@]}" true 2>/dev/null || return 1
  printf '#!/bin/sh\nexec %s "%s"\n' "${DROP_PRIVILEGE[*]}" "${GAME_BIN}" > "${E2E_DIR}/unprivileged"
  chmod +x "${E2E_DIR}/unprivileged"
  RUN_AS="${E2E_DIR}/unprivileged"
}

# Names in directory $1 that start with "config.ini." (temporaries), besides the planted ones.
leftover_temporaries() {
  find "$1" -maxdepth 1 -name 'config.ini.*' ! -name 'config.ini.tmp' -printf '%f\n'
}
no_temporaries() {
  [[ -z "$(leftover_temporaries "$1")" ]] || { echo "temporaries left: $(leftover_temporaries "$1")" >&2; return 1; }
}

# --- Driving one game. -----------------------------------------------------------------------------------

# Menu geometry for window height $1, as the menu lays itself out: scale H / 500, rows of the font's line
# height (about 1.13 times its pixel size) plus the spacing, from (30, 40) scaled.
menu_geometry() {
  local h=$1 font spacing line
  font=$((22 * h / 500))
  spacing=$((20 * h / 500))
  line=$(((font * 113 + 50) / 100))
  MENU_X=$((30 * h / 500 + 3))
  MENU_TOP=$((40 * h / 500))
  MENU_ROW=$((line + spacing))
  MENU_LINE=${line}
}
row_y() { echo $((MENU_TOP + $1 * MENU_ROW + MENU_LINE / 2)); }
# Clicks are handled in order, so they need no pause: each screen they lead to is waited for.
click_row() {
  xdotool mousemove --window "${E2E_WID}" "${MENU_X}" "$(row_y "$1")" click "${2:-1}"
}
click_at() {
  xdotool mousemove --window "${E2E_WID}" "$1" "$2" click "${3:-1}"
}
# The dark pixels of menu row 0 in screenshot $1: "Single-player Standard" on the main menu, "Glass: On" or
# "Glass: Off" on the settings menu (the pointer on another row leaves it as it is).
row0_dark() { e2e_dark_pixels "$1" $((MENU_X - 3)) "${MENU_TOP}" $((MENU_LINE * 8)) "${MENU_LINE}"; }
# Waits until row 0 has other than $1 dark pixels (a new menu, or a new value), keeping the screenshot as $2.
wait_row0() {
  e2e_wait_dark "$2" "row 0" $((MENU_X - 3)) "${MENU_TOP}" $((MENU_LINE * 8)) "${MENU_LINE}" -ne "$1"
}

# Waits for config.ini to differ from fingerprint $2 (the store writes it from a thread of its own).
wait_saved() {
  e2e_wait_until "config.ini changed" fingerprint_differs "$1" "$2"
}
fingerprint_differs() { [[ "$(fingerprint "$1")" != "$2" ]]; }

# Waits until the first frame is shown: the window is black until then.
wait_drawn() {
  e2e_wait_pixel "${E2E_DIR}/shot.png" $(($1 - 3)) $(($2 - 3)) 255,255,255 || fail "$3: the window was never drawn"
}
# Pixels of the dark blue game-over text in the box ($2, $3, width $4, height $5) of screenshot $1.
blue_pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(b - r) > 0.12' -format '%[fx:int(w*h*mean+0.5)]' info:
}
game_over() { (($(blue_pixels "$1" 130 250 65 25) > 50)); }
# Clicks at ($1, $2) with button $3 on the board shown in board.png and waits for the board to change.
board_click() {
  e2e_shot "${E2E_DIR}/board.png"
  click_at "$@"
  e2e_wait_changed "${E2E_DIR}/moved.png" "${E2E_DIR}/board.png" 0 135 325 305
}

# Fingerprint of whatever is at config.ini: file bytes, a directory, anything else (never opened), or
# nothing.
fingerprint() {
  local f="$1/config.ini"
  if [[ -d "${f}" ]]; then echo "directory $(ls -A "${f}" | wc -l)"
  elif [[ -f "${f}" ]]; then echo "file $(sha256sum < "${f}")"
  elif [[ -e "${f}" || -L "${f}" ]]; then echo "other $(stat -c '%F %i' "${f}") $(readlink "${f}" || true)"
  else echo "none"; fi
}

play() {
  local what=$1 name=$2
  case "${what}" in
    custom)    # the clamped board: a placement, a skip, then back
      click_row 2
      e2e_wait_board "${E2E_DIR}/game.png" || fail "${name}: no Custom game"
      board_click 162 287 || fail "${name}: a placement in the Custom game changed nothing"
      board_click 162 287 3 || fail "${name}: a skip in the Custom game changed nothing"
      e2e_running || fail "${name}: Custom game crashed"
      e2e_press Escape ;;
    hotseat)   # both players place and skip
      click_row 3
      e2e_wait_board "${E2E_DIR}/game.png" || fail "${name}: no Hotseat game"
      board_click 162 287 || fail "${name}: a placement in the Hotseat game changed nothing"
      click_at 100 200
      board_click 162 287 3 || fail "${name}: a skip in the Hotseat game changed nothing"
      board_click 162 287 3 || fail "${name}: the second skip in the Hotseat game changed nothing"
      e2e_running || fail "${name}: Hotseat game crashed"
      e2e_press Escape ;;
    standard)  # a piece is skipped every frame: 35 moves run out at once; a click leaves the final screen
      click_row 0
      e2e_wait_shot "the game-over screen" "${E2E_DIR}/over.png" game_over || fail "${name}: the Standard game did not end"
      e2e_running || fail "${name}: Standard game crashed"
      click_at 162 287 ;;
    -) ;;
  esac
  e2e_running || fail "${name}: the game ended while playing"
}

run_row() {
  local name=$1 height=$2 what=$3 setup=$4 dir=$5
  SAVE=changed
  RUN_AS=""
  START=unchanged
  ERRLINES=""
  CHECK=""
  mkdir -p "${dir}"
  if ! "${setup}" "${dir}"; then
    SKIPPED+=("${name}")
    echo "SKIP ${name}: cannot be set up here (needs mount or setpriv as root)" >&2
    return 0
  fi
  local before width
  before=$(fingerprint "${dir}")
  width=$((height - height / 4 - 50))

  E2E_BIN="${RUN_AS:-${GAME_BIN}}"
  e2e_launch "${dir}"
  E2E_BIN="${GAME_BIN}"
  read -r w h < <(e2e_size)
  [[ "${w} ${h}" == "${width} ${height}" ]] || fail "${name}: window is ${w} x ${h}, expected ${width} x ${height}"
  wait_drawn "${w}" "${h}" "${name}"
  if [[ "${START}" == created ]]; then
    printf '%s' "${DEFAULTS}" >"${E2E_DIR}/defaults.ini"
    e2e_wait_file_is "${dir}/config.ini" "${E2E_DIR}/defaults.ini" || fail "${name}: the first start did not write the defaults"
    before=$(fingerprint "${dir}")
  fi
  [[ "$(fingerprint "${dir}")" == "${before}" ]] || fail "${name}: config.ini changed although no setting was"

  menu_geometry "${height}"
  local main settings
  main=$(row0_dark "${E2E_DIR}/shot.png")
  click_row 4                     # Settings
  wait_row0 "${main}" "${E2E_DIR}/settings.png" || fail "${name}: Settings did not open the settings menu"
  settings=$(row0_dark "${E2E_DIR}/settings.png")
  click_row 0                     # Glass: toggles on any button and saves
  wait_row0 "${settings}" "${E2E_DIR}/glass.png" || fail "${name}: the Glass row did not change"
  e2e_running || fail "${name}: a settings click ended the game"
  if [[ "${SAVE}" == changed ]]; then
    wait_saved "${dir}" "${before}" || fail "${name}: the settings click was not saved"
    e2e_wait_file_holds "${dir}/config.ini" $'^Glass=0\r$' || fail "${name}: the saved file does not hold Glass=0"
  else
    # Judged again once the game has ended, when the store has done all it was given.
    [[ "$(fingerprint "${dir}")" == "${before}" ]] || fail "${name}: config.ini changed where it cannot be written"
  fi
  click_row 8                     # Return to main menu
  e2e_wait_dark "${E2E_DIR}/main.png" "row 0" $((MENU_X - 3)) "${MENU_TOP}" $((MENU_LINE * 8)) "${MENU_LINE}" -eq "${main}" ||
    fail "${name}: Return did not come back to the main menu"
  play "${what}" "${name}"
  click_row 6                     # Exit
  e2e_wait_exit
  [[ "${E2E_STATUS}" == 0 ]] || { cat "${E2E_DIR}/game.err" >&2; fail "${name}: exit status ${E2E_STATUS}"; }
  if [[ "${SAVE}" != changed ]]; then
    [[ "$(fingerprint "${dir}")" == "${before}" ]] || fail "${name}: config.ini changed where it cannot be written"
  fi
  if [[ -n "${ERRLINES}" ]]; then
    local lines
    lines=$(wc -l < "${E2E_DIR}/game.err")
    [[ "${lines}" == "${ERRLINES}" ]] ||
      { cat "${E2E_DIR}/game.err" >&2; fail "${name}: ${lines} lines on stderr, expected ${ERRLINES}"; }
  fi
  if [[ -n "${CHECK}" ]]; then "${CHECK}" "${dir}" || fail "${name}: ${CHECK} found a fault"; fi
  echo "ok ${name}"
}

# Runs every row of ROWS ("name|window height|what to play|setup function").
run_rows() {
  # A screen large enough for the tallest window (Height clamped to 4000: 2950 x 4000), so that every menu
  # row can be clicked.
  start_display 3000x4100x24
  n=0
  for row in "${ROWS[@]}"; do
    IFS='|' read -r name height what setup <<< "${row}"
    run_row "${name}" "${height}" "${what}" "${setup}" "${E2E_DIR}/row$((n++))"
  done
  echo "hostile files tried: $((n - ${#SKIPPED[@]})) of ${n}"
  if [[ "${CI:-}" == true && ${#SKIPPED[@]} -gt 0 ]]; then
    fail "rows that could not be set up: ${SKIPPED[*]}"
  fi
  echo "PASS"
}
