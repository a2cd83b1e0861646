# Hostile game.ini files: with each, the game starts as usual, the main menu's row 5 offers today's deal as
# it does without a kept game, stderr says in one line why nothing is offered, the file is left as it is, and
# a game can be played.
source "$(dirname "$0")/lib.sh"
e2e_start_display
run="${E2E_DIR}/run"
kept="${run}/game.ini"
# Dark pixels of the main menu's row 5, the pointer away from every row (a highlighted row looks otherwise).
row5_dark() {
  e2e_point 5 480
  e2e_wait_still "${E2E_DIR}/menu.png" || fail "the main menu never came to rest"
  e2e_dark_pixels "${E2E_DIR}/menu.png" 30 265 280 25
}
err_lines() { grep -c . "${E2E_DIR}/game.err" || true; }
has_err_line() { (($(err_lines) > 0)); }

# A valid kept game: a Custom game with one skip, closed during play.
e2e_launch "${run}"
deal=$(row5_dark)  # today's deal: nothing is kept
e2e_tap 60 142     # Single-player Custom
e2e_wait_board "${E2E_DIR}/custom.png" || fail "no Custom game"
e2e_tap 162 287 3
e2e_wait_dark "${E2E_DIR}/skipped.png" "the score line" 10 450 150 25 -ne "$(e2e_dark_pixels "${E2E_DIR}/custom.png" 10 450 150 25)" ||
  fail "the skip did not change the score"
e2e_close
e2e_wait_exit
[[ -f "${kept}" ]] || fail "no game.ini to start from"
cp "${kept}" "${E2E_DIR}/valid.ini"
valid() { cat "${E2E_DIR}/valid.ini"; }

# Name and how game.ini is made.
ROWS=(
  "empty|: > game.ini"
  "truncated|valid | head -c 200 > game.ini"
  "not a number|valid | sed 's/^Width=5/Width=five/' > game.ini"
  "out of range|valid | sed 's/^Player=0/Player=7/' > game.ini"
  "a board larger than the settings allow|valid | sed 's/^Width=5/Width=101/' > game.ini"
  "a piece that is not one of the 35|valid | sed 's/^Coming=[0-9]*/Coming=35/' > game.ini"
  "over 64 KiB|{ valid; head -c 70000 /dev/zero | tr '\\0' ';'; } > game.ini"
  "a FIFO|mkfifo game.ini"
  "a link to a device|ln -s /dev/zero game.ini"
  "a link loop|ln -s game.ini game.ini"
)
for row in "${ROWS[@]}"; do
  name=${row%%|*}
  rm -rf "${kept}"
  (cd "${run}" && eval "${row#*|}")
  before=$(stat -c '%F %s %Y' "${kept}")
  [[ -f "${kept}" && ! -L "${kept}" ]] && sum=$(md5sum < "${kept}") || sum=""

  e2e_launch "${run}"
  (($(row5_dark) == deal)) || fail "${name}: row 5 offers a game"
  e2e_wait_until "a line on stderr" has_err_line || fail "${name}: nothing on stderr"
  [[ $(err_lines) == 1 ]] || fail "${name}: stderr is not one line: $(cat "${E2E_DIR}/game.err")"
  [[ "$(stat -c '%F %s %Y' "${kept}")" == "${before}" ]] || fail "${name}: game.ini changed at start-up"
  [[ -z "${sum}" || "$(md5sum < "${kept}")" == "${sum}" ]] || fail "${name}: game.ini was rewritten"
  e2e_tap 60 97      # a Survival game plays as usual
  e2e_wait_board "${E2E_DIR}/board.png" || fail "${name}: no Survival game"
  e2e_place 162 287 "${E2E_DIR}/taken.png" || fail "${name}: the click on the board was not taken"
  e2e_point 5 480
  e2e_wait_pixel "${E2E_DIR}/played.png" 162 310 255,165,0 || fail "${name}: no game after it"
  e2e_close
  e2e_wait_exit
  [[ "${E2E_STATUS}" == 0 ]] || fail "${name}: exit status ${E2E_STATUS}"
  echo "ok: ${name}"
done
echo "PASS"
