# A window the player resizes shows, pixel for pixel, what a fresh start with that "Height" shows (centred in
# white where it is wider), a click lands on the cell under the pointer, and it cannot be made smaller than
# the default window.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_wm

e2e_reference 600

e2e_launch
e2e_dismiss_hint
# At 600 the board is 370 pixels from (15, 160), cells of 74 (the footer of a tenth of the height took 10).
# 700 x 600 is not wide enough for side by side: the board would gain less than a quarter.
e2e_check_size 400 600 600 0 200 350
e2e_check_size 700 600 600 150 200 345

# No smaller than the default window: the game's text lines are written for its width.
xdotool windowsize "${E2E_WID}" 100 100
sleep 0.5
read -r w h < <(e2e_size)
((w >= 325 && h >= 500)) || fail "the window could be made ${w} x ${h}, smaller than 325 x 500"

e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
echo "PASS"
