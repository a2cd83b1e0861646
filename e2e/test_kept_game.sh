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
# The play area cut into $1 from screenshot $2 (the order of e2e_wait_layout).
play_area_of() { play_area "$2" "$1"; }
# Waits for a file to be there (or, with "gone", not there).
wait_file() {
  if [[ "$1" == gone ]]; then e2e_wait_gone "$2"; else e2e_wait_there "$2"; fi
}
# Waits until game.ini keeps $1 moves placed (the store writes it from a thread of its own).
wait_placed() { e2e_wait_file_holds "${kept}" $'^Moves placed='"$1"$'\r$'; }
paused() {
  [[ "$(e2e_pixel "$1" 162 310)" == "255,255,255" ]] && (($(e2e_dark_pixels "$1" 10 255 305 60) > 50))
}
# Continues the kept game from row 5 and checks that it is paused, the board hidden; then resumes it.
continue_paused() {
  e2e_tap 60 277
  e2e_point 5 480
  e2e_wait_shot "the continued game, paused" "${E2E_DIR}/paused.png" paused || {
    [[ "$(e2e_pixel "${E2E_DIR}/paused.png" 162 310)" == "255,255,255" ]] || fail "$1: the board is shown while paused"
    fail "$1: no pause lines"
  }
  e2e_press p
  e2e_point 5 480
}
# Waits until the board, previews and score are what screenshot $2's were (kept as $1), or fails with $3.
wait_same_area() {
  e2e_wait_shot "the play area of $(basename "$2")" "$1" e2e_layout_is "$2" play_area_of ||
    fail "$3 ($(e2e_differing_pixels "${1%.png}-layout.png" "$2") pixels differ)"
}
# The play area once the pieces placed have stopped fading, screenshot and cut kept as $1 and $2.
area_at_rest() {
  e2e_wait_still "$1" 10 135 305 305 || fail "the board never came to rest"
  play_area "$1" "$2"
}
holds_piece() { (($(e2e_held_pixels "$1") > 100)); }
holds_none() { (($(e2e_held_pixels "$1") == 0)); }
# A click on the board cell at ($1, $2), the pointer then back off the board; PLACED counts it when it placed
# the piece (a piece that does not fit there is not placed). Once a piece held over the board has been shown
# and taken away again, the game has taken the click.
PLACED=0
place_at() {
  e2e_wait_still "${E2E_DIR}/unplaced.png" 10 135 305 305 || fail "the board never came to rest"
  e2e_tap "$1" "$2"
  # The pointer stays until the game has taken the click: a piece held there, the board then at rest.
  e2e_wait_shot "a piece held at the click" "${E2E_DIR}/clicked.png" holds_piece || fail "no piece held at the click"
  e2e_wait_still "${E2E_DIR}/clicked.png" 10 135 305 305 || fail "the board never came to rest after the click"
  e2e_point 162 287
  e2e_wait_shot "a piece held over the board" "${E2E_DIR}/holding.png" holds_piece || fail "no piece held over the board"
  e2e_point 5 480
  e2e_wait_shot "no piece held over the board" "${E2E_DIR}/placed.png" holds_none || fail "the held piece stayed"
  e2e_box_differs "${E2E_DIR}/placed.png" "${E2E_DIR}/unplaced.png" 10 135 305 305 && PLACED=$((PLACED + 1))
  return 0
}

e2e_launch "${run}"
deal=$(row5_dark "${E2E_DIR}/first.png")
((deal > 50)) || fail "row 5 does not offer today's deal without a kept game"
e2e_tap 60 97     # Single-player Survival
e2e_wait_board "${E2E_DIR}/board.png" || fail "no Survival game"
e2e_point 5 480
for cell in "162 287" "101 226" "223 348" "223 226" "101 348"; do
  place_at ${cell}
done
wait_file there "${kept}" || fail "no game.ini during play"
wait_placed "${PLACED}" || fail "game.ini does not keep the ${PLACED} moves placed"
area_at_rest "${E2E_DIR}/before.png" "${E2E_DIR}/before_area.png"  # cleared cells fade out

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
wait_same_area "${E2E_DIR}/after.png" "${E2E_DIR}/before_area.png" \
  "the continued game does not show the same board, previews and score"

# Two more moves, then a SIGKILL before the next, once game.ini keeps them.
place_at 162 287
place_at 101 226
wait_placed "${PLACED}" || fail "game.ini does not keep the ${PLACED} moves placed"
area_at_rest "${E2E_DIR}/before_kill.png" "${E2E_DIR}/before_kill_area.png"
kill -9 "${E2E_PID}"
e2e_wait_exit
e2e_launch "${run}"
(($(row5_dark "${E2E_DIR}/first.png") == offer)) || fail "row 5 does not offer the game after a SIGKILL"
continue_paused "after a SIGKILL"
wait_same_area "${E2E_DIR}/after_kill.png" "${E2E_DIR}/before_kill_area.png" \
  "after a SIGKILL the continued game is not the one left"

# Escape leaves no game.ini; nor does a game that ends (Survival's first skip ends it).
e2e_press Escape
wait_file gone "${kept}" || fail "game.ini stayed after Escape"
e2e_tap 60 97
wait_file there "${kept}" || fail "no game.ini for the new game"
e2e_tap 162 287 3
wait_file gone "${kept}" || fail "game.ini stayed after the game ended"
e2e_tap 162 287       # leaves the game-over screen
e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "a click did not leave the game-over screen"
e2e_close
e2e_wait_exit
[[ ! -e "${kept}" ]] || fail "game.ini after closing on the main menu"
# Besides config.ini, only the records of the Survival game that ended.
[[ "$(ls -A "${run}" | tr '\n' ' ')" == "config.ini records.ini " ]] || fail "left in the directory: $(ls -A "${run}")"
echo "PASS"
