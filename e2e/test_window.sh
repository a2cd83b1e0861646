# The game opens a white 325 x 500 window titled "Tessaly" and ends with status 0 when it is closed.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch

read -r w h < <(e2e_size)
[[ "${w} ${h}" == "325 500" ]] || fail "window is ${w} x ${h}, expected 325 x 500"

e2e_wait_pixel "${E2E_DIR}/start.png" 320 495 255,255,255 ||
  fail "bottom-right corner is $(e2e_pixel "${E2E_DIR}/start.png" 320 495), expected white"

e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after closing the window"
echo "PASS"
