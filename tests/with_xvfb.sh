#!/usr/bin/env bash
# Runs a command on a private Xvfb display with SDL's x11 video driver, and exits with its status:
#   with_xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/tessaly-xvfb.XXXXXX")
xvfb=""
cleanup() {
  if [[ -n "${xvfb}" ]]; then kill "${xvfb}" 2>/dev/null || true; fi
  rm -f "${log}"
}
trap cleanup EXIT

# A free display number, tried from a random start (other tests start displays of their own meanwhile).
for n in $(seq $((100 + RANDOM % 400)) 600); do
  [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
  Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp -noreset >"${log}" 2>&1 &
  xvfb=$!
  # Waits for the server to answer, for up to 30 s (a loaded machine can take seconds to start it).
  deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    if DISPLAY=":${n}" xdpyinfo >/dev/null 2>&1; then
      status=0
      DISPLAY=":${n}" SDL_VIDEODRIVER=x11 "$@" || status=$?
      exit "${status}"
    fi
    kill -0 "${xvfb}" 2>/dev/null || break
    sleep 0.02
  done
  kill "${xvfb}" 2>/dev/null || true
  xvfb=""
done
cat "${log}" >&2
echo "no X display could be started" >&2
exit 1
