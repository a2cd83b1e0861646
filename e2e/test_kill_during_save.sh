# Settings survive faults: the game is killed (SIGKILL) at random moments around saving a settings change,
# many times, and config.ini is always the old file or the new one, never a mix; a save on a full file
# system leaves the old file whole and the game running. A good share of the kills must land while a save
# is in progress, or the test would prove little.
source "$(dirname "$0")/lib.sh"
KILLS=${E2E_KILLS:-30}
# The share of KILLS, in percent, that must land between the start of a save and the new file's swap. Where
# a kill lands is a race with the save; on a loaded machine the killer is often late, so kills go on past
# KILLS (up to three times as many) until that many have landed.
LANDED_PERCENT=${E2E_LANDED_PERCENT:-25}
LANDED_NEEDED=$(((KILLS * LANDED_PERCENT + 99) / 100))

# Starts Xvfb on a free display number and waits until it answers. With -noreset: by default Xvfb resets
# itself whenever its last client disconnects (the readiness probe, or a game this test killed), and a
# client that connects during that reset can lose its window.
start_display() {
  local n i
  for n in $(seq $((100 + RANDOM % 400)) 600); do
    [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
    Xvfb ":${n}" -screen 0 "$1" -nolisten tcp -noreset >"${E2E_DIR}/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    export DISPLAY=":${n}"
    if e2e_wait_until "Xvfb answers on ${DISPLAY}" e2e_display_answers; then return 0; fi
    kill "${E2E_XVFB_PID}" 2>/dev/null || true
  done
  fail "no X display could be started"
}

MOUNTED=""
kill_cleanup() {
  local status=$?
  if [[ -n "${E2E_PID}" ]]; then
    kill -9 "${E2E_PID}" 2>/dev/null || true
    wait "${E2E_PID}" 2>/dev/null || true
    E2E_PID=""
  fi
  [[ -n "${MOUNTED}" ]] && { umount "${MOUNTED}" 2>/dev/null || umount -l "${MOUNTED}" 2>/dev/null || true; }
  e2e_cleanup "${status}"
}
trap kill_cleanup EXIT

# Menu rows at the default height: row i's middle is at y 52 + 45 i.
row_y() { echo $((52 + 45 * $1)); }
# A click with only the pause the game needs to take it (one frame is 16 ms).
quick_click() {
  xdotool mousemove --window "${E2E_WID}" 60 "$(row_y "$1")" click "${2:-1}"
}

# Waits for the first frame (the window is black until then), so that clicks reach the menu.
wait_drawn() {
  e2e_wait_pixel "${E2E_DIR}/shot.png" 320 495 255,255,255 || fail "the window was never drawn"
}
# The dark pixels of row 0, which reads "Single-player Standard" on the main menu and "Glass: On" on the
# settings menu; the pointer on row 4 leaves it as it is.
row0_dark() { e2e_dark_pixels "$1" 30 40 280 25; }
# Opens the settings menu from the main menu just drawn (shot.png) and waits until it is shown.
open_settings() {
  local menu
  menu=$(row0_dark "${E2E_DIR}/shot.png")
  quick_click 4
  e2e_wait_dark "${E2E_DIR}/settings.png" "row 0" 30 40 280 25 -ne "${menu}" || fail "Settings did not open the settings menu"
}

# The file config.ini becomes when FadeDuration is set to $2 in the file $1: the same bytes, that one line
# written as the game writes a float.
with_fade() {
  local text
  text=$(printf '%#.9g' "$2")
  sed "s/^FadeDuration=.*\r\$/FadeDuration=${text}\r/" "$1"
}

fade_of() { sed -n 's/^FadeDuration=\([0-9]*\).*/\1/p' "$1"; }

# --- Kills around saves ------------------------------------------------------------------------------------
start_display 1280x1024x24
run="${E2E_DIR}/run"
ini="${run}/config.ini"
# A save writes a temporary file beside config.ini and renames it over the file: every entry whose name
# starts with "config.ini." is taken for a save's temporary, whatever follows.
tmp_glob='config.ini.*'
# Prints the save temporaries in directory $1, one per line.
temporaries() { compgen -G "$1/${tmp_glob}" || true; }
e2e_launch "${run}"
wait_drawn
[[ -f "${ini}" ]] || fail "no config.ini after the first start"

old_count=0; new_count=0
armed=0; landed=0; landed_armed=0; landed_empty=0; landed_partial=0; landed_whole=0
k=0
while ((k < KILLS || (landed < LANDED_NEEDED && k < 3 * KILLS))); do
  k=$((k + 1))
  cp "${ini}" "${E2E_DIR}/old.ini"
  fade=$(fade_of "${ini}")
  # Alternate up and down steps, so the value stays away from its limits and every save changes the file.
  if (( k % 2 == 1 )); then button=1; next=$((fade + 4)); else button=3; next=$((fade - 4)); fi
  (( next >= 0 )) || { button=1; next=$((fade + 4)); }
  with_fade "${E2E_DIR}/old.ini" "${next}" > "${E2E_DIR}/new.ini"

  open_settings
  # The killer is armed before the click, since a save takes only milliseconds. Two times in three it
  # strikes once the save's temporary file appears (it looks for as long as a wait lasts), at once or after
  # a short spin (inside the writing and flushing); otherwise after a random 0 to 60 ms from the click:
  # before, during or after the save. There the moment is the subject, so it is a time.
  watched=0
  if (( RANDOM % 3 != 0 )); then
    watched=1; (( ++armed ))
    spin=$((RANDOM % 3 == 0 ? 0 : RANDOM % 400))
    ( until=$((SECONDS + E2E_WAIT_SECONDS))
      until compgen -G "${run}/${tmp_glob}" >/dev/null || ((SECONDS > until)); do :; done
      for ((i = 0; i < spin; ++i)); do :; done
      kill -9 "${E2E_PID}" ) &
  else
    delay="0.0$(printf '%02d' $((RANDOM % 61)))"
    ( sleep "${delay}"; kill -9 "${E2E_PID}" ) &
  fi
  killer=$!
  quick_click 1 "${button}" 2>/dev/null || true   # Fade time, saved at the next frame (the game may be dead already)
  wait "${killer}" 2>/dev/null || true
  wait "${E2E_PID}" 2>/dev/null || true
  E2E_PID=""
  # A temporary left behind means the kill landed while a save was in progress: after it made the
  # temporary and before it swapped the new file in. Its size tells how far the save had got. It is
  # removed, so that only the next save's temporary can set the next watcher off.
  mapfile -t left < <(temporaries "${run}")
  if (( ${#left[@]} > 0 )); then
    (( ++landed ))
    landed_armed=$((landed_armed + watched))
    size=$(stat -c %s "${left[0]}")
    if (( size == 0 )); then
      (( ++landed_empty ))
    elif (( size < $(stat -c %s "${E2E_DIR}/new.ini") )); then
      (( ++landed_partial ))
    else
      (( ++landed_whole ))
    fi
    rm -f -- "${left[@]}"
  fi

  if cmp -s "${ini}" "${E2E_DIR}/old.ini"; then
    (( ++old_count ))
  elif cmp -s "${ini}" "${E2E_DIR}/new.ini"; then
    (( ++new_count ))
  else
    cp "${ini}" "${E2E_DIR}/broken.ini"
    E2E_KEEP=1
    fail "kill ${k}: config.ini is neither the old nor the new file (kept in ${E2E_DIR})"
  fi

  # The next start reads whatever the kill left and carries on from it.
  e2e_launch "${run}"
  wait_drawn
done
echo "kills survived: ${k} (old file ${old_count}, new file ${new_count}); ${landed} landed during a save" \
  "(its temporary empty ${landed_empty}, partly written ${landed_partial}, whole ${landed_whole});" \
  "${landed_armed} of the ${armed} armed on the temporary landed"
(( old_count + new_count == k )) || fail "not every kill was checked"
(( landed >= LANDED_NEEDED )) ||
  fail "only ${landed} of ${k} kills landed while a save was in progress (${LANDED_NEEDED} must)"
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after closing the window"

# --- A full file system ---------------------------------------------------------------------------------
full="${E2E_DIR}/full"
mkdir -p "${full}"
if ! mount -t tmpfs -o size=64k tmpfs "${full}" 2>/dev/null; then
  echo "SKIP full file system: cannot mount a tmpfs here (needs root); the injected write failure of the unit tests covers it" >&2
  [[ "${CI:-}" == true ]] && fail "cannot mount a tmpfs in CI"
  echo "PASS"
  exit 0
fi
MOUNTED="${full}"
cp "${ini}" "${full}/config.ini"
cp "${ini}" "${E2E_DIR}/before_full.ini"
dd if=/dev/zero of="${full}/filler" bs=4k 2>/dev/null || true    # until the file system is full
e2e_launch "${full}"
wait_drawn
open_settings
quick_click 1                 # Fade time up: the save cannot be written, and the game says so on stderr
e2e_wait_file_holds "${E2E_DIR}/game.err" '^tessaly: cannot save' || fail "a save on a full file system was not reported"
e2e_running || fail "a save on a full file system ended the game"
cmp -s "${full}/config.ini" "${E2E_DIR}/before_full.ini" || fail "a save on a full file system changed config.ini"
[[ -z "$(temporaries "${full}")" ]] || fail "a failed save left its temporary file behind"

# Space again: the next change is saved whole, with the value the menu shows (two steps up).
rm -f "${full}/filler"
quick_click 1
with_fade "${E2E_DIR}/before_full.ini" $(( $(fade_of "${E2E_DIR}/before_full.ini") + 8 )) > "${E2E_DIR}/after_full.ini"
e2e_wait_file_is "${full}/config.ini" "${E2E_DIR}/after_full.ini" ||
  fail "the save after freeing space did not write the new file"
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after a failed save"
echo "PASS"
