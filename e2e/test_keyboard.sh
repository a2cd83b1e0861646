# The game without a mouse: from the main menu to a game, a placement, a held arrow, a skip and back, and a
# setting stepped, all with keys while the pointer stays where it is.
source "$(dirname "$0")/lib.sh"
e2e_start_display
xdotool mousemove 0 0   # the pointer rests outside the window: nothing in the game is under it
e2e_launch
ini="${E2E_DIR}/run/config.ini"

# Board: at (10, 135), 5 x 5 cells of 61 pixels. Cell (1, 2) spans x 71..132, y 257..318.
e2e_press Down          # "Single-player Standard"
e2e_press Return
e2e_wait_pixel "${E2E_DIR}/game.png" 101 310 191,191,191 || fail "Return on the first row showed no empty board"

e2e_press Left          # the cursor starts on the middle cell (2, 2)
e2e_press Return        # every piece fits an empty board centred on (1, 2), and fills its middle cell
for i in 1 2 3; do e2e_press Right; done   # the hovering piece away from it, centred on (4, 2)
e2e_wait_pixel "${E2E_DIR}/placed.png" 101 310 255,165,0 || fail "Return did not place the piece at the cursor"
# The piece hovering at (4, 2) is drawn once the last Right has been taken: cell (0, 2) is then as it stays.
e2e_wait_still "${E2E_DIR}/placed.png" 10 135 305 305 || fail "the board never came to rest"

# A held arrow repeats: the cursor runs back from column 4 to column 0, and the piece's middle cell hovers on
# cell (0, 2) (x 10..71), turning it lime or red.
# The key is held for a second and a half: how long it is held is what makes it repeat.
xdotool keydown --window "${E2E_WID}" Left
sleep 1.5
xdotool keyup --window "${E2E_WID}" Left
e2e_wait_pixel_not "${E2E_DIR}/held.png" 40 310 "$(e2e_pixel "${E2E_DIR}/placed.png" 40 310)" || fail "a held arrow did not repeat"

# A skip changes the score line ("Score: 0" becomes "Score: -7").
score_before=$(e2e_dark_pixels "${E2E_DIR}/held.png" 10 450 150 25)
e2e_press BackSpace
e2e_wait_dark "${E2E_DIR}/skipped.png" "the score line" 10 450 150 25 -ne "${score_before}" ||
  fail "BackSpace did not skip (the score line kept ${score_before} dark pixels)"

e2e_press Escape
e2e_wait_main_menu "${E2E_DIR}/back.png" || fail "Escape did not return to the main menu"

# Settings: Up from nothing highlights "Exit", the next Up "Today's deal", the third "Settings".
e2e_press Up
e2e_press Up
e2e_press Up
e2e_press space
e2e_wait_settings_menu "${E2E_DIR}/settings.png" || fail "space on Settings did not open the settings menu"
for i in 1 2 3; do e2e_press Down; done   # "Pieces: 35"
e2e_press Right
e2e_wait_file_holds "${ini}" $'^Moves=36\r$' || fail "Right did not step Pieces up"
e2e_press Left
e2e_press Left
e2e_wait_file_holds "${ini}" $'^Moves=34\r$' || fail "Left did not step Pieces down"

e2e_press Escape
e2e_wait_main_menu "${E2E_DIR}/main.png" || fail "Escape in the settings menu did not return to the main menu"
e2e_running || fail "Escape in the settings menu ended the program"
e2e_press Escape
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after Escape on the main menu"
echo "PASS"
