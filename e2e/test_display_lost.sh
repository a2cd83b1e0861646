# The display going away ends the game: on the main menu and in a game after a move, its Xvfb is stopped for
# good, and the game exits within 2 s with a status that is not 0, one line on stderr and a fraction of a
# second of processor time spent after it; the game in play continues at the next start with that move. A
# close signal ends it as well while the display does not answer (its X server stopped), and right after the
# display was killed.
source "$(dirname "$0")/lib.sh"
run="${E2E_DIR}/run"
kept="${run}/game.ini"

# The processor time the game has used so far, in clock ticks (user and system); empty once it is gone.
cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/${E2E_PID}/stat" 2>/dev/null || true
}
# The board, the previews and the score panel, without the time bar (which runs on), as one image.
play_area() {
  /usr/bin/convert "$1" \( -clone 0 -crop 305x305+10+135 \) \( -clone 0 -crop 180x115+10+10 \) \
    \( -clone 0 -crop 325x50+0+450 \) -delete 0 -append +repage "$2"
}
# Waits up to 2 s for the game to end, sampling its processor time meanwhile; sets E2E_STATUS and SPENT (the
# ticks used after the call began, up to the last sample). $1 names the case.
wait_end() {
  local before last now i start
  start=$(date +%s%N)
  before=$(cpu_ticks)
  last=${before}
  for i in $(seq 1 100); do
    if ! e2e_running; then
      e2e_wait_exit
      SPENT=$((last - before))
      echo "$1: ended $((($(date +%s%N) - start) / 1000000)) ms later, status ${E2E_STATUS}, ${SPENT} ticks of processor time"
      return 0
    fi
    now=$(cpu_ticks)
    [[ -n "${now}" ]] && last=${now}
    sleep 0.02
  done
  fail "$1: the game still runs 2 s later, having used $((last - before)) ticks of processor time since"
}
# A cut of the play area from screenshot $2 into $1 (the order of e2e_board_and_panel, for e2e_layout_is).
play_area_cut() { play_area "$2" "$1"; }
# Whether screenshot $1 shows the default window's game paused: its board hidden (white at the middle cell),
# the pause's lines over it.
paused() { e2e_pixel_is "$1" 162 310 255,255,255 && e2e_dark_is "$1" 10 255 305 60 -gt 50; }
# Ends the display now, as a session that is over does; the next one is started by e2e_start_display.
kill_display() {
  kill "${E2E_XVFB_PID}"
}
# The stderr of the run that just ended has one line, about the display. $1 names the case.
one_line() {
  local lines
  lines=$(wc -l <"${E2E_DIR}/game.err")
  [[ "${lines}" == 1 ]] || { cat "${E2E_DIR}/game.err" >&2; fail "$1: ${lines} lines on stderr, not one"; }
  grep -q 'display' "${E2E_DIR}/game.err" || { cat "${E2E_DIR}/game.err" >&2; fail "$1: stderr does not say the display went"; }
}
# What every end of a display must show. $1 names the case.
check_end() {
  wait_end "$1"
  [[ "${E2E_STATUS}" != 0 ]] || fail "$1: exit status 0 when the display went away"
  ((SPENT < 50)) || fail "$1: ${SPENT} ticks of processor time after the display went away"
  one_line "$1"
}

# On the main menu.
e2e_start_display
e2e_launch "${run}"
kill_display
check_end "on the main menu"

# In a Survival game, after a move: the move is what the next start continues.
e2e_start_display
e2e_launch "${run}"
e2e_tap 60 97         # Single-player Survival
e2e_wait_board "${E2E_DIR}/board.png" || fail "no Survival game"
e2e_place 162 287 "${E2E_DIR}/moved.png" || fail "the click placed no piece"
e2e_point 5 480
# The move is on the board, and cells it cleared have faded out: the board at rest (the time bar runs on).
e2e_wait_still "${E2E_DIR}/before.png" 10 135 305 305 || fail "the board never came to rest after the move"
e2e_box_differs "${E2E_DIR}/before.png" "${E2E_DIR}/board.png" 10 135 305 305 || fail "the click placed no piece"
play_area "${E2E_DIR}/before.png" "${E2E_DIR}/before_area.png"
kill_display
check_end "in a game"
grep -q $'^Mode=Survival\r$' "${kept}" || fail "game.ini does not keep the Survival game"
e2e_start_display
e2e_launch "${run}"
e2e_tap 60 277        # row 5: continue the kept game, paused
e2e_wait_shot "the kept game, paused" "${E2E_DIR}/paused.png" paused || fail "row 5 did not continue the kept game paused"
e2e_press p
e2e_point 5 480
e2e_wait_shot "the play area as it was left" "${E2E_DIR}/after.png" e2e_layout_is "${E2E_DIR}/before_area.png" play_area_cut ||
  fail "the game continued after the display went away is not the one left with its move" \
    "($(e2e_differing_pixels "${E2E_DIR}/before_area.png" "${E2E_DIR}/after-layout.png") pixels differ)"

# SIGTERM while the display does not answer (its X server stopped): the game ends within 2 s all the same, the
# game in play kept.
kill -STOP "${E2E_XVFB_PID}"
# Time is the subject: the display has not answered for a few frames' time when the signal comes, so that
# the game is held up by it.
sleep 0.3
kill -TERM "${E2E_PID}"
wait_end "SIGTERM with the display stopped"
kill -CONT "${E2E_XVFB_PID}"
one_line "SIGTERM with the display stopped"
grep -q $'^Mode=Survival\r$' "${kept}" || fail "SIGTERM with the display stopped: game.ini lost the game"
kill_display

# SIGTERM right after the display was killed.
e2e_start_display
e2e_launch "${run}"
kill_display
kill -TERM "${E2E_PID}"
wait_end "SIGTERM after the display was killed"
echo "PASS"
