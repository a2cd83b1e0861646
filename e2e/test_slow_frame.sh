# One slow frame, planted: a preloaded module (slow_frame.cpp) makes the game sleep 300 ms when it takes one
# click, as a loaded machine can. The waiting steps see what the click did, on the screen and in config.ini;
# a check made after a fixed pause of 250 ms instead (the pause the steps once made after each click) judges
# the state from before the click whenever the pause ends before the slow frame does, and must fail then.
source "$(dirname "$0")/lib.sh"
[[ -n "${E2E_SLOW_FRAME}" && -e "${E2E_SLOW_FRAME}" ]] || fail "no module to slow a frame with"
e2e_start_display
woke="${E2E_DIR}/woke"
took="${E2E_DIR}/took"
ini="${E2E_DIR}/run/config.ini"
# Starts the game with click $1 slowed (the module is added to LD_PRELOAD, which the sanitizer run sets).
slow_launch() {
  rm -f "${woke}" "${took}"
  E2E_WRAP=(env "LD_PRELOAD=${LD_PRELOAD:+${LD_PRELOAD}:}${E2E_SLOW_FRAME}" "SLOW_FRAME_CLICK=$1" "SLOW_FRAME_WOKE=${woke}"
    "SLOW_FRAME_TOOK=${took}")
  e2e_launch
}
# Reports how a check made after a fixed pause ($1: whether it passed) fared. Had the slow frame not ended
# when the check was over, the check saw the state from before the click: it must have failed.
fixed_pause() {
  local passed=$1 what=$2 over=0
  [[ -e "${woke}" ]] && over=1
  if ((!over)); then
    ((!passed)) || fail "${what}: the state after the click was there before the game had taken it"
    echo "${what}: the check after a fixed pause failed (the slow frame was still being drawn)"
  else
    echo "${what}: the fixed pause outlasted the slow frame this time (check passed: ${passed})"
  fi
}

# A click, then the old fixed pause, timed from the moment the game took the click (the tools' own start-up,
# which made the old pauses longer, left out, and no process started meanwhile). The pause is the subject
# here, so it is a time.
mkfifo "${E2E_DIR}/never"
exec 9<>"${E2E_DIR}/never"
fixed_pause_click() {
  e2e_tap "$@" &
  local tap=$! until=$((SECONDS + E2E_WAIT_SECONDS))
  until [[ -e "${took}" ]] || ((SECONDS > until)); do :; done
  [[ -e "${took}" ]] || fail "the game never took the click"
  read -r -t 0.25 -u 9 || true
  FIXED_TAP=${tap}
}

# A screen: Single-player Standard, its board judged after the old fixed pause, then waited for.
slow_launch 1
fixed_pause_click 60 52
e2e_shot "${E2E_DIR}/fixed.png"
passed=0
e2e_pixel_is "${E2E_DIR}/fixed.png" 162 310 191,191,191 && passed=1
fixed_pause "${passed}" "the board after a click"
wait "${FIXED_TAP}"
e2e_wait_pixel "${E2E_DIR}/waited.png" 162 310 191,191,191 || fail "the waiting step never saw the board"
e2e_close
e2e_wait_exit
grep -q '^slow_frame: click 1, sleeping 300 ms$' "${E2E_DIR}/game.err" || fail "the module slowed no frame"

# A file: Glass toggled on the settings menu, config.ini judged after the old fixed pause, then waited for.
slow_launch 2
menu=$(e2e_dark_pixels "${E2E_DIR}/first.png" 30 40 280 25)
e2e_tap 60 232
e2e_wait_dark "${E2E_DIR}/settings.png" "row 0" 30 40 280 25 -ne "${menu}" || fail "Settings did not open"
fixed_pause_click 60 52
passed=0
grep -q $'^Glass=0\r$' "${ini}" && passed=1
fixed_pause "${passed}" "config.ini after a click"
wait "${FIXED_TAP}"
e2e_wait_file_holds "${ini}" $'^Glass=0\r$' || fail "the waiting step never saw Glass=0 in config.ini"
e2e_wait_changed "${E2E_DIR}/glass-off.png" "${E2E_DIR}/settings.png" 30 40 280 25 || fail "the screen never showed Glass off"
e2e_close
e2e_wait_exit
grep -q '^slow_frame: click 2, sleeping 300 ms$' "${E2E_DIR}/game.err" || fail "the module slowed no frame"
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
echo "PASS"
