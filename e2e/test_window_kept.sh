# The window comes back as the player left it: its size, and fullscreen, at the next start, kept in a
# [Window] section of config.ini that is written only once the window was changed. A hostile section gives a
# window that fits the screen and one line on stderr.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_wm
run=${E2E_DIR}/run
ini=${run}/config.ini

# Waits until the window has the size $1 x $2.
wait_size() {
  e2e_wait_size "$1" "$2" || fail "the window is $(e2e_size), expected $1 x $2"
}

e2e_launch
wait_size 325 500
e2e_close
e2e_wait_exit
grep -q 'Window' "${ini}" && fail "a window the player did not change was saved"

e2e_launch
e2e_resize 640 560
e2e_close
e2e_wait_exit
grep -q $'^\\[Window\\]\r$' "${ini}" || fail "no [Window] section: $(cat "${ini}")"
grep -q $'^Width=640\r$' "${ini}" || fail "the width was not kept: $(cat "${ini}")"
grep -q $'^Height=500\r$' "${ini}" || fail "\"Display\" / \"Height\" changed: $(cat "${ini}")"

e2e_launch
wait_size 640 560
e2e_press F11
wait_size 1280 1024
e2e_close
e2e_wait_exit
grep -q $'^Fullscreen=1\r$' "${ini}" || fail "fullscreen was not kept: $(cat "${ini}")"

e2e_launch
wait_size 1280 1024
e2e_press F11
wait_size 640 560
e2e_close
e2e_wait_exit

# Hostile values: nonsense, then sizes beyond any window, then a size that reads but is larger than the screen.
for section in $'Width=-5\r\nHeight=lots\r\nMaximised=2\r\n' $'Width=99999\r\nHeight=88888\r\nFullscreen=0\r\n' \
  $'Width=5000\r\nHeight=4000\r\n'; do
  printf '[Display]\r\nHeight=500\r\n\r\n[Window]\r\n%s\r\n' "${section}" >"${ini}"
  e2e_launch
  read -r w h < <(e2e_size)
  ((w <= 1280 && h <= 1024)) || fail "a hostile section opened a ${w} x ${h} window"
  lines=$(grep -c 'Window' "${E2E_DIR}/game.err" || true)
  [[ "${lines}" == 1 ]] || fail "expected one line on stderr, got: $(cat "${E2E_DIR}/game.err")"
  e2e_close
  e2e_wait_exit
  [[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
done
echo "PASS"
