# The look is chosen on the settings menu's row 7 with the mouse and with the keys, saved to config.ini only
# once a look other than Classic is chosen, and kept by a restart; each look colours the board as its palette
# says, a taken cell under the piece carrying a cross in Colour-safe and Dark.
#   E2E_SCREENSHOTS=DIR keeps a screenshot of a game in each look there (look-classic.png, ...).
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch
ini="${E2E_DIR}/run/config.ini"

# Menu rows at the default height: row i's middle is at y 52 + 45 i. Settings is row 4 of the main menu,
# the look row 7 of the settings menu.
look_is() { e2e_wait_file_holds "${ini}" $'^Look='"$1"$'\r$'; }

e2e_tap 60 232          # "Settings"
e2e_wait_settings_menu "${E2E_DIR}/settings.png" || fail "Settings did not open the settings menu"
grep -q '^Look=' "${ini}" && fail "a look was written before the player chose one"
e2e_tap 60 367          # "Look: Classic", left click -> Colour-safe
look_is Colour-safe || fail "a left click did not choose Colour-safe"
e2e_tap 60 367 3        # right click -> back to Classic
look_is Classic || fail "a right click did not step back to Classic"

# The keys: with the pointer away nothing is highlighted; Up highlights "Return to main menu", Up again the
# look row; Right steps on, Left back.
e2e_point 5 480
e2e_press Up
e2e_press Up
e2e_press Right
look_is Colour-safe || fail "Right did not step on to Colour-safe"
e2e_press Right
look_is Dark || fail "Right did not step on to Dark"
e2e_press Left
look_is Colour-safe || fail "Left did not step back to Colour-safe"
e2e_press Right
look_is Dark || fail "Right did not step on to Dark again"
e2e_wait_pixel "${E2E_DIR}/settings-dark.png" 300 20 22,24,30 || fail "the settings menu is not dark"

# A restart keeps the look.
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after closing the window"
e2e_launch
e2e_wait_pixel "${E2E_DIR}/restarted.png" 300 20 22,24,30 || fail "the restarted game is not dark"
grep -q $'^Look=Dark\r$' "${ini}" || fail "the restart changed the look in config.ini"

# A Custom game with seed 1 in each look: piece 34 (110 / 010 / 110) placed with its middle on cell (2, 2),
# then piece 8 (110 / 010 / 010) held with its middle on cell (1, 1): over the free cells (0, 0) and (1, 2)
# and the taken (1, 1). The board stands at (10, 135), its cells 61 pixels apart; cell (i, j)'s middle is at
# (40 + 61 i, 165 + 61 j). Glass is on: the lower half of a cell shows its own colour.
# Each screen is waited for before the next input. seed.png keeps the settings menu of the look in use: the
# main menu differs from it in row 0 ("Single-player Standard", not "Glass: On").
e2e_tap 60 232          # "Settings"
e2e_point 5 480
e2e_wait_still "${E2E_DIR}/before-seed.png" || fail "the settings menu never came to rest"
e2e_tap 60 322          # "Random Seed: 1"
e2e_point 5 480
e2e_wait_changed "${E2E_DIR}/seed.png" "${E2E_DIR}/before-seed.png" 30 310 280 25 || fail "the seed row did not change"
# The row's highlight fades as the pointer leaves it.
e2e_wait_still "${E2E_DIR}/seed.png" || fail "the settings menu never came to rest"
# Whether screenshot $1 shows pixels ($2, $3) in "R,G,B" $4, ($5, $6) in $7, and so on.
pixels_are() {
  local shot=$1
  shift
  while (($#)); do
    [[ "$(e2e_pixel "${shot}" "$1" "$2")" == "$3" ]] || return 1
    shift 3
  done
}
check_game() {          # look name, file name, fits, taken, on the taken cell's diagonal, filled
  e2e_press Escape      # back to the main menu
  e2e_wait_changed "${E2E_DIR}/main-$2.png" "${E2E_DIR}/seed.png" 30 40 280 25 || fail "$1: Escape did not leave the settings menu"
  e2e_tap 60 142        # "Single-player Custom"
  e2e_wait_changed "${E2E_DIR}/game-$2.png" "${E2E_DIR}/main-$2.png" 0 450 325 50 || fail "$1: no Custom game"
  e2e_place 162 287 "${E2E_DIR}/taken-$2.png" || fail "$1: the click on (2, 2) was not taken"   # place on (2, 2)
  e2e_point 101 226     # hold on (1, 1)
  local shot="${E2E_DIR}/look-$2.png"
  e2e_wait_shot "$1: the piece placed, the next held" "${shot}" pixels_are 40 180 "$3" 101 241 "$4" 111 236 "$5" 162 302 "$6" || {
    [[ "$(e2e_pixel "${shot}" 40 180)" == "$3" ]] || fail "$1: a free cell under the piece is not $3"
    [[ "$(e2e_pixel "${shot}" 101 241)" == "$4" ]] || fail "$1: the taken cell under the piece is not $4"
    [[ "$(e2e_pixel "${shot}" 111 236)" == "$5" ]] || fail "$1: the taken cell's diagonal is not $5"
    fail "$1: a filled cell is not $6"
  }
  if [[ -n "${E2E_SCREENSHOTS:-}" ]]; then cp "${shot}" "${E2E_SCREENSHOTS}/look-$2.png"; fi
  e2e_press Escape      # leave the game
  e2e_tap 60 232        # "Settings"
  e2e_point 5 480
  e2e_wait_shows "${E2E_DIR}/settings-$2.png" "${E2E_DIR}/seed.png" || fail "$1: Settings did not open"
}
check_game Dark dark "110,190,250" "140,30,30" "240,240,240" "240,170,40"
e2e_tap 60 367          # Dark -> Classic
look_is Classic || fail "a click did not step on from Dark to Classic"
e2e_point 5 480
e2e_wait_pixel "${E2E_DIR}/seed.png" 300 20 255,255,255 || fail "the settings menu is not white in Classic"
e2e_wait_still "${E2E_DIR}/seed.png" || fail "the settings menu never came to rest"
check_game Classic classic "0,255,0" "255,0,0" "255,0,0" "255,165,0"
e2e_tap 60 367          # Classic -> Colour-safe
look_is Colour-safe || fail "the look chosen last is not in config.ini"
e2e_point 5 480
e2e_wait_changed "${E2E_DIR}/seed-colour-safe.png" "${E2E_DIR}/seed.png" || fail "the settings menu did not show Colour-safe"
e2e_wait_still "${E2E_DIR}/seed.png" || fail "the settings menu never came to rest"
check_game Colour-safe colour-safe "110,190,250" "140,30,30" "240,240,240" "240,170,40"

e2e_press Escape
e2e_wait_changed "${E2E_DIR}/main-last.png" "${E2E_DIR}/seed.png" 30 40 280 25 || fail "Escape did not leave the settings menu"
e2e_tap 40 322          # "Exit"
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after Exit"
echo "PASS"
