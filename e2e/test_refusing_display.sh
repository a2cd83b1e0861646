# An X server that refuses the game's first connections, as a busy one does now and then, still gets the
# window: a display that is named is tried again. A preloaded module (refuse_x.cpp) makes the game's first
# tries to connect to the server fail at once; the window still opens and shows a frame, and the game ends
# with status 0 when it is closed, with no line of its own on stderr. Were the first failure taken for "there
# is no display", the game would say so and exit with status 1 before any window.
source "$(dirname "$0")/lib.sh"
# Tries refused: more than one, so that the first attempt fails whole even where it makes two (the abstract
# socket, then the file).
REFUSALS=4
[[ -n "${E2E_REFUSE_X}" && -e "${E2E_REFUSE_X}" ]] || fail "no module to refuse connections with"

# The game under the module, which is added to LD_PRELOAD, not put in its place (the sanitizer run sets one).
# It is preloaded into the game alone, never into the tools that look at its window.
# When a try on X fails, SDL goes on to Wayland, whose socket it looks for in XDG_RUNTIME_DIR even where
# WAYLAND_DISPLAY is not set: the game gets a runtime directory of its own, empty, so that a compositor of the
# machine that runs the tests (or a socket left in its runtime directory) is never taken for this display.
mkdir -m 700 "${E2E_DIR}/runtime"
cat > "${E2E_DIR}/refused_game" <<SCRIPT
#!/bin/sh
unset WAYLAND_DISPLAY
XDG_RUNTIME_DIR="${E2E_DIR}/runtime" LD_PRELOAD="\${LD_PRELOAD:+\${LD_PRELOAD}:}${E2E_REFUSE_X}" \\
  REFUSE_X_CONNECTIONS=${REFUSALS} exec "${E2E_BIN}"
SCRIPT
chmod +x "${E2E_DIR}/refused_game"
E2E_BIN="${E2E_DIR}/refused_game"

# Fails with the game's stderr shown.
failed() {
  cat "${E2E_DIR}/game.err" >&2
  fail "$@"
}

e2e_start_display
e2e_launch
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || failed "exit status ${E2E_STATUS} after closing the window"
refused=$(grep -c '^refuse_x: refused' "${E2E_DIR}/game.err" || true)
[[ "${refused}" == "${REFUSALS}" ]] || failed "${refused} connections refused, expected ${REFUSALS}"
! grep -q '^tessaly:' "${E2E_DIR}/game.err" || failed "the game reported a problem on stderr"
echo "${refused} connections refused, the window shown and closed"
echo "PASS"
