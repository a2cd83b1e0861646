# The settings menu changes config.ini; Escape returns to the main menu, whose "Exit" row ends the program.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch
ini="${E2E_DIR}/run/config.ini"

e2e_click 60 232        # "Settings"
e2e_click 60 52         # "Glass: On" -> off
grep -q $'^Glass=0\r$' "${ini}" || fail "Glass was not saved as 0"
e2e_click 60 97 3       # "Fade time: 20", right click -> 16
grep -q $'^FadeDuration=16.0000000\r$' "${ini}" || fail "FadeDuration was not saved as 16"
e2e_click 60 142        # "Pieces: 35", left click -> 36
grep -q $'^Moves=36\r$' "${ini}" || fail "Moves was not saved as 36"
before=$(md5sum < "${ini}")
e2e_click 60 322        # "Random Seed: Random" -> 1, never saved
[[ "$(md5sum < "${ini}")" == "${before}" ]] || fail "changing the seed wrote config.ini"

e2e_key Escape          # back to the main menu
e2e_running || fail "Escape in the settings menu ended the program"
e2e_click 40 322        # "Exit"
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after Exit"
echo "PASS"
