# A code round trip: Ctrl+C on a game-over screen (which shows the code) puts the game's code on the X
# clipboard; Ctrl+V on the main menu of a second copy of the game in a fresh directory deals the same pieces,
# and so does "tessaly --play CODE". A table of bad codes is refused with one line and nothing written, on
# the command line (before any file is made, with a failing exit status) and by Ctrl+V (on the menu screen).
source "$(dirname "$0")/lib.sh"
e2e_start_display

piece_boxes() { /usr/bin/convert "$1" -crop 180x115+10+10 +repage "$2"; }
same_image() { [[ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" == 0 ]]; }
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_holds_code() { [[ "$(clipboard)" =~ ^V[${alphabet}]{9}$ ]]; }
clipboard_is() { [[ "$(clipboard)" == "$1" ]]; }
game_over() { (($(blue_pixels "$1" 10 370 305 25) > 50)); }

# Pixels of the dark blue game-over text in the box ($2, $3, width $4, height $5) of screenshot $1.
blue_pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(b - r) > 0.12' -format '%[fx:int(w*h*mean+0.5)]' info:
}
# The code characters, and a code body with the check character that makes it pass the check.
alphabet=23456789ABCDEFGHJKMNPQRSTUVWXYZ
with_check() {
  local body=$1 sum=0 i v prefix
  for ((i = 0; i < ${#body}; i++)); do
    prefix=${alphabet%%"${body:i:1}"*}
    sum=$((sum + (i + 1) * ${#prefix}))
  done
  for ((v = 0; v < 31; v++)); do
    if (((sum + (${#body} + 1) * v) % 31 == 0)); then
      echo "${body}${alphabet:v:1}"
      return
    fi
  done
}

# A Survival game, its pieces as dealt, ended by its first skip; Ctrl+C at game over.
e2e_launch "${E2E_DIR}/first"
e2e_tap 60 97
e2e_point 5 480
e2e_wait_shot "a Survival game, the pointer off its board" "${E2E_DIR}/first.png" e2e_idle_board || fail "no Survival game"
piece_boxes "${E2E_DIR}/first.png" "${E2E_DIR}/first_boxes.png"
e2e_tap 5 480 3
e2e_point 5 480
e2e_wait_shot "the code line" "${E2E_DIR}/over.png" game_over || fail "the game-over screen shows no code line"
e2e_press ctrl+c
e2e_wait_until "a Survival game's code on the clipboard" clipboard_holds_code ||
  fail "the clipboard holds \"$(clipboard)\", not a Survival game's code"
code=$(clipboard)

# A second copy in a fresh directory, the first still running (it serves the clipboard) and moved aside, so
# that what the second window shows before its first frame is not the first one's pixels: Ctrl+V.
first_pid=${E2E_PID}
first_wid=${E2E_WID}
e2e_move_window "${first_wid}" 0 0
E2E_OTHER_WINDOWS=${first_wid}
e2e_launch "${E2E_DIR}/second"
e2e_press ctrl+v
e2e_point 5 480
e2e_wait_shot "the pasted game, the pointer off its board" "${E2E_DIR}/pasted.png" e2e_idle_board || fail "Ctrl+V started no game"
piece_boxes "${E2E_DIR}/pasted.png" "${E2E_DIR}/pasted_boxes.png"
same_image "${E2E_DIR}/first_boxes.png" "${E2E_DIR}/pasted_boxes.png" || fail "the pasted code deals other pieces"
e2e_close
e2e_wait_exit
E2E_PID=${first_pid}
E2E_WID=${first_wid}
E2E_OTHER_WINDOWS=""
e2e_close
e2e_wait_exit

# tessaly --play CODE starts that game at once.
E2E_ARGS=(--play "${code}")
e2e_launch "${E2E_DIR}/third"
e2e_point 5 480
e2e_wait_shot "the game of the code, the pointer off its board" "${E2E_DIR}/played.png" e2e_idle_board || fail "--play started no game"
piece_boxes "${E2E_DIR}/played.png" "${E2E_DIR}/played_boxes.png"
same_image "${E2E_DIR}/first_boxes.png" "${E2E_DIR}/played_boxes.png" || fail "--play deals other pieces"
e2e_close
e2e_wait_exit
E2E_ARGS=()

# Name and text of each bad code.
BAD=(
  "mistyped|${code:0:4}$([[ ${code:4:1} == X ]] && echo Y || echo X)${code:5}"
  "an unknown mode|$(with_check A23456789)"
  "a value out of range|$(with_check SZZZZZZZZ)"
  "too long|${code}${code}${code}"
  "not text|${code:0:4}"$'\x01'"${code:5}"
  "not plain text|${code:0:4}é${code:6}"
  "empty|"
)
for row in "${BAD[@]}"; do
  name=${row%%|*}
  bad=${row#*|}
  dir="${E2E_DIR}/bad"
  rm -rf "${dir}" && mkdir -p "${dir}"
  set +e
  (cd "${dir}" && timeout 20 "${E2E_BIN}" --play "${bad}") >"${E2E_DIR}/bad.out" 2>"${E2E_DIR}/bad.err"
  status=$?
  set -e
  ((status != 0 && status != 124)) || fail "${name}: --play exit status ${status}"
  [[ $(grep -c . "${E2E_DIR}/bad.err") == 1 ]] || fail "${name}: stderr is not one line: $(cat "${E2E_DIR}/bad.err")"
  [[ -z "$(ls -A "${dir}")" ]] || fail "${name}: --play left $(ls -A "${dir}")"
  echo "ok: --play refuses ${name}: $(cat "${E2E_DIR}/bad.err")"
done

# The same codes pasted on the main menu: one line under the menu, no game, nothing but config.ini.
# Refusals may read alike, so a row's line is not told from the one before: each row's paste is known to be
# taken once the pointer sent after it has highlighted "Exit" and left it; then no game started and no file
# was left.
e2e_launch "${E2E_DIR}/menu"
e2e_point 5 5
e2e_wait_still "${E2E_DIR}/refused.png" || fail "the main menu never came to rest"
for row in "${BAD[@]}"; do
  name=${row%%|*}
  printf '%s' "${row#*|}" >"${E2E_DIR}/bad.txt"
  xclip -i -selection clipboard "${E2E_DIR}/bad.txt" >/dev/null 2>&1
  e2e_wait_until "the bad code on the clipboard" clipboard_is "$(cat "${E2E_DIR}/bad.txt")" || fail "${name}: xclip did not take it"
  e2e_press ctrl+v
  e2e_point 5 5
  e2e_wait_dark "${E2E_DIR}/refused.png" "the refusal line" 10 362 305 30 -gt 30 || fail "${name}: no line says why"
  e2e_wait_input_taken 60 322 30 310 280 25 5 5 || fail "${name}: the pointer on Exit was never shown"
  e2e_shot "${E2E_DIR}/refused.png"
  (($(e2e_dark_pixels "${E2E_DIR}/refused.png" 30 40 280 25) > 50)) || fail "${name}: the main menu is gone"
  [[ "$(ls -A "${E2E_DIR}/menu")" == config.ini ]] || fail "${name}: Ctrl+V left $(ls -A "${E2E_DIR}/menu")"
  echo "ok: Ctrl+V refuses ${name}"
done
e2e_close
e2e_wait_exit
echo "PASS"
