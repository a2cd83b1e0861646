# Every move is heard, at its moment: a kept Custom game of 10 s a move, continued, places a piece that clears
# a 2x2, has a click off the board refused, skips, and then runs out of time, its last five seconds counted
# out. What SDL's disk driver recorded holds each of the game's own sounds (found by correlation with the
# sounds the game makes) in that order and at those moments, at the volume chosen on the menu with "-"; after
# M nothing more is heard. A restart keeps the volume and the mute. With the dummy driver, and with one that
# does not exist, the game plays, writes nothing to stderr and ends with status 0.
source "$(dirname "$0")/lib.sh"
e2e_start_display
find_sounds=$(dirname "${E2E_BIN}")/e2e/e2e_sound_find
[[ -x "${find_sounds}" ]] || fail "no ${find_sounds}"
run="${E2E_DIR}/run"
mkdir -p "${run}"
# The top-left 2x2 lacks one cell; the coming pieces are single cells.
cat >"${run}/game.ini" <<'INI'
[Game]
Mode=Custom
Moves left=-1
Moves placed=3
Player=0
Random=12345
Skip limit=-1
Time left=10000
Time limit=10000
Title=Custom game

[Board]
Height=5
Row 1=11000
Row 2=10000
Row 3=00000
Row 4=00000
Row 5=00000
Width=5

[Pieces]
Coming=14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14,14

[Player 1]
Score=0
Skips=-1
INI

now() { date +%s.%N; }
# Clicks button $3 at ($1, $2) and prints when.
click_at() {
  e2e_tap "$@"
  now
}
# The recording's sounds as "NAME SECONDS GAIN" lines.
heard() { "${find_sounds}" "$1" placed clear0 refused skipped timedout tick tickhigh menu; }
# Waits until the recording $1 holds sound $2 at least $3 times (once by default).
wait_heard() {
  e2e_wait_until "$(basename "$1") holds ${3:-1} of ${2}" heard_times "$1" "$2" "${3:-1}"
}
heard_times() { (($("${find_sounds}" "$1" "$2" | grep -c "^$2 ") >= $3)); }
# How many seconds of sound the recording $1 holds: SDL's disk driver writes the game's mono 16-bit samples at
# 48000 a second, as the mixer makes them.
recorded() { awk -v b="$(stat -c %s "$1" 2>/dev/null || echo 0)" 'BEGIN { printf "%.3f\n", b / 96000 }'; }
# Waits until the recording $1 reaches $2 seconds: the sound's own clock, which runs at the mixer's pace
# whatever the wall's, has gone that far.
wait_recorded() {
  e2e_wait_until "$(basename "$1") holds ${2} s of sound" recorded_to "$1" "$2"
}
recorded_to() { awk -v r="$(recorded "$1")" -v t="$2" 'BEGIN { exit !(r >= t) }'; }
# Waits until the recording $1 ends in a tenth of a second of silence: the sounds in it have rung out.
wait_quiet() { e2e_wait_until "$(basename "$1") ends in silence" quiet "$1"; }
quiet() { awk -v r="$(recorded "$1")" -v l="$("${find_sounds}" "$1" --last)" 'BEGIN { exit !(r >= l + 0.1) }'; }
# Waits until the recording $1 has gone on for $2 seconds more than it holds now.
wait_recorded_more() {
  wait_recorded "$1" "$(awk -v r="$(recorded "$1")" -v d="$2" 'BEGIN { print r + d }')"
}
# The board of the default window: hidden (white at its middle cell) while the game is paused, the pause's
# lines over it.
board_hidden() { e2e_pixel_is "$1" 162 310 255,255,255; }
paused() { board_hidden "$1" && e2e_dark_is "$1" 10 255 305 60 -gt 50; }
board_back() { ! board_hidden "$1"; }
# The time of the first $2 heard at or after $3 seconds, from the lines in $1; empty when none.
first_at() { awk -v n="$2" -v t="$3" '$1 == n && $2 >= t { print $2; exit }' <<<"$1"; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="${E2E_DIR}/first.raw"
e2e_launch "${run}"
e2e_press minus               # volume 3 -> 2: the [Sound] section is written
e2e_wait_file_holds "${run}/config.ini" $'^Volume=2\r$' || fail "the volume step is not kept in config.ini"
click_at 60 277 >/dev/null    # Continue Custom game: it comes back paused
e2e_wait_shot "the kept game, paused" "${E2E_DIR}/paused.png" paused || fail "Continue did not bring the kept game back paused"
e2e_press p
e2e_wait_shot "the board shown again" "${E2E_DIR}/resumed.png" board_back || fail "P did not resume the kept game"
# Each sound is heard and has rung out before the next click: the sounds are told apart by their openings,
# which must not be mixed into another's.
t_placed=$(click_at 101 226)  # completes the top-left 2x2
wait_heard "${SDL_DISKAUDIOFILE}" placed || fail "the placement is not heard"
wait_quiet "${SDL_DISKAUDIOFILE}" || fail "the placement's sounds do not end"
t_refused=$(click_at 5 480)   # off the board
wait_heard "${SDL_DISKAUDIOFILE}" refused || fail "the refusal is not heard"
wait_quiet "${SDL_DISKAUDIOFILE}" || fail "the refusal's sound does not end"
t_skipped=$(click_at 5 480 3)
wait_heard "${SDL_DISKAUDIOFILE}" skipped || fail "the skip is not heard"
# The next move runs out of time: its ten seconds, and a little more for a busy machine. The game keeps the
# score the time-out cost at once (the clear's 5 points, less the skip's 7 and the time-out's 7).
e2e_wait_file_holds "${run}/game.ini" $'^Score=-9\r$' || fail "the move did not run out of time"
# The time-out's sound rings out before M.
wait_heard "${SDL_DISKAUDIOFILE}" timedout || fail "the time-out is not heard"
wait_quiet "${SDL_DISKAUDIOFILE}" || fail "the time-out's sound does not end"
e2e_press m
e2e_wait_file_holds "${run}/config.ini" $'^Mute=1\r$' || fail "the mute is not kept in config.ini"
# A placement after the mute, which would be heard; kept in game.ini once made. The recording then goes on
# for a second, in which its sound would be.
e2e_tap 162 287
e2e_wait_file_holds "${run}/game.ini" $'^Moves placed=5\r$' ||
  { cat "${run}/game.ini" >&2; heard "${SDL_DISKAUDIOFILE}" >&2; fail "the placement after M was not made"; }
wait_recorded_more "${SDL_DISKAUDIOFILE}" 1 || fail "the recording stopped after the placement after M"
lines=$(heard "${SDL_DISKAUDIOFILE}")
echo "${lines}" >&2

# In order, each where it should be: the knock, the clear's note after it, the refusal, the skip, five ticks
# a second apart from 5 s before the time runs out, the higher two last, and the time-out.
placed=$(first_at "${lines}" placed 0)
[[ -n "${placed}" ]] || fail "the placement is not heard"
clear=$(first_at "${lines}" clear0 "${placed}")
[[ -n "${clear}" ]] && near "${clear}" "${placed}" 0.15 || fail "the 2x2's note does not follow the knock"
refused=$(first_at "${lines}" refused "${placed}")
skipped=$(first_at "${lines}" skipped "${placed}")
timedout=$(first_at "${lines}" timedout "${placed}")
[[ -n "${refused}" && -n "${skipped}" && -n "${timedout}" ]] || fail "a refusal, a skip or the time-out is not heard"
since() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }
# The recording runs at the sound's own clock, which may drift a few per cent from the wall's.
near "$(since "${refused}" "${placed}")" "$(since "${t_refused}" "${t_placed}")" 0.25 || fail "the refusal is heard at another moment"
near "$(since "${skipped}" "${placed}")" "$(since "${t_skipped}" "${t_placed}")" 0.3 || fail "the skip is heard at another moment"
# The ticks a second apart (the recording's clock may run a few per cent off the wall's on a busy machine, so
# each is judged from the one before), the first some 5 s after the skip, the time-out a second after the last.
expect=(tick tick tick tickhigh tickhigh)
at=${skipped}
previous=""
for n in 0 1 2 3 4; do
  tick=$(first_at "${lines}" "${expect[n]}" "${at}")
  [[ -n "${tick}" ]] || fail "tick $((5 - n)) is not heard"
  if [[ -z "${previous}" ]]; then
    near "$(since "${tick}" "${skipped}")" 5 0.5 || fail "the first tick is heard $(since "${tick}" "${skipped}") s after the skip"
  else
    near "$(since "${tick}" "${previous}")" 1 0.25 || fail "tick $((5 - n)) is heard $(since "${tick}" "${previous}") s after the one before"
  fi
  previous=${tick}
  at=$(awk -v t="${tick}" 'BEGIN { print t + 0.5 }')
done
near "$(since "${timedout}" "${previous}")" 1 0.25 || fail "the time-out is heard $(since "${timedout}" "${previous}") s after the last tick"
# At volume 2 of 5.
gain=$(awk '$1 == "placed" { print $3; exit }' <<<"${lines}")
near "${gain}" 0.35 0.03 || fail "the sounds play at gain ${gain}, not volume 2's"
# After M: nothing but the time-out ringing out, though a piece was placed after it.
last=$("${find_sounds}" "${SDL_DISKAUDIOFILE}" --last)
awk -v l="${last}" -v t="${timedout}" 'BEGIN { exit !(l < t + 0.4) }' || fail "a sound is heard after M (at ${last} s)"
grep -q $'^Mute=1\r$' "${run}/config.ini" || fail "the mute is not kept in config.ini"
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS}"
[[ ! -s "${E2E_DIR}/game.err" ]] || fail "stderr: $(cat "${E2E_DIR}/game.err")"

# A restart keeps both: still muted, and M brings the sound back at volume 2 (heard in M's tap and a row's).
export SDL_DISKAUDIOFILE="${E2E_DIR}/second.raw"
e2e_launch "${run}"
click_at 60 232 >/dev/null   # Settings, muted: silent
e2e_wait_settings_menu "${E2E_DIR}/settings.png" || fail "after the restart: Settings did not open"
e2e_press Escape
e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "after the restart: Escape did not leave the settings"
e2e_press m
e2e_wait_file_holds "${run}/config.ini" $'^Mute=0\r$' || fail "after the restart: M did not bring the sound back"
click_at 60 232 >/dev/null
e2e_wait_settings_menu "${E2E_DIR}/settings.png" || fail "after the restart: Settings did not open again"
# The recording goes on for half a second past the tap, which it then holds.
wait_recorded_more "${SDL_DISKAUDIOFILE}" 0.5 || fail "after the restart: the recording stopped after the tap"
lines=$(heard "${SDL_DISKAUDIOFILE}")
# Two taps: M's, at the level the sound comes back at, and the row's.
[[ "$(grep -c '^menu ' <<<"${lines}")" == 2 ]] || fail "after the restart: ${lines:-nothing} heard, not two taps"
while read -r gain; do
  near "${gain}" 0.35 0.03 || fail "the restart lost the volume: a tap at gain ${gain}"
done < <(awk '$1 == "menu" { print $3 }' <<<"${lines}")
e2e_close
e2e_wait_exit
[[ "${E2E_STATUS}" == 0 ]] || fail "exit status ${E2E_STATUS} after the restart"

# No sound device: the game plays on, silently, without a word.
for driver in dummy no-such-driver; do
  export SDL_AUDIODRIVER=${driver}
  e2e_launch "${E2E_DIR}/${driver}"
  e2e_tap 60 142   # Single-player Custom
  e2e_wait_board "${E2E_DIR}/board.png" || fail "${driver}: no Custom game"
  e2e_place 162 287 "${E2E_DIR}/placed.png" || fail "${driver}: no piece placed"
  score=$(e2e_dark_pixels "${E2E_DIR}/placed.png" 10 450 150 25)
  e2e_tap 5 480 3
  e2e_wait_dark "${E2E_DIR}/skipped.png" "the score line" 10 450 150 25 -ne "${score}" || fail "${driver}: no skip"
  e2e_press Escape
  e2e_wait_main_menu "${E2E_DIR}/menu.png" || fail "${driver}: Escape did not leave the game"
  e2e_close
  e2e_wait_exit
  [[ "${E2E_STATUS}" == 0 ]] || fail "${driver}: exit status ${E2E_STATUS}"
  [[ ! -s "${E2E_DIR}/game.err" ]] || fail "${driver}: stderr: $(cat "${E2E_DIR}/game.err")"
  grep -q '^\[Sound\]' "${E2E_DIR}/${driver}/config.ini" && fail "${driver}: config.ini has a [Sound] section"
done
exit 0
