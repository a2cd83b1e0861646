# With no display to show the window on (a player over ssh, or DISPLAY naming a server that is gone), the
# game says so in one line on stderr and exits with status 1 within three seconds (a display that is named
# is tried again for up to about two), before it writes config.ini.
source "$(dirname "$0")/lib.sh"

# Runs the game in a fresh directory with the environment given as arguments; a hang is cut off at 20 s.
# A run that takes 3 s or more is made again, up to three times in all: on a loaded machine (and on the
# sanitizer build) starting and ending the game can take a second or more of its own.
run_without_display() {
  local name=$1
  shift
  local dir="${E2E_DIR}/${name}" run start status ms
  mkdir -p "${E2E_DIR}/runtime"
  chmod 700 "${E2E_DIR}/runtime"
  for run in 1 2 3; do
    rm -rf "${dir}"
    mkdir -p "${dir}"
    set +e
    start=$(date +%s%N)
    # A login session's runtime directory, as a player's ssh session has one.
    (cd "${dir}" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="${E2E_DIR}/runtime" \
      "$@" timeout 20 "${E2E_BIN}") >"${dir}/out" 2>"${dir}/err"
    status=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    set -e
    echo "${name}: ${ms} ms"
    [[ ${status} == 1 ]] || { cat "${dir}/err" >&2; fail "${name}: exit status ${status}, expected 1"; }
    [[ $(wc -l < "${dir}/err") == 1 ]] || { cat "${dir}/err" >&2; fail "${name}: expected one line on stderr"; }
    grep -q "^tessaly: there is no display to open the window on" "${dir}/err" || { cat "${dir}/err" >&2; fail "${name}: unexpected message"; }
    [[ ! -e "${dir}/config.ini" ]] || fail "${name}: config.ini was written"
    [[ -z "$(ls -A "${dir}" | grep -v -x -e out -e err)" ]] || fail "${name}: files were left behind"
    ((ms >= 3000)) || return 0
  done
  fail "${name}: took 3 s or more each of three times"
}

run_without_display "nothing named"
# A display number with no server behind it.
n=$((700 + RANDOM % 200))
while [[ -e "/tmp/.X11-unix/X${n}" || -e "/tmp/.X${n}-lock" ]]; do n=$((n + 1)); done
run_without_display "a display that is gone" DISPLAY=":${n}"
run_without_display "a Wayland display that is gone" WAYLAND_DISPLAY="tessaly-none-$$"
echo "PASS"
