# A window the player resizes shows, pixel for pixel, what a fresh start with that "Height" shows (centred in
# white where it is wider), a click lands on the cell under the pointer, F11 and Alt+Return fill the screen and
# come back, and 200 resizes leave the memory within 20 MiB.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_wm
shots=${E2E_DIR}/shots
mkdir -p "${shots}"

# What a fresh start with "Height" $1 shows: the main menu, and a new Custom game below its header (the pieces
# dealt and the time bar differ from game to game).
reference() {
  local dir=${E2E_DIR}/ref$1
  mkdir -p "${dir}"
  printf '[Display]\r\nHeight=%s\r\n\r\n' "$1" >"${dir}/config.ini"
  e2e_launch "${dir}"
  e2e_move 1 1
  e2e_shot "${shots}/menu$1.png"
  e2e_start_custom_game
  e2e_shot "${shots}/game$1-full.png"
  e2e_board_and_panel "${shots}/game$1.png" "${shots}/game$1-full.png" 0 "$1"
  e2e_close
  e2e_wait_exit
}
reference 600
reference 700

# The game in the default window, resized; $1 x $2 is laid out for "Height" $3, $4 pixels in from the left.
# The board's middle cell is at ($5, $6) of the layout.
check_size() {
  local w=$1 h=$2 height=$3 left=$4 cx=$5 cy=$6
  e2e_resize "${w}" "${h}"
  e2e_move 1 1
  e2e_shot "${shots}/menu-${w}x${h}.png"
  e2e_crop "${shots}/menu-${w}x${h}.png" "${shots}/menu-${w}x${h}-layout.png" "${left}" 0 $((w - 2 * left)) "${h}"
  e2e_same "${shots}/menu-${w}x${h}-layout.png" "${shots}/menu${height}.png" "the menu at ${w} x ${h}"
  if ((left > 0)); then
    /usr/bin/convert -size "${left}x${h}" xc:white "${shots}/white.png"
    e2e_crop "${shots}/menu-${w}x${h}.png" "${shots}/left.png" 0 0 "${left}" "${h}"
    e2e_crop "${shots}/menu-${w}x${h}.png" "${shots}/right.png" $((w - left)) 0 "${left}" "${h}"
    e2e_same "${shots}/left.png" "${shots}/white.png" "the white left of the menu at ${w} x ${h}"
    e2e_same "${shots}/right.png" "${shots}/white.png" "the white right of the menu at ${w} x ${h}"
  fi

  e2e_start_custom_game
  e2e_shot "${shots}/game-${w}x${h}.png"
  e2e_board_and_panel "${shots}/game-${w}x${h}-layout.png" "${shots}/game-${w}x${h}.png" "${left}" "${height}"
  e2e_same "${shots}/game-${w}x${h}-layout.png" "${shots}/game${height}.png" "the game at ${w} x ${h}"

  # Every piece fills its box's middle: a click on the middle cell fills it.
  local before after
  before=$(e2e_pixel "${shots}/game-${w}x${h}.png" $((left + cx)) "${cy}")
  e2e_click $((left + cx)) "${cy}"
  e2e_move 1 1
  sleep 0.2
  e2e_shot "${shots}/placed-${w}x${h}.png"
  after=$(e2e_pixel "${shots}/placed-${w}x${h}.png" $((left + cx)) "${cy}")
  [[ "${before}" != "${after}" ]] || fail "a click at ${w} x ${h} placed no piece on the middle cell (${after})"
  e2e_key Escape
}

e2e_launch
# At 600: the board is 380 pixels from (10, 160), cells of 76; at 700: 455 from (10, 185), cells of 91.
check_size 400 600 600 0 200 350
check_size 475 700 700 0 237 412
check_size 800 600 600 200 200 350

e2e_key F11
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "1280 1024" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "1280 1024" ]] || fail "F11 did not fill the screen: $(e2e_size)"
e2e_key F11
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "800 600" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "800 600" ]] || fail "F11 again did not bring the window back: $(e2e_size)"
xdotool windowfocus --sync "${E2E_WID}"
xdotool key alt+Return
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "1280 1024" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "1280 1024" ]] || fail "Alt+Return did not fill the screen: $(e2e_size)"
xdotool key alt+Return
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "800 600" ]] && break; sleep 0.02; done
e2e_running || fail "the game ended"

# 200 resizes, the frame record, the atlas and the textures made again each time.
before=$(e2e_rss_kib)
for i in $(seq 1 100); do
  xdotool windowsize "${E2E_WID}" $((400 + (i * 37) % 800)) $((500 + (i * 23) % 500))
  sleep 0.03
  xdotool windowsize "${E2E_WID}" 800 600
  sleep 0.03
done
sleep 1
after=$(e2e_rss_kib)
echo "resident memory: ${before} KiB before 200 resizes, ${after} KiB after ($(((after - before) / 1024)) MiB more)"
((after - before <= 20 * 1024)) || fail "200 resizes took $(((after - before) / 1024)) MiB"

e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
echo "PASS"
