# One more size shows what a fresh start with that "Height" shows, F11 and Alt+Return fill the screen and come
# back, and 200 resizes leave the memory within 20 MiB.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_wm

e2e_reference 700

e2e_launch
e2e_dismiss_hint
# At 700 the board is 455 pixels from (10, 185), cells of 91.
e2e_check_size 475 700 700 0 237 412
e2e_resize 800 600

e2e_key F11
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "1280 1024" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "1280 1024" ]] || fail "F11 did not fill the screen: $(e2e_size)"
e2e_key F11
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "800 600" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "800 600" ]] || fail "F11 again did not bring the window back: $(e2e_size)"
xdotool windowfocus --sync "${E2E_WID}"
xdotool key alt+Return
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "1280 1024" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "1280 1024" ]] || fail "Alt+Return did not fill the screen: $(e2e_size)"
xdotool key alt+Return
for _ in $(seq 1 100); do [[ "$(e2e_size)" == "800 600" ]] && break; sleep 0.02; done
[[ "$(e2e_size)" == "800 600" ]] || fail "Alt+Return again did not bring the window back: $(e2e_size)"

# 200 resizes on the main menu (its font made again each time), then 200 in a game in play (the board's cells
# and the atlas they are drawn from too), the frame record and the textures made again each time.
resize_200() {
  local before after i
  before=$(e2e_rss_kib)
  for i in $(seq 1 100); do
    xdotool windowsize "${E2E_WID}" $((400 + (i * 37) % 800)) $((500 + (i * 23) % 500))
    sleep 0.03
    if ((i == 50)); then [[ "$(e2e_size)" != "800 600" ]] || fail "the window did not take a new size"; fi
    xdotool windowsize "${E2E_WID}" 800 600
    sleep 0.03
  done
  sleep 1
  after=$(e2e_rss_kib)
  echo "resident memory, $1: ${before} KiB before 200 resizes, ${after} KiB after ($(((after - before) / 1024)) MiB more)"
  # A sanitizer keeps freed memory back for a while: there the figure is only reported.
  if [[ -z "${ASAN_OPTIONS:-}" ]]; then
    ((after - before <= 20 * 1024)) || fail "200 resizes $1 took $(((after - before) / 1024)) MiB"
  fi
}
resize_200 "on the main menu"
e2e_start_custom_game
resize_200 "in a game"
e2e_key Escape

e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
echo "PASS"
