# A game interrupted by closing comes back: a Survival game with a few pieces placed, the window closed, the
# game started again offers "Continue Survival game" on row 5, and pressing it shows the same board, previews
# and score, paused until P. The same after a SIGKILL between two moves. Escape, and the end of a game, leave
# no game.ini.
source "$(dirname "$0")/lib.sh"
e2e_start_display
run="${E2E_DIR}/run"
kept="${run}/game.ini"

# Row i of the main menu has its middle at y 52 + 45 i; row 5 offers today's deal without a kept game.
row5_dark() { e2e_dark_pixels "$1" 30 265 280 25; }
# The board, the previews and the score panel, without the time bar (which runs on), as one image.
play_area() {
  /usr/bin/convert "$1" \( -clone 0 -crop 305x305+10+135 \) \( -clone 0 -crop 180x115+10+10 \) \
    \( -clone 0 -crop 325x50+0+450 \) -delete 0 -append +repage "$2"
}
same_area() { [[ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" == 0 ]]; }
# Waits up to 2 s for a file to be there (or, with "gone", not there).
wait_file() {
  local i
  for i in $(seq 1 100); do
    if [[ "$1" == gone ]]; then [[ -e "$2" ]] || return 0; else [[ -e "$2" ]] && return 0; fi
    sleep 0.02
  done
  return 1
}
# Continues the kept game from row 5 and checks that it is paused, the board hidden; then resumes it.
continue_paused() {
  e2e_click 60 277
  e2e_move 5 480
  e2e_shot "${E2E_DIR}/paused.png"
  [[ "$(e2e_pixel "${E2E_DIR}/paused.png" 162 310)" == "255,255,255" ]] || fail "$1: the board is shown while paused"
  (($(e2e_dark_pixels "${E2E_DIR}/paused.png" 10 255 305 60) > 50)) || fail "$1: no pause lines"
  e2e_key p
  e2e_move 5 480
}

e2e_launch "${run}"
deal=$(row5_dark "${E2E_DIR}/first.png")
((deal > 50)) || fail "row 5 does not offer today's deal without a kept game"
e2e_click 60 97   # Single-player Survival
for cell in "162 287" "101 226" "223 348" "223 226" "101 348"; do
  e2e_click ${cell}
done
e2e_move 5 480
sleep 0.5         # cleared cells fade out
e2e_shot "${E2E_DIR}/before.png"
play_area "${E2E_DIR}/before.png" "${E2E_DIR}/before_area.png"
wait_file there "${kept}" || fail "no game.ini during play"

e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after closing during play"
grep -q $'^Mode=Survival\r$' "${kept}" || fail "game.ini does not keep the Survival game"

e2e_launch "${run}"
(($(row5_dark "${E2E_DIR}/first.png") > 50)) || fail "row 5 does not offer the kept game"
(($(row5_dark "${E2E_DIR}/first.png") != deal)) || fail "row 5 offers today's deal, not the kept game"
# The same offer, drawn the same, is looked for again after the SIGKILL below.
offer=$(row5_dark "${E2E_DIR}/first.png")
continue_paused "after closing"
e2e_shot "${E2E_DIR}/after.png"
play_area "${E2E_DIR}/after.png" "${E2E_DIR}/after_area.png"
same_area "${E2E_DIR}/before_area.png" "${E2E_DIR}/after_area.png" ||
  fail "the continued game does not show the same board, previews and score"

# One more move, then a SIGKILL before the next.
e2e_click 162 287
e2e_click 101 226
e2e_move 5 480
sleep 0.5
e2e_shot "${E2E_DIR}/before_kill.png"
play_area "${E2E_DIR}/before_kill.png" "${E2E_DIR}/before_kill_area.png"
sleep 0.3
kill -9 "${E2E_PID}"
e2e_wait_exit
e2e_launch "${run}"
(($(row5_dark "${E2E_DIR}/first.png") == offer)) || fail "row 5 does not offer the game after a SIGKILL"
continue_paused "after a SIGKILL"
e2e_shot "${E2E_DIR}/after_kill.png"
play_area "${E2E_DIR}/after_kill.png" "${E2E_DIR}/after_kill_area.png"
same_area "${E2E_DIR}/before_kill_area.png" "${E2E_DIR}/after_kill_area.png" ||
  fail "after a SIGKILL the continued game is not the one left"

# Escape leaves no game.ini; nor does a game that ends (Survival's first skip ends it).
e2e_key Escape
wait_file gone "${kept}" || fail "game.ini stayed after Escape"
e2e_click 60 97
wait_file there "${kept}" || fail "no game.ini for the new game"
e2e_click 162 287 3
wait_file gone "${kept}" || fail "game.ini stayed after the game ended"
e2e_click 162 287     # leaves the game-over screen
e2e_close
e2e_wait_exit
[[ ! -e "${kept}" ]] || fail "game.ini after closing on the main menu"
# Besides config.ini, only the records of the Survival game that ended.
[[ "$(ls -A "${run}" | tr '\n' ' ')" == "config.ini records.ini " ]] || fail "left in the directory: $(ls -A "${run}")"
echo "PASS"
