# The first start writes the default config.ini byte for byte and shows the main menu; Escape on it ends the
# program with status 0.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch

printf '[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n[Game]\r\nHeight=5\r\nMoves=35\r\nSkips=3\r\nTime limit=25000\r\nWidth=5\r\n\r\n' \
  >"${E2E_DIR}/expected.ini"
e2e_wait_file_is "${E2E_DIR}/run/config.ini" "${E2E_DIR}/expected.ini" ||
  fail "config.ini differs from the defaults:
$(od -An -c "${E2E_DIR}/run/config.ini")"

# The first row, "Single-player Standard", is drawn in black from (30, 40).
e2e_wait_dark "${E2E_DIR}/menu.png" "the first row" 30 40 200 25 -gt 50 || fail "no menu text in the first row"

e2e_press Escape
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after Escape on the main menu"
echo "PASS"
