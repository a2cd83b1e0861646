# The terminal closing (SIGHUP) ends the game as closing its window does: exit status 0, and never in the
# middle of a save, so no temporary file is left and config.ini is whole. Ten hangups, each sent at a random
# moment while settings are being changed as fast as clicks go.
source "$(dirname "$0")/lib.sh"
TRIES=${E2E_HANGUPS:-10}

e2e_start_display
run="${E2E_DIR}/run"
ini="${run}/config.ini"
row_y() { echo $((52 + 45 * $1)); }

for t in $(seq 1 "${TRIES}"); do
  e2e_launch "${run}"
  xdotool mousemove --window "${E2E_WID}" 60 "$(row_y 4)" click 1   # Settings
  e2e_wait_settings_menu "${E2E_DIR}/settings.png" || fail "try ${t}: Settings did not open the settings menu"
  # Fade time up and down, a save each, until the game is gone.
  ( while kill -0 "${E2E_PID}" 2>/dev/null; do
      xdotool mousemove --window "${E2E_WID}" 60 "$(row_y 1)" click $((RANDOM % 2 == 0 ? 1 : 3)) 2>/dev/null || true
    done ) &
  clicker=$!
  # The hangup comes at a random moment of the clicking: the moment is the subject, so it is a time.
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -HUP "${E2E_PID}"
  e2e_wait_exit
  wait "${clicker}" 2>/dev/null || true
  [[ "${E2E_STATUS}" == 0 ]] || fail "try ${t}: exit status ${E2E_STATUS} after a hangup"
  leftovers=$(find "${run}" -mindepth 1 -maxdepth 1 -name 'config.ini?*' | head -n 3)
  [[ -z "${leftovers}" ]] || fail "try ${t}: left behind: ${leftovers}"
  [[ $(grep -c $'\r$' "${ini}") == 12 ]] || { cat -A "${ini}" >&2; fail "try ${t}: config.ini is not whole"; }
done
echo "PASS"
