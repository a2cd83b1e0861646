# A game played to its end, then watched: W on the main menu replays the game that ended last, paused (P)
# and stepped a move at a time (the right arrow), and at three moves the board and the score panel are the
# screenshots taken during play with the pointer off the board, pixel for pixel (no piece hovers in a
# replay between moves); so does a Standard game watched from the records screen.
# From the records too, Ctrl+1 watches the par game of that Standard game's deal: the replay is shown, and
# played to its end its score is the score of the same moves played in a game of the deal's code, the par
# records.ini keeps. Then today's deal played to its end: its par is found while it is played, kept in
# daily.ini, shown on the result screen beside the score and carried by the share line.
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
# place (the right half of its last line), which play does not draw, and without the board's top left cell:
# between moves a replay shows no piece, and play, its pointer off the board, may show there the one cell of
# the piece's box that reaches the board.
board_and_panel() {
  e2e_crop "$1" "$2" 0 125 325 375
  /usr/bin/convert "$2" -fill black -draw "rectangle 162,345 325,375" -draw "rectangle 10,10 71,71" "$2"
}
# The same in the order e2e_wait_layout cuts: into $1 from $2.
cut_board_and_panel() { board_and_panel "$2" "$1"; }
# The score panel under the board (its lines change with every move), and its first line's left half, the
# score.
panel=(0 440 325 60)
score_line=(0 440 162 28)
# Whether the clipboard holds $1 (kept in share).
share_is() {
  share=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [[ "${share}" == "$1" ]]
}
is_shot() { [[ " ${shots[*]} " == *" $1 "* ]]; }

# Sends a move to the game in play, a click of button $3 (default 1) at ($1, $2), and waits until the game
# has taken it: its score panel changes.
play_move() {
  e2e_shot "${E2E_DIR}/before-move.png"
  e2e_tap "$1" "$2" "${3:-1}"
  e2e_wait_changed "${E2E_DIR}/after-move.png" "${E2E_DIR}/before-move.png" "${panel[@]}" ||
    fail "the game did not take the move at ($1, $2)"
}
# Waits for the board and the panel to come to rest (the fades of a clear end), the pointer off the board as
# a replay shows no piece between moves, keeping the window as $1, and cuts them into $1 with -board before
# .png.
settled_shot() {
  e2e_point 5 480
  e2e_wait_still "$1" 0 125 325 375 || fail "the board never came to rest for $(basename "$1")"
  board_and_panel "$1" "${1%.png}-board.png"
}
# In a replay just paused, steps to each of the moves after $2 and waits until the board and the panel are the
# screenshot of play named $1<move>-board.png; $3 says which game it is.
compare_steps() {
  local played=0 i
  for i in $2; do
    while ((played < i)); do
      e2e_press Right
      played=$((played + 1))
    done
    e2e_wait_layout "${E2E_DIR}/watched-$1${i}.png" "${E2E_DIR}/$1${i}-board.png" cut_board_and_panel \
      "after move ${i}, $3 differs from the game played"
  done
}
# Presses key $1 in a replay and waits until the replay's line (how far it is, paused or fast) changes.
replay_key() {
  e2e_shot "${E2E_DIR}/before-key.png"
  e2e_press "$1"
  e2e_wait_changed "${E2E_DIR}/after-key.png" "${E2E_DIR}/before-key.png" 162 470 163 30 ||
    fail "the replay did not take $1"
}
# Leaves a game that is over (a click on it) and waits for the main menu.
to_main_menu() {
  e2e_tap 162 250
  e2e_point 1 1
  e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "the click after the end did not return to the main menu"
}

E2E_ARGS=(--play "${code}")
e2e_launch
e2e_wait_board "${E2E_DIR}/board.png" || fail "--play shows no board"
# The first move takes three seconds (the time it took is part of the game kept), so that the replay can be
# paused before it comes.
sleep 3
for i in $(seq 1 ${#cells[@]}); do
  IFS=, read -r x y <<<"${cells[i - 1]}"
  play_move "$(cell_x "${x}")" "$(cell_y "${y}")"
  if is_shot "${i}"; then settled_shot "${E2E_DIR}/play${i}.png"; fi
done
play_move 5 480 3
settled_shot "${E2E_DIR}/over.png"
to_main_menu
E2E_ARGS=()

e2e_press w
e2e_wait_board "${E2E_DIR}/replay.png" || fail "W shows no replay"
replay_key p
compare_steps play "${shots[*]}" "the replay"
# The rest of the game at four times its pace: it ends as it did.
e2e_press f
e2e_press p
e2e_wait_layout "${E2E_DIR}/replay-end.png" "${E2E_DIR}/over-board.png" cut_board_and_panel \
  "the replay does not end as the game did"
e2e_press Escape
e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "Escape did not leave the replay"
e2e_close
e2e_wait_exit

# A Standard game from the main menu (its pieces unknown: one on the middle cell, where any fits an empty
# board, then right clicks), watched from the records screen (R, then 1 for the best game).
dir="${E2E_DIR}/records"
e2e_launch "${dir}"
e2e_tap 60 52
e2e_wait_board "${E2E_DIR}/board.png" || fail "Standard shows no board"
sleep 3 # the first move's time, as above
play_move "$(cell_x 2)" "$(cell_y 2)"
settled_shot "${E2E_DIR}/standard1.png"
for i in $(seq 2 35); do
  play_move 5 480 3
  if ((i == 12 || i == 30)); then settled_shot "${E2E_DIR}/standard${i}.png"; fi
done
to_main_menu
records="${dir}/records.ini"
e2e_wait_file_holds "${records}" '^1=' || fail "the game is not in records.ini: $(cat -v "${records}")"
game_code=$(sed -n 's/^1=[0-9-]\{10\} -\{0,1\}[0-9]\{1,\} \([0-9A-Z]\{1,\}\) .*/\1/p' "${records}")
[[ -n "${game_code}" ]] || fail "records.ini keeps the game without its code: $(cat -v "${records}")"
e2e_press r
e2e_wait_dark "${E2E_DIR}/records-page.png" "the ten best's first row" 20 101 200 13 -gt 30 ||
  fail "R shows no records page"
e2e_press 1
e2e_wait_board "${E2E_DIR}/replay.png" || fail "1 on the records shows no replay"
replay_key p
compare_steps standard "1 12 30" "the game watched from the records"
e2e_press Escape
e2e_wait_dark "${E2E_DIR}/records-page.png" "the ten best's first row" 20 101 200 13 -gt 30 ||
  fail "Escape from the replay did not return to the records"

# The par of its deal: kept in records.ini (found while it was played, or searched now that the records are
# shown).
e2e_wait_file_holds "${records}" "^${game_code}=" || fail "records.ini keeps no par: $(cat -v "${records}")"
read -r par par_moves < <(sed -n 's/^'"${game_code}"'=\(.*\)\r$/\1/p' "${records}")
[[ "${par}" =~ ^-?[0-9]+$ ]] || fail "the par kept is not a score: ${par}"
moves=(${par_moves})
e2e_close
e2e_wait_exit

# The par's moves played in a game of the code, to the score they make.
E2E_ARGS=(--play "${game_code}")
e2e_launch "${E2E_DIR}/par"
e2e_wait_board "${E2E_DIR}/board.png" || fail "--play shows no board"
for move in "${moves[@]}"; do
  if [[ "${move}" == s ]]; then
    play_move 5 480 3
  else
    play_move "$(cell_x "${move%.*}")" "$(cell_y "${move#*.}")"
  fi
done
e2e_wait_still "${E2E_DIR}/par-played.png" "${panel[@]}" || fail "the par game played never came to its end"
e2e_crop "${E2E_DIR}/par-played.png" "${E2E_DIR}/par-played-score.png" "${score_line[@]}"
e2e_close
e2e_wait_exit
E2E_ARGS=()

# At the next start the records show the par beside the game, and Ctrl+1 watches the par game: a replay
# ("Replay 0/35" in the panel's last line) that, stepped to its end, scores what its moves scored in play.
e2e_launch "${dir}"
e2e_press r
e2e_wait_dark "${E2E_DIR}/records-par.png" "the first row's par" 280 101 35 13 -gt 10 ||
  fail "the records show no par beside the game"
e2e_press ctrl+1
e2e_wait_board "${E2E_DIR}/par-replay.png" || fail "Ctrl+1 on the records shows no replay"
e2e_wait_dark "${E2E_DIR}/par-replay.png" "the replay's line" 162 470 163 30 -gt 20 ||
  fail "the par game is not shown as a replay"
for _ in "${moves[@]}"; do e2e_press Right; done
e2e_wait_layout "${E2E_DIR}/par-end.png" "${E2E_DIR}/par-played-score.png" e2e_cut \
  "the par game watched does not score the par ${par} its moves score in play" "${score_line[@]}"
e2e_press Escape
e2e_wait_dark "${E2E_DIR}/records-page.png" "the ten best's first row" 20 101 200 13 -gt 30 ||
  fail "Escape from the par game did not return to the records"
e2e_close
e2e_wait_exit

# Today's deal, skipped piece by piece until its par is in daily.ini (the search is done by the next move),
# then to its end. The search runs at the lowest priority: on a loaded machine (a sanitizer build, other
# journeys beside it) it may not be done by the last piece, which then waits for it, for up to 120 s.
dir="${E2E_DIR}/daily"
e2e_launch "${dir}"
e2e_tap 60 277
e2e_wait_board "${E2E_DIR}/board.png" || fail "Today's deal shows no board"
moves=0
has_par() { grep -q '^\[Par\]' "${dir}/daily.ini" 2>/dev/null; }
until has_par || ((moves == 34)); do
  play_move 5 480 3
  moves=$((moves + 1))
done
E2E_WAIT_SECONDS=120 e2e_wait_until "today's par in daily.ini" has_par ||
  fail "no par in daily.ini after ${moves} moves: $(cat -v "${dir}/daily.ini")"
while ((moves < 35)); do
  play_move 5 480 3
  moves=$((moves + 1))
done
e2e_wait_file_holds "${dir}/daily.ini" '^[0-9-]\{10\}=-238'$'\r''$' ||
  fail "daily.ini does not hold the day's score: $(cat -v "${dir}/daily.ini")"
day=$(sed -n 's/^\([0-9-]\{10\}\)=-238\r$/\1/p' "${dir}/daily.ini")
par=$(sed -n '/^\[Par\]/,$ s/^'"${day}"'=\(-\{0,1\}[0-9]\{1,\}\)\r$/\1/p' "${dir}/daily.ini")
[[ -n "${day}" && -n "${par}" ]] || fail "daily.ini does not hold the day's score and par: $(cat -v "${dir}/daily.ini")"
((par >= -238)) || fail "par ${par} is below the game played"
# The click after the end opens the result screen; the par stands right of the score (top 75).
e2e_tap 162 250
e2e_wait_dark "${E2E_DIR}/result.png" "the par beside the score" 200 75 100 25 -gt 50 || fail "no par beside the score"
e2e_press ctrl+c
share=""
e2e_wait_until "the share line on the clipboard" share_is "Tessaly daily deal ${day}: -238 points (par ${par})" ||
  fail "the share line is \"${share}\""
e2e_close
e2e_wait_exit
