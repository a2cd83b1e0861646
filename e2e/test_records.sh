# Records and how to play. The main menu below the band is, pixel for pixel, the menu of the game before the
# band (e2e/reference/main-menu-500.png), with the first start's hint in the band and without it. The rules
# open by F1 and by their button, step on and back by the arrow keys and by their buttons, show a board on
# every page, and close with Escape. Three Standard games ended by skips are listed on the records page best
# first, counted, and charted in the order played with the best marked; a restart shows the same page; a
# hostile records.ini is not shown, not rewritten, and told on stderr in one line.
#   E2E_SCREENSHOTS=DIR keeps the records page (records.png) and the first rules page (rules.png) there.
source "$(dirname "$0")/lib.sh"
e2e_start_display

day=2027-01-04
E2E_WRAP=(env "LD_PRELOAD=${LD_PRELOAD:+${LD_PRELOAD}:}/usr/\$LIB/faketime/libfaketime.so.1" "FAKETIME=@${day} 12:00:00")
run="${E2E_DIR}/run"
records="${run}/records.ini"
shots="${E2E_DIR}/shots"
mkdir -p "${shots}"
reference="$(dirname "$0")/reference/main-menu-500.png"

# Fails with $3 unless screenshots $1 and $2 are the same below the band (from y 40 down).
same_below_band() {
  e2e_crop "$1" "${shots}/a.png" 0 40 325 460
  e2e_crop "$2" "${shots}/b.png" 0 40 325 460
  e2e_same "${shots}/a.png" "${shots}/b.png" "$3"
}
# Pixels that are not the white background in the box ($2, $3, width $4, height $5) of screenshot $1.
coloured_pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'r + g + b < 2.9' -format '%[fx:int(w*h*mean+0.5)]' info:
}
played() { grep -a '^Played=' "${records}" 2>/dev/null | head -n 1 | tr -dc 0-9 || true; }
played_is_not() { [[ "$(played)" != "$1" ]]; }
# Waits until the window shows a screen other than screenshot $2 and has come to rest there, keeping the
# screenshot as $1.
wait_new_screen() {
  e2e_wait_changed "$1" "$2" && e2e_wait_still "$1"
}
# Waits until the window shows screenshot $2, keeping the screenshot as $1; fails with $3 and how many
# pixels differ when it never does.
wait_same() {
  e2e_wait_shows "$1" "$2" || e2e_same "$1" "$2" "$3"
}
# Waits until the window shows the main menu of reference $2 below the band, keeping the screenshot as $1;
# fails with $3 when it never does.
wait_menu_below_band() {
  e2e_wait_shows "$1" "$2" 0 40 325 460 || same_below_band "$1" "$2" "$3"
}
# Whether screenshot $1 shows a rules page: a board in its picture.
rules_page() { (($(coloured_pixels "$1" 82 62 160 160) > 20000)); }
# Whether screenshot $1 shows a page with its title in the band (the records, the rules), where the main menu
# has none.
titled_page() { e2e_dark_is "$1" 180 6 35 22 -gt 50; }
# Waits until the window shows a page with a title, at rest, keeping the screenshot as $1.
wait_page() {
  e2e_wait_shot "a page with a title" "$1" titled_page && e2e_wait_still "$1"
}
# Whether screenshot $1 shows a game's end in the default window: its lines, in the notice's dark blue, on
# the board.
game_over() { e2e_colour_more "$1" 10 135 305 305 0,0,100 50; }
# Skips by the right button in the game on screen, each skip waited for on the score panel, until the game
# is over; $1 names the game in failures.
skip_to_end() {
  local i
  for i in $(seq 1 80); do
    e2e_shot "${shots}/skipping.png"
    game_over "${shots}/skipping.png" && return 0
    e2e_tap 5 480 3
    e2e_wait_changed "${shots}/skipped.png" "${shots}/skipping.png" 0 450 325 50 || fail "$1: a skip was not taken"
  done
  fail "$1: 80 skips did not end it"
}

# The pointer starts in the screen's corner, which is the window's: on no row, nor on the band's buttons.
xdotool mousemove 0 0
e2e_launch "${run}"
e2e_point 1 1
wait_menu_below_band "${shots}/first.png" "${reference}" "the main menu of a first start below the band"
(($(e2e_dark_pixels "${shots}/first.png" 10 25 200 14) > 40)) || fail "a first start shows no hint in the band"

# The rules by F1: a board on every page (the picture's middle is no background), pages that differ, Right
# and Left, then the Next and Previous buttons, and Escape back to the menu.
e2e_press F1
wait_page "${shots}/rules1.png" || fail "F1 did not open the rules"
rules_page "${shots}/rules1.png" || fail "the first rules page shows no board"
for page in 2 3 4 5; do
  e2e_press Right
  wait_new_screen "${shots}/rules${page}.png" "${shots}/rules$((page - 1)).png" || fail "rules page ${page} is the page before"
  rules_page "${shots}/rules${page}.png" || fail "rules page ${page} shows no board"
done
e2e_press Left
wait_same "${shots}/rules-left.png" "${shots}/rules4.png" "Left on the last rules page"
e2e_tap 40 471
wait_same "${shots}/rules-previous.png" "${shots}/rules3.png" "a click on Previous"
e2e_tap 285 471
wait_same "${shots}/rules-next.png" "${shots}/rules4.png" "a click on Next"
e2e_press Escape
e2e_point 1 1
wait_menu_below_band "${shots}/after-rules.png" "${reference}" "the main menu without the hint below the band"
(($(e2e_dark_pixels "${shots}/after-rules.png" 10 25 200 14) == 0)) || fail "the hint stays once the rules were seen"
# By the mouse: the band's button, and Back.
e2e_tap 130 13
wait_same "${shots}/rules-click.png" "${shots}/rules1.png" "the rules opened by their button"
e2e_tap 30 17
e2e_wait_main_menu "${shots}/back.png" || fail "Back did not leave the rules"
e2e_point 1 1
wait_same "${shots}/after-back.png" "${shots}/after-rules.png" "the menu after Back"
[[ ! -e "${records}" ]] || fail "records.ini was written before a game ended"

# Three Standard games ended by skips; the second places its first piece on the middle cell, so that it is
# the best of the three.
play_standard() {
  local before
  before=$(played)
  e2e_tap 60 52
  e2e_point 5 480
  e2e_wait_board "${shots}/standard.png" || fail "no Standard game"
  if [[ "$1" == place ]]; then
    e2e_place 162 287 "${shots}/placed.png" || fail "no piece placed on the middle cell"
    e2e_point 5 480
  fi
  skip_to_end "a Standard game"
  e2e_wait_until "records.ini counts the game" played_is_not "${before}" ||
    fail "a Standard game ended by skips was not recorded"
  e2e_press Return
  e2e_point 1 1
  e2e_wait_main_menu "${shots}/menu.png" || fail "Return after the game's end did not show the main menu"
}
play_standard skip
play_standard place
play_standard skip
[[ "$(played)" == 3 ]] || fail "records.ini counts $(played) games, not 3: $(cat -v "${records}")"
mapfile -t scores < <(grep -a "^[0-9]*=${day} " "${records}" | sort -n | awk '{ print $2 }')
((${#scores[@]} == 3)) || fail "records.ini does not keep three games of ${day}: $(cat -v "${records}")"
((scores[1] > scores[0] && scores[1] > scores[2])) || fail "the game that placed a piece is not the best: ${scores[*]}"
# Each game keeps its code and its 35 moves.
while read -r line; do
  (($(wc -w <<<"${line}") == 3 + 35)) || fail "a game is kept without its 35 moves: ${line}"
done < <(grep -a "^[0-9]*=${day} " "${records}")

# The records page by R: three rows of the ten best (none under them), three bars in the order played (the
# longer a bar, the lower its score: all three are below zero), a dot under the best one only.
check_records_page() {
  local i
  for i in 0 1 2; do
    (($(e2e_dark_pixels "$1" 20 $((101 + 15 * i)) 200 13) > 30)) || fail "row $((i + 1)) of the ten best is empty"
  done
  (($(e2e_dark_pixels "$1" 20 $((101 + 15 * 3)) 200 13) == 0)) || fail "the ten best list more than three games"
  # The darkness of each column of the chart, left to right.
  mapfile -t columns < <(/usr/bin/convert "$1" -crop 283x160+30+288 +repage -colorspace gray -threshold 50% -negate \
    -scale 283x1! -depth 16 txt:- | awk -F'[()]' 'NR > 1 { split($2, v, ","); print int(v[1] / 655.35) }')
  local bars=() x=0 start=-1
  for x in "${!columns[@]}"; do
    if ((columns[x] > 0 && start < 0)); then start=${x}; fi
    if ((columns[x] == 0 && start >= 0)); then bars+=("$(((start + x - 1) / 2))"); start=-1; fi
  done
  ((${#bars[@]} == 3)) || fail "the chart shows ${#bars[@]} marks, not 3 (columns: ${columns[*]})"
  local runs=() lengths=()
  for x in "${bars[@]}"; do
    local column
    column=$(/usr/bin/convert "$1" -crop 1x160+$((30 + x))+288 +repage -colorspace gray -threshold 50% txt:- |
      awk 'NR > 1 { print ($0 ~ /#000000|black/) ? 1 : 0 }' | tr -d '\n')
    runs+=("$(grep -o '1\+' <<<"${column}" | wc -l)")
    lengths+=("$(grep -o '1\+' <<<"${column}" | head -n 1 | wc -c)")
  done
  [[ "${runs[*]}" == "1 2 1" ]] || fail "the best is not marked under the second bar alone (runs ${runs[*]})"
  ((lengths[1] < lengths[0] && lengths[1] < lengths[2])) || fail "the bars are not in the order played (${lengths[*]})"
  (((lengths[0] - lengths[2]) * (scores[2] - scores[0]) >= 0)) || fail "the bars do not follow the scores (${lengths[*]} for ${scores[*]})"
}
e2e_press r
# The pars of the three deals (found while they were played, or searched now that the records are shown)
# stand beside them, in a column right of the rows' box: the page is at rest once all three are there.
test_pars() { [[ "$(pars)" == "$1" ]]; }
pars() { sed -n '/^\[Par\]/,/^$/p' "${records}" | grep -ac '^[0-9A-Z]*=' || true; }
# The search runs at the lowest priority: on a loaded machine (a sanitizer build, other journeys beside it)
# it gets only what is left over, so it is given up to 120 s.
E2E_WAIT_SECONDS=120 e2e_wait_until "three pars in records.ini" test_pars 3 ||
  fail "records.ini keeps $(pars) pars, not 3"
e2e_wait_dark "${shots}/pars.png" "the pars" 280 101 35 43 -gt 30 || fail "the records show no pars"
wait_page "${shots}/records.png" || fail "R did not show the records"
check_records_page "${shots}/records.png"
if [[ -n "${E2E_SCREENSHOTS:-}" ]]; then
  cp "${shots}/records.png" "${E2E_SCREENSHOTS}/records.png"
  cp "${shots}/rules1.png" "${E2E_SCREENSHOTS}/rules.png"
fi
# The other pages by Right and by the > button, and back to Standard by Left.
e2e_press Right
wait_new_screen "${shots}/survival.png" "${shots}/records.png" || fail "Right shows no other page"
e2e_tap 250 17
wait_new_screen "${shots}/daily.png" "${shots}/survival.png" || fail "> shows no other page"
e2e_press Left
e2e_press Left
wait_same "${shots}/records-again.png" "${shots}/records.png" "the Standard page after Left, Left"
e2e_press Escape
e2e_point 1 1
wait_menu_below_band "${shots}/menu-after.png" "${reference}" "the main menu after the records"
e2e_close
e2e_wait_exit
cp "${records}" "${E2E_DIR}/kept.ini"

# A restart keeps them: the same page, by the band's button.
e2e_launch "${run}"
e2e_tap 45 13
wait_page "${shots}/records-restart.png" || fail "the band's button did not show the records after a restart"
e2e_point 1 1
e2e_wait_still "${shots}/records-restart.png" || fail "the records page never came to rest after a restart"
check_records_page "${shots}/records-restart.png"
e2e_same "${shots}/records-restart.png" "${shots}/records.png" "the records page after a restart"
e2e_close
e2e_wait_exit

# A hostile records.ini: a game with a score of 999 under a count that is none. Not shown (the page is that
# of no games, the best score of config.ini from before aside), not rewritten after a game, told in one line.
hostile="${E2E_DIR}/hostile"
mkdir -p "${hostile}"
printf '[Display]\r\nHeight=500\r\n\r\n' >"${hostile}/config.ini"
printf '[Standard]\r\n1=2027-01-01 999 -\r\nPlayed=many\r\n' >"${hostile}/records.ini"
cp "${hostile}/records.ini" "${E2E_DIR}/hostile.ini"
e2e_launch "${hostile}"
e2e_point 1 1
wait_menu_below_band "${shots}/hostile-menu.png" "${reference}" "the main menu with a hostile records.ini"
e2e_wait_file_holds "${E2E_DIR}/game.err" 'records' || true
(($(grep -c 'records' "${E2E_DIR}/game.err") == 1)) || fail "stderr does not tell the hostile records.ini in one line: $(cat "${E2E_DIR}/game.err")"
grep -q 'records.ini' "${E2E_DIR}/game.err" || fail "stderr does not name records.ini"
e2e_press r
wait_page "${shots}/hostile-records.png" || fail "R did not show the records"
(($(e2e_dark_pixels "${shots}/hostile-records.png" 20 $((101 + 15)) 200 13) == 0)) || fail "a hostile records.ini is shown"
e2e_press Escape
e2e_wait_main_menu "${shots}/hostile-back.png" || fail "Escape did not leave the records"
records="${hostile}/records.ini"
before=""
e2e_tap 60 52
e2e_point 5 480
e2e_wait_board "${shots}/hostile-game.png" || fail "no Standard game in the hostile directory"
skip_to_end "the game in the hostile directory"
e2e_wait_file_holds "${hostile}/config.ini" '^\[Scores\]' || fail "the game in the hostile directory did not end"
e2e_press Return
e2e_wait_main_menu "${shots}/hostile-end.png" || fail "Return after the game's end did not show the main menu"
e2e_close
e2e_wait_exit
cmp -s "${hostile}/records.ini" "${E2E_DIR}/hostile.ini" || fail "a hostile records.ini was rewritten: $(cat -v "${hostile}/records.ini")"
(($(grep -c 'records' "${E2E_DIR}/game.err") == 1)) || fail "the hostile records.ini is told more than once: $(cat "${E2E_DIR}/game.err")"
echo "records journey passed"
