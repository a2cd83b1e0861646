# A "Height" of 600 opens a 400 x 600 window with the menu scaled by 600 / 500.
source "$(dirname "$0")/lib.sh"
e2e_start_display
mkdir -p "${E2E_DIR}/run"
printf '[Display]\r\nHeight=600\r\n\r\n' > "${E2E_DIR}/run/config.ini"
e2e_launch

read -r w h < <(e2e_size)
[[ "${w} ${h}" == "400 600" ]] || fail "window is ${w} x ${h}, expected 400 x 600"
# At scale 1.2 the menu stands at (36, 48) with rows of 29 + 24 = 53 pixels: "Exit" is row 6 at y 366.
e2e_wait_dark "${E2E_DIR}/menu.png" "Exit" 36 366 60 29 -gt 20 || fail "no scaled Exit row"
e2e_tap 50 380
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after Exit"
echo "PASS"
