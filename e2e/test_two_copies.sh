# Two copies of the game in one directory, each changing a different setting in turn: every change of both
# reaches config.ini and stays there, and so does a hand edit made meanwhile; a reader polling config.ini
# throughout never sees a partial file.
source "$(dirname "$0")/lib.sh"
CHANGES=20

READER_PID=""
COPIES=()
two_cleanup() {
  local status=$?
  [[ -n "${READER_PID}" ]] && kill "${READER_PID}" 2>/dev/null || true
  local pid
  for pid in "${COPIES[@]}"; do kill -9 "${pid}" 2>/dev/null || true; done
  e2e_cleanup "${status}"
}
trap two_cleanup EXIT

run="${E2E_DIR}/run"
ini="${run}/config.ini"

# Copies a whole config.ini again and again until told to stop; counts the reads and the copies that are
# not a whole file (twelve lines, the last one empty). Each copy opens the file once and reads it, as any
# program reading it would: cp is not used, since it refuses a file swapped between its look at the name
# and its open ("replaced while being copied"), which is the very swap that keeps the file whole.
reader() {
  local reads=0 partial=0 snap="${E2E_DIR}/snap"
  while [[ ! -e "${E2E_DIR}/stop" ]]; do
    if cat "${ini}" >"${snap}" 2>"${E2E_DIR}/read.err" && [[ "$(grep -c $'\r$' "${snap}")" == 12 ]] &&
      [[ "$(tail -c 4 "${snap}" | od -An -tx1 | tr -d ' \n')" == 0d0a0d0a ]]; then
      :
    else
      partial=$((partial + 1))
      cp "${snap}" "${E2E_DIR}/partial.${partial}" 2>/dev/null || true
      cp "${E2E_DIR}/read.err" "${E2E_DIR}/partial.${partial}.err" 2>/dev/null || true
    fi
    reads=$((reads + 1))
  done
  echo "${reads} ${partial}" > "${E2E_DIR}/reader"
}

# Waits until config.ini holds every one of the given lines.
wait_holds() {
  e2e_wait_until "config.ini holds $*" holds "$@" && return 0
  echo "config.ini lacks ${missing}:" >&2
  cat -A "${ini}" >&2
  return 1
}
holds() {
  local line
  missing=""
  for line in "$@"; do grep -qa "^${line}"$'\r$' "${ini}" || missing=${line}; done
  [[ -z "${missing}" ]]
}

click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}
# Opens the settings menu in window $1 and waits until it is shown: row 0 reads "Glass: On" instead of
# "Single-player Standard".
open_settings() {
  E2E_WID=$1
  e2e_shot "${E2E_DIR}/menu.png"
  local menu
  menu=$(e2e_dark_pixels "${E2E_DIR}/menu.png" 30 40 280 25)
  click_in "$1" 60 232
  e2e_wait_dark "${E2E_DIR}/settings.png" "row 0 of $1" 30 40 280 25 -ne "${menu}" || fail "Settings did not open in $1"
}

e2e_start_display
# The first copy makes config.ini; each window is moved aside so that clicks reach the copy they are for.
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

reader &
READER_PID=$!

# Menu rows at the default height: row i's middle is at y 52 + 45 i. "Settings" is row 4 of the main menu;
# "Grid width" row 3 and "Skips" row 5 of the settings menu, a left click one up.
open_settings "${A_WID}"
open_settings "${B_WID}"
width=5
skips=3
time_limit=25000
for i in $(seq 1 "${CHANGES}"); do
  if ((i % 2)); then
    click_in "${A_WID}" 60 187
    width=$((width + 1))
  else
    click_in "${B_WID}" 60 277
    skips=$((skips + 1))
  fi
  if ((i == CHANGES / 2)); then
    # A hand edit while both run, swapped in whole as an editor would.
    wait_holds "Width=${width}" "Skips=${skips}" || fail "change ${i} was lost"
    sed 's/^Time limit=25000\r$/Time limit=30000\r/' "${ini}" > "${E2E_DIR}/edited"
    mv "${E2E_DIR}/edited" "${ini}"
    time_limit=30000
  fi
  wait_holds "Width=${width}" "Skips=${skips}" "Time limit=${time_limit}" || fail "change ${i} was lost"
done

touch "${E2E_DIR}/stop"
wait "${READER_PID}"
READER_PID=""
read -r reads partial < "${E2E_DIR}/reader"
echo "the reader copied config.ini ${reads} times"
((partial == 0)) || fail "the reader saw ${partial} partial files (kept as partial.N, what the read said as partial.N.err)"
((reads >= 20)) || fail "the reader copied config.ini only ${reads} times"

# Both leave: Escape to the main menu, Escape again ends the program.
for E2E_WID in "${A_WID}" "${B_WID}"; do
  e2e_press Escape
  e2e_press Escape
done
for E2E_PID in "${A_PID}" "${B_PID}"; do
  e2e_wait_exit
  [[ "${E2E_STATUS}" == 0 ]] || fail "a copy ended with status ${E2E_STATUS}"
done

expected=$'[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n[Game]\r\nHeight=5\r\nMoves=35\r\n'
expected+=$'Skips=13\r\nTime limit=30000\r\nWidth=15\r\n\r\n'
printf '%s' "${expected}" | cmp -s - "${ini}" || { cat -A "${ini}" >&2; fail "config.ini is not what both copies saved"; }
[[ "$(ls -A "${run}")" == config.ini ]] || fail "left in the directory: $(ls -A "${run}")"
echo "PASS"
