# Fullscreen kept in config.ini, on an X server with no window manager (a bare kiosk or a test display): the
# window covers the screen and a game plays there; F11 gives the window back and takes the screen again; the
# window closed or SIGTERM end the game within a bound, keeping a game in play. Nobody turns the window into a
# fullscreen one there but the game itself, and a frame shown for a size the window does not have is refused
# by the X server.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1920x1080
run=${E2E_DIR}/run
mkdir -p "${run}"

# The kept window: fullscreen, as a player left it.
keep_fullscreen() {
  printf '[Display]\r\nHeight=500\r\n\r\n[Window]\r\nWidth=325\r\nHeight=500\r\nFullscreen=1\r\n\r\n' >"${run}/config.ini"
}
# Waits until the window has the size $1 x $2.
wait_size() {
  e2e_wait_size "$1" "$2" || fail "the window is $(e2e_size), expected $1 x $2"
}
# A Standard game from the main menu (its first row), by the keyboard.
begin_standard() {
  e2e_press Down
  e2e_press Return
  e2e_point 1 1
  e2e_wait_board "${E2E_DIR}/$1.png" || fail "$1: Return on Standard showed no board"
}
# Nothing the X server refused reached the game's stderr. $1 names the case.
no_x_error() {
  ! grep -q 'X Error\|BadValue\|refused' "${E2E_DIR}/game.err" ||
    fail "$1: the X server refused a request: $(cat "${E2E_DIR}/game.err")"
}
# Waits at most $2 s for the game to end; $1 names the case.
wait_end() {
  E2E_WAIT_SECONDS=$2 e2e_wait_until "the game ends ($1)" e2e_ended "${E2E_PID}" ||
    fail "$1: the game still runs $2 s later ($(ps -o stat=,time= -p "${E2E_PID}"))"
  e2e_wait_exit
}

# SIGTERM during a game begun there ends it within a bound, the game kept (before the game drew its window
# at the size it has, the X server refused its frames, and Xlib's exit then hung on the display, spinning).
keep_fullscreen
e2e_launch "${run}"
e2e_press Down
e2e_press Return
e2e_point 1 1
board=yes
e2e_wait_board "${E2E_DIR}/sigterm-game.png" || board=""
kill -TERM "${E2E_PID}"
wait_end "SIGTERM" 3
no_x_error "SIGTERM"
[[ -n "${board}" ]] || fail "Return on Standard showed no board"
[[ -e "${run}/game.ini" ]] || fail "SIGTERM: the game in play was not kept"

# The window covers the screen, and a game begun there draws its board.
rm -f "${run}/game.ini"
keep_fullscreen
e2e_launch "${run}"
wait_size 1920 1080
begin_standard fullscreen-game
no_x_error "a game begun fullscreen"

# Out of fullscreen and back, by the keyboard: the window the player had, then the screen again, each drawn
# whole at its size.
e2e_press F11
wait_size 325 500
e2e_wait_drawn_at 325 500 || fail "the game did not draw its window at 325 x 500 out of fullscreen"
e2e_wait_board "${E2E_DIR}/windowed-game.png" || fail "the game in play is not drawn in the window"
e2e_press F11
wait_size 1920 1080
e2e_wait_drawn_at 1920 1080 || fail "the game did not draw the screen back in fullscreen"
no_x_error "out of fullscreen and back"

# The window closed ends the game at once, the game in play kept.
e2e_close
wait_end "the window closed" 10
[[ "${E2E_STATUS}" == 0 ]] || fail "the window closed: exit status ${E2E_STATUS}"
no_x_error "the window closed"
[[ -e "${run}/game.ini" ]] || fail "the window closed: the game in play was not kept"
grep -q $'^Fullscreen=1\r$' "${run}/config.ini" || fail "fullscreen is no longer kept: $(cat "${run}/config.ini")"

echo "PASS"
