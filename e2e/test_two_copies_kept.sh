# Two copies of the game in one directory, each playing a game: each keeps its own game in game.ini under
# the lock and the later save wins; one leaving its game never removes the other's; neither fails.
source "$(dirname "$0")/lib.sh"

COPIES=()
two_cleanup() {
  local status=$? pid
  for pid in "${COPIES[@]}"; do kill -9 "${pid}" 2>/dev/null || true; done
  e2e_cleanup "${status}"
}
trap two_cleanup EXIT

run="${E2E_DIR}/run"
kept="${run}/game.ini"
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}
value() { sed -n "s/^$1=\(.*\)\r$/\1/p" "${kept}" 2>/dev/null; }
# Waits until game.ini holds the given keeper and moves placed (the store writes it from a thread of its own).
wait_kept() {
  e2e_wait_until "game.ini keeps $1 with $2 moves placed" kept_is "$@"
}
kept_is() { [[ -f "${kept}" && "$(value Keeper)" == "$1" && "$(value 'Moves placed')" == "$2" ]]; }
# Waits until game.ini names a keeper other than $1 (nothing, at first).
wait_new_keeper() { e2e_wait_until "game.ini names a keeper other than \"$1\"" new_keeper "$1"; }
new_keeper() { [[ -n "$(value Keeper)" && "$(value Keeper)" != "$1" ]]; }

e2e_start_display
e2e_launch "${run}"
A_PID=${E2E_PID}
A_WID=${E2E_WID}
COPIES+=("${A_PID}")
e2e_move_window "${A_WID}" 0 0
E2E_OTHER_WINDOWS=${A_WID}
e2e_launch "${run}"
B_PID=${E2E_PID}
B_WID=${E2E_WID}
COPIES+=("${B_PID}")
e2e_move_window "${B_WID}" 600 0

# Both start a Custom game: each new game replaces what game.ini held.
click_in "${A_WID}" 60 142
wait_new_keeper "" || fail "A's new game is not in game.ini"
a=$(value Keeper)
click_in "${B_WID}" 60 142
wait_new_keeper "${a}" || fail "B's new game did not replace A's in game.ini"
b=$(value Keeper)
[[ -n "${a}" && -n "${b}" && "${a}" != "${b}" ]] || fail "the two games are not told apart (${a}, ${b})"

# Moves in turn: the later save wins.
for turn in 1 2 3; do
  click_in "${A_WID}" 162 287 3
  wait_kept "${a}" 0 || fail "turn ${turn}: A's skip is not what game.ini holds"
  click_in "${B_WID}" 162 287 3
  wait_kept "${b}" 0 || fail "turn ${turn}: B's skip is not what game.ini holds"
done
click_in "${B_WID}" 162 287
wait_kept "${b}" 1 || fail "B's placement is not what game.ini holds"

# A leaves its game: B's stays (judged once A has ended, when its store has done all it was given).
E2E_WID=${A_WID}
e2e_press Escape
e2e_wait_main_menu "${E2E_DIR}/a-menu.png" || fail "Escape did not bring A back to the main menu"

# Both end; the game kept is B's, which B's closing saved last.
e2e_close
E2E_PID=${A_PID}
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "A ended with status ${E2E_STATUS}"
wait_kept "${b}" 1 || fail "A leaving its game removed B's"
E2E_WID=${B_WID}
e2e_close
E2E_PID=${B_PID}
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "B ended with status ${E2E_STATUS}"
wait_kept "${b}" 1 || fail "game.ini does not hold B's game at the end"
[[ "$(ls -A "${run}")" == $'config.ini\ngame.ini' ]] || fail "left in the directory: $(ls -A "${run}")"
echo "PASS"
