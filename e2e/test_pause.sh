# Pausing: the focus given to another window during a Survival game for longer than the move's time limit
# leaves the game on, its board hidden under "Paused", and no skip made (Survival's first skip would end it);
# P resumes with the time that was left. P and Pause pause and resume by key.
source "$(dirname "$0")/lib.sh"
e2e_start_display
run="${E2E_DIR}/run"

# A time limit of 5 seconds, by hand, as a player would edit it.
e2e_launch "${run}"
e2e_close
e2e_wait_exit
sed -i 's/^Time limit=25000\r$/Time limit=5000\r/' "${run}/config.ini"
grep -q $'^Time limit=5000\r$' "${run}/config.ini" || fail "could not set the time limit"

# The time bar: red from y 10 down, at x 235; its height in pixels is the time left.
bar_height() {
  /usr/bin/convert "$1" -crop 1x120+235+10 +repage txt:- | grep -c 'srgb(255,51,51)' || true
}
board_hidden() { [[ "$(e2e_pixel "$1" 162 310)" == "255,255,255" ]]; }
paused_lines() { (($(e2e_dark_pixels "$1" 10 255 305 60) > 50)); }

board_shown() { ! board_hidden "$1"; }
paused() { board_hidden "$1" && paused_lines "$1"; }
# Shown again: the board, and time left on the bar.
resumed() { board_shown "$1" && (($(bar_height "$1") > 0)); }

e2e_launch "${run}"
xdotool windowfocus --sync "${E2E_WID}"   # as a window manager gives a new window the focus
e2e_tap 60 97     # Single-player Survival
e2e_wait_board "${E2E_DIR}/board.png" || fail "no Survival game"
e2e_place 162 287 "${E2E_DIR}/taken.png" || fail "the click on the board was not taken"
e2e_point 5 480
e2e_wait_pixel "${E2E_DIR}/playing.png" 162 310 255,165,0 || fail "no piece placed in a Survival game"
left=$(bar_height "${E2E_DIR}/playing.png")
((left > 20)) || fail "no time bar in play (${left} pixels)"

# The focus to another window (the root window) for twice the time limit.
# Time is the subject here: the focus stays away for longer than the time limit.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
sleep 7
e2e_wait_shot "\"Paused\", the board hidden" "${E2E_DIR}/away.png" paused || {
  board_hidden "${E2E_DIR}/away.png" || fail "the board is shown after the focus was lost"
  fail "no \"Paused\" after the focus was lost"
}
e2e_running || fail "the game ended while the window had no focus"

# The focus back alone does not resume; P does, with the time that was left (less the moments before the
# focus went, and until the shot). Had the focus resumed the game, P would pause it again, and the wait for
# the board would fail.
xdotool windowfocus --sync "${E2E_WID}"
e2e_shot "${E2E_DIR}/back.png"
board_hidden "${E2E_DIR}/back.png" || fail "the focus coming back resumed the game"
e2e_press p
e2e_wait_shot "the board shown again" "${E2E_DIR}/resumed.png" resumed || fail "P did not resume"
resumed=$(bar_height "${E2E_DIR}/resumed.png")
((resumed > 0 && resumed >= left - 40)) || fail "resumed with ${resumed} pixels of time, had ${left}"

# P and Pause, by key, each way.
for keys in "p Pause" "Pause p"; do
  set -- ${keys}
  e2e_press "$1"
  e2e_wait_shot "paused by $1" "${E2E_DIR}/key_paused.png" paused || fail "$1 did not pause"
  # Time is the subject: the pause lasts most of the 5 s limit, which must not run meanwhile.
  sleep 4
  e2e_press "$2"
  e2e_wait_shot "resumed by $2" "${E2E_DIR}/key_resumed.png" board_shown || fail "$2 did not resume"
  (($(bar_height "${E2E_DIR}/key_resumed.png") > 0)) || fail "the game is over after a pause by $1"
done

e2e_press Escape
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
echo "PASS"
