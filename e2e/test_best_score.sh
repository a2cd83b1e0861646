# Two Standard games ended by right clicks: the first sets the best score in config.ini and its game-over
# screen says so under "Click to continue."; the second, worse, leaves the file as it is and shows the kept
# best instead. The final score line, too wide for the window at full size, is drawn smaller inside it.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch

config="${E2E_DIR}/run/config.ini"
defaults='[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=3\r\nTime limit=25000\r\nWidth=5\r\n\r\n'

# Pixels of the dark blue game-over text in the box ($2, $3, width $4, height $5) of screenshot $1: bluer
# than they are red, which neither the grey cells nor the black grid lines of the board are.
blue_pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(b - r) > 0.12' -format '%[fx:int(w*h*mean+0.5)]' info:
}

# Starts a Standard game from the main menu, optionally places the first piece on the middle cell, then
# skips until its 35 moves are used, with the pointer off the board.
play_standard() {
  e2e_tap 60 52
  e2e_wait_board "${E2E_DIR}/board.png" || fail "no Standard game"
  local skips=35
  if [[ "$1" == place ]]; then
    e2e_tap 162 287
    skips=34
  fi
  local i
  for i in $(seq 1 "${skips}"); do e2e_tap 5 480 3; done
  e2e_point 5 480
  e2e_wait_shot "the game-over screen" "${E2E_DIR}/over.png" game_over || fail "the game did not end after its moves"
  # The game-over screen comes in with a fade.
  e2e_wait_still "${E2E_DIR}/over.png" || fail "the game-over screen never came to rest"
}
game_over() { (($(blue_pixels "$1" 130 250 65 25) > 50)); }

# Checks the game-over screen $1: the score line (top 280) lies within 10 pixels of each edge of the
# 325-pixel window and reaches both; a best-score line stands below "Click to continue." (top 340).
check_game_over() {
  local shot=$1 n
  n=$(blue_pixels "${shot}" 130 250 65 25)
  (( n > 50 )) || fail "${shot}: no \"Game Over!\" (${n} pixels)"
  n=$(( $(blue_pixels "${shot}" 0 280 10 25) + $(blue_pixels "${shot}" 315 280 10 25) ))
  (( n == 0 )) || fail "${shot}: the score line reaches past 10 pixels from the window's edges (${n} pixels)"
  n=$(blue_pixels "${shot}" 10 280 20 25)
  (( n > 10 )) || fail "${shot}: the score line does not start near the left margin (${n} pixels)"
  n=$(blue_pixels "${shot}" 295 280 20 25)
  (( n > 10 )) || fail "${shot}: the score line does not end near the right margin (${n} pixels)"
  n=$(blue_pixels "${shot}" 60 340 205 25)
  (( n > 100 )) || fail "${shot}: no best-score line under \"Click to continue.\" (${n} pixels)"
}

printf "${defaults}" >"${E2E_DIR}/defaults.ini"
e2e_wait_file_is "${config}" "${E2E_DIR}/defaults.ini" || fail "the first start did not write the default config.ini"

# First game: one piece placed, then skips. Its score is the first best.
play_standard place
cp "${E2E_DIR}/over.png" "${E2E_DIR}/first.png"
check_game_over "${E2E_DIR}/first.png"
e2e_wait_file_holds "${config}" $'^Standard=-\{0,1\}[0-9]\{1,\}\r$' || fail "no Standard best score in config.ini: $(od -c "${config}")"
best=$(sed -n 's/^Standard=\(-\{0,1\}[0-9]\{1,\}\)\r$/\1/p' "${config}")
[[ -n "${best}" ]] || fail "no Standard best score in config.ini: $(od -c "${config}")"
(( best > -238 )) || fail "best score ${best}: the placed piece's game ends above -238"
cmp -s "${config}" <(printf "${defaults}[Scores]\r\nStandard=%s\r\n\r\n" "${best}") ||
  fail "config.ini after the first game: $(od -c "${config}")"
cp "${config}" "${E2E_DIR}/after-first.ini"

e2e_tap 162 250     # back to the main menu
e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "a click on the game-over screen did not return to the main menu"

# Second game: skips alone, -238 points, worse than the best: the file stays as it is (judged again once the
# game has ended, when the store has written all it was given).
play_standard skips
cp "${E2E_DIR}/over.png" "${E2E_DIR}/second.png"
check_game_over "${E2E_DIR}/second.png"
cmp -s "${config}" "${E2E_DIR}/after-first.ini" || fail "a worse game changed config.ini: $(od -c "${config}")"

# The two best-score lines differ: "New best score!" then "Best score: " and the kept score.
for game in first second; do
  /usr/bin/convert "${E2E_DIR}/${game}.png" -crop 325x25+0+340 +repage "${E2E_DIR}/${game}-best.png"
done
differ=$(/usr/bin/compare -metric AE "${E2E_DIR}/first-best.png" "${E2E_DIR}/second-best.png" null: 2>&1 || true)
(( ${differ%% *} > 100 )) || fail "the best-score line of the second game looks like the first's (${differ})"

e2e_tap 162 250
e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "a click on the game-over screen did not return to the main menu"
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after closing the window"
cmp -s "${config}" "${E2E_DIR}/after-first.ini" || fail "a worse game changed config.ini: $(od -c "${config}")"
echo "PASS"
