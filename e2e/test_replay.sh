# A game played to its end, then watched: W on the main menu replays the game that ended last, paused (P)
# and stepped a move at a time (the right arrow), and at three moves the board and the score panel are the
# screenshots taken during play, pixel for pixel; so does a Standard game watched from the records screen. Then today's deal played to its end: its par is found while
# it is played, kept in daily.ini, shown on the result screen beside the score and carried by the share line.
source "$(dirname "$0")/lib.sh"
e2e_start_display

# A Standard deal and a game on it: 34 placements (the cells their pieces' boxes are centred on) and a
# right click for the last piece.
code=S3W4YPY2B7
cells=(4,3 3,3 1,2 1,0 2,4 4,2 3,3 2,1 1,2 2,0 4,2 3,2 3,3 4,1 2,4 1,3 0,1 3,1 1,2 3,1 1,1 2,2 0,3 3,1 2,3
  1,2 2,3 1,1 1,3 0,2 2,1 1,3 2,4 3,1)
shots=(5 15 30)
# The middle of board cell ($1, $2) in the 325 x 500 window: 61-pixel cells from (10, 135).
cell_x() { echo $((10 + $1 * 61 + 30)); }
cell_y() { echo $((135 + $1 * 61 + 30)); }
# The board and the score panel of screenshot $1 into $2, without the replay's line in the panel's empty
# place (the right half of its last line), which play does not draw.
board_and_panel() {
  e2e_crop "$1" "$2" 0 125 325 375
  /usr/bin/convert "$2" -fill black -draw "rectangle 162,345 325,375" "$2"
}
# Waits for the fades of a clear to end (20 frames), then keeps the window as $1.
settled_shot() {
  sleep 0.6
  e2e_shot "$1"
}
is_shot() { [[ " ${shots[*]} " == *" $1 "* ]]; }
# In a replay just paused, steps to each of the moves after $2 and compares the board and the panel with the
# screenshot of play named $1<move>-board.png; $3 says which game it is.
compare_steps() {
  local played=0 i differing
  for i in $2; do
    while ((played < i)); do
      e2e_key Right
      played=$((played + 1))
    done
    settled_shot "${E2E_DIR}/watched-$1${i}.png"
    board_and_panel "${E2E_DIR}/watched-$1${i}.png" "${E2E_DIR}/watched-$1${i}-board.png"
    differing=$(e2e_differing_pixels "${E2E_DIR}/$1${i}-board.png" "${E2E_DIR}/watched-$1${i}-board.png")
    [[ "${differing}" == 0 ]] || fail "after move ${i}, $3 differs from the game played (${differing} pixels)"
  done
}

E2E_ARGS=(--play "${code}")
e2e_launch
# The first move takes three seconds, so that the replay can be paused before it comes.
sleep 3
for i in $(seq 1 ${#cells[@]}); do
  IFS=, read -r x y <<<"${cells[i - 1]}"
  e2e_click "$(cell_x "${x}")" "$(cell_y "${y}")"
  if is_shot "${i}"; then
    settled_shot "${E2E_DIR}/play${i}.png"
    board_and_panel "${E2E_DIR}/play${i}.png" "${E2E_DIR}/play${i}-board.png"
  fi
done
e2e_click 5 480 3
e2e_shot "${E2E_DIR}/over.png"
e2e_click 162 250 # back to the main menu
E2E_ARGS=()

e2e_key w
e2e_key p
compare_steps play "${shots[*]}" "the replay"
# The rest of the game at four times its pace: it ends as it did.
e2e_key f
e2e_key p
for _ in $(seq 1 100); do
  e2e_shot "${E2E_DIR}/replay-end.png"
  board_and_panel "${E2E_DIR}/replay-end.png" "${E2E_DIR}/replay-end-board.png"
  board_and_panel "${E2E_DIR}/over.png" "${E2E_DIR}/over-board.png"
  [[ "$(e2e_differing_pixels "${E2E_DIR}/over-board.png" "${E2E_DIR}/replay-end-board.png")" == 0 ]] && break
  sleep 0.2
done
[[ "$(e2e_differing_pixels "${E2E_DIR}/over-board.png" "${E2E_DIR}/replay-end-board.png")" == 0 ]] ||
  fail "the replay does not end as the game did"
e2e_key Escape
e2e_close
e2e_wait_exit

# A Standard game from the main menu (its pieces unknown: one on the middle cell, where any fits an empty
# board, then right clicks), watched from the records screen (R, then 1 for the best game).
dir="${E2E_DIR}/records"
e2e_launch "${dir}"
e2e_click 60 52
sleep 3
e2e_click "$(cell_x 2)" "$(cell_y 2)"
settled_shot "${E2E_DIR}/standard1.png"
board_and_panel "${E2E_DIR}/standard1.png" "${E2E_DIR}/standard1-board.png"
for i in $(seq 2 35); do
  e2e_click 5 480 3
  if ((i == 12 || i == 30)); then
    settled_shot "${E2E_DIR}/standard${i}.png"
    board_and_panel "${E2E_DIR}/standard${i}.png" "${E2E_DIR}/standard${i}-board.png"
  fi
done
e2e_click 162 250 # back to the main menu
e2e_key r
e2e_key 1
e2e_key p
compare_steps standard "1 12 30" "the game watched from the records"
e2e_key Escape
e2e_close
e2e_wait_exit

# Today's deal, skipped piece by piece until its par is in daily.ini (the search is done by the next move),
# then to its end.
dir="${E2E_DIR}/daily"
e2e_launch "${dir}"
e2e_click 60 277
moves=0
until grep -q '^\[Par\]' "${dir}/daily.ini" 2>/dev/null; do
  ((moves < 34)) || fail "no par in daily.ini after 34 moves: $(cat -v "${dir}/daily.ini")"
  e2e_click 5 480 3
  moves=$((moves + 1))
  sleep 0.3
done
while ((moves < 35)); do
  e2e_click 5 480 3
  moves=$((moves + 1))
done
day=$(sed -n 's/^\([0-9-]\{10\}\)=-238\r$/\1/p' "${dir}/daily.ini")
par=$(sed -n '/^\[Par\]/,$ s/^'"${day}"'=\(-\{0,1\}[0-9]\{1,\}\)\r$/\1/p' "${dir}/daily.ini")
[[ -n "${day}" && -n "${par}" ]] || fail "daily.ini does not hold the day's score and par: $(cat -v "${dir}/daily.ini")"
((par >= -238)) || fail "par ${par} is below the game played"
# The click after the end opens the result screen; the par stands right of the score (top 75).
e2e_click 162 250
e2e_shot "${E2E_DIR}/result.png"
(($(e2e_dark_pixels "${E2E_DIR}/result.png" 200 75 100 25) > 50)) || fail "no par beside the score"
e2e_key ctrl+c
share=$(timeout 5 xclip -o -selection clipboard)
[[ "${share}" == "Tessaly daily deal ${day}: -238 points (par ${par})" ]] ||
  fail "the share line is \"${share}\""
e2e_close
e2e_wait_exit
