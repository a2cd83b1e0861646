# A display that answers is used also while another program keeps connecting to it. A tool polls the X
# server every 20 ms for windows titled Tessaly, as screen readers, window switchers, automation tools and
# e2e_launch do, and closes each one it finds as a window manager would; meanwhile the game is started 100
# times on that one Xvfb. Every start opens its window (the tool saw it) and ends with status 0 when it is
# closed: a connection to a busy X server that fails now and then is not "there is no display".
source "$(dirname "$0")/lib.sh"
# TESSALY_BUSY_STARTS sets the number of starts (the sanitizer run of the test command makes fewer, as each
# costs it several times as much).
STARTS=${TESSALY_BUSY_STARTS:-100}
# Starts run this many at a time, so that 100 fit well within the time limit on a loaded machine (a start
# waits on the X server more than it computes).
LANES=4
# The tool and the starts give up after this many seconds, well before the test's time limit.
BUDGET=140

POLLER_PID=""
WATCHDOG_PID=""
LANE_PIDS=()
# Kills the games still running (a lane removes a game's pid file once it has waited for it).
kill_games() {
  local file
  for file in "${E2E_DIR}"/start.*/pid; do
    [[ -e "${file}" ]] && kill -9 "$(cat "${file}")" 2>/dev/null || true
  done
}
busy_cleanup() {
  local status=$? pid
  for pid in "${POLLER_PID}" "${WATCHDOG_PID}" "${LANE_PIDS[@]}"; do
    [[ -n "${pid}" ]] && kill "${pid}" 2>/dev/null || true
  done
  kill_games
  e2e_cleanup "${status}"
}
trap busy_cleanup EXIT

# Waits $1 seconds without starting a process (each one costs a few milliseconds of a loaded machine). Time
# is what it is used for: the polling tool's pace, and the budget.
mkfifo "${E2E_DIR}/never"
exec 9<>"${E2E_DIR}/never"
pause() { read -r -t "$1" -u 9 || true; }

# The polling tool: every 20 ms it looks for windows titled Tessaly; each one it has not seen it writes to
# $E2E_DIR/windows ("WINDOW PID") and closes. One still there 2 s after it was closed is closed again (a
# window id the server gives out again, to a later game, is then seen anew). Stops when told to or when the
# budget is spent.
poller() {
  local polls=0 wid pid
  local -A closed=()
  while [[ ! -e "${E2E_DIR}/stop" ]] && ((SECONDS < BUDGET)); do
    for wid in $(xdotool search --name '^Tessaly$' 2>/dev/null || true); do
      [[ -n "${closed[${wid}]:-}" ]] && ((SECONDS - ${closed[${wid}]%:*} < 2)) && continue
      # A window is titled before it is marked with its process; such a one is looked at again next time.
      pid=$(xdotool getwindowpid "${wid}" 2>/dev/null) || continue
      [[ "${closed[${wid}]:-}" == *":${pid}" ]] || echo "${wid} ${pid}" >> "${E2E_DIR}/windows"
      closed[${wid}]="${SECONDS}:${pid}"
      "${E2E_WM_CLOSE}" "${wid}" 2>/dev/null || true
    done
    polls=$((polls + 1))
    pause 0.02
  done
  echo "${polls}" > "${E2E_DIR}/polls"
}

# Start $1 of the game, in its own directory start.$1: writes its process id to start.$1/game, waits until
# it ends (its window closed by the tool, or the game killed when the budget is spent) and writes its exit
# status to start.$1/status.
one_start() {
  local dir="${E2E_DIR}/start.$1" pid status=0
  mkdir -p "${dir}"
  (cd "${dir}" && exec "${E2E_BIN}") >"${dir}/out" 2>"${dir}/err" &
  pid=$!
  echo "${pid}" > "${dir}/pid"
  echo "${pid}" > "${dir}/game"
  wait "${pid}" || status=$?
  echo "${status}" > "${dir}/status"
  rm -f "${dir}/pid"
}

lane() {
  local i
  for ((i = $1; i < STARTS; i += LANES)); do
    ((SECONDS < BUDGET)) || return 0
    one_start "${i}"
  done
}

e2e_start_display
touch "${E2E_DIR}/windows"
poller &
POLLER_PID=$!
(pause "${BUDGET}"; kill_games) &
WATCHDOG_PID=$!
for ((l = 0; l < LANES; l++)); do
  lane "${l}" &
  LANE_PIDS+=($!)
done
for pid in "${LANE_PIDS[@]}"; do wait "${pid}" || true; done
LANE_PIDS=()
touch "${E2E_DIR}/stop"
wait "${POLLER_PID}" || true
POLLER_PID=""
kill "${WATCHDOG_PID}" 2>/dev/null || true
WATCHDOG_PID=""

finished=0 shown=0 ended=0
for ((i = 0; i < STARTS; i++)); do
  dir="${E2E_DIR}/start.${i}"
  [[ -e "${dir}/status" ]] || continue
  finished=$((finished + 1))
  status=$(cat "${dir}/status")
  if grep -q " $(cat "${dir}/game")\$" "${E2E_DIR}/windows"; then
    shown=$((shown + 1))
  else
    echo "start ${i}: no window; exit status ${status}; stderr: $(head -c 300 "${dir}/err")" >&2
    continue
  fi
  # (A try that failed may have left a line of SDL's other drivers on stderr, never one of the game's.)
  if [[ "${status}" == 0 ]] && ! grep -q "^tessaly:" "${dir}/err"; then
    ended=$((ended + 1))
  else
    echo "start ${i}: exit status ${status} after its window was closed; stderr: $(head -c 300 "${dir}/err")" >&2
  fi
done
echo "${finished} starts in ${SECONDS} s, ${shown} windows seen, $(cat "${E2E_DIR}/polls" 2>/dev/null || echo "?") polls"
[[ "${finished}" == "${STARTS}" ]] || fail "only ${finished} of ${STARTS} starts ended within ${BUDGET} s"
[[ "${shown}" == "${STARTS}" ]] || fail "$((STARTS - shown)) of ${STARTS} starts opened no window"
[[ "${ended}" == "${STARTS}" ]] || fail "$((STARTS - ended)) of ${STARTS} starts did not end cleanly when closed"
echo "PASS"
