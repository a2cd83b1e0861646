# Each mode starts from the main menu and shows its board; a left click places a piece where the pointer is;
# Escape returns to the main menu; closing the window ends the program with status 0.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch

# Board: at (10, 135), 305 pixels square, 5 x 5 cells of 61 pixels. Cell (2, 2) spans x 132..193, y 257..318.
for row in 0 1 2 3; do
  e2e_tap 60 $((52 + 45 * row))
  e2e_point 5 480     # off the board
  e2e_wait_pixel "${E2E_DIR}/mode${row}.png" 162 310 191,191,191 || fail "mode ${row}: no empty board"
  [[ "$(e2e_pixel "${E2E_DIR}/mode${row}.png" 131 300)" == "0,0,0" ]] || fail "mode ${row}: no grid line"

  # The centre cell of every piece lands on cell (2, 2); the pointer leaves once the game has taken the click.
  e2e_place 162 287 "${E2E_DIR}/taken${row}.png" || fail "mode ${row}: the click on the board was not taken"
  e2e_point 5 480
  e2e_wait_pixel "${E2E_DIR}/placed${row}.png" 162 310 255,165,0 || fail "mode ${row}: piece not placed"
  [[ "${row}" == 0 ]] && cp "${E2E_DIR}/placed0.png" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null || true

  e2e_press Escape
  e2e_wait_main_menu "${E2E_DIR}/back${row}.png" || fail "mode ${row}: Escape did not return to the main menu"
done

e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after closing the window"
echo "PASS"
