# The settings menu changes config.ini; Escape returns to the main menu, whose "Exit" row ends the program.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_launch
ini="${E2E_DIR}/run/config.ini"

e2e_tap 60 232          # "Settings"
e2e_wait_settings_menu "${E2E_DIR}/settings.png" || fail "Settings did not open the settings menu"
e2e_tap 60 52           # "Glass: On" -> off
e2e_wait_file_holds "${ini}" $'^Glass=0\r$' || fail "Glass was not saved as 0"
e2e_tap 60 97 3         # "Fade time: 20", right click -> 16
e2e_wait_file_holds "${ini}" $'^FadeDuration=16.0000000\r$' || fail "FadeDuration was not saved as 16"
e2e_tap 60 142          # "Pieces: 35", left click -> 36
e2e_wait_file_holds "${ini}" $'^Moves=36\r$' || fail "Moves was not saved as 36"
cp "${ini}" "${E2E_DIR}/before-seed.ini"
e2e_point 5 480
e2e_wait_still "${E2E_DIR}/before-seed.png" || fail "the settings menu never came to rest"
e2e_tap 60 322          # "Random Seed: Random" -> 1, never saved
e2e_point 5 480
e2e_wait_changed "${E2E_DIR}/seed.png" "${E2E_DIR}/before-seed.png" 30 310 280 25 || fail "the seed row did not change"

e2e_press Escape        # back to the main menu
e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "Escape in the settings menu did not return to the main menu"
e2e_running || fail "Escape in the settings menu ended the program"
e2e_tap 40 322          # "Exit"
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after Exit"
# Once the game has ended, the store has written all it was given.
cmp -s "${ini}" "${E2E_DIR}/before-seed.ini" || fail "changing the seed wrote config.ini"
echo "PASS"
