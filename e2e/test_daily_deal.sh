# Today's deal, on dates set for the game alone (faketime): two fresh directories on one date deal the same
# first pieces (the pixels of the piece boxes) and another date deals others. Escape from today's deal makes
# row 5 show the day's score, the result screen opens from row 5, its share line reaches the X clipboard
# (Ctrl+C, and a click on it), and a second play is practice: the same pieces, not recorded. Over midnight,
# a deal counts for the day it began, and row 5 offers the new day's deal.
source "$(dirname "$0")/lib.sh"
e2e_start_display

# Runs the game on the date $1, its clock going on from noon: Debian's faketime library, preloaded into the
# game itself (not through the faketime command, which would keep the game as a child of its own).
on_date() {
  E2E_WRAP=(env "LD_PRELOAD=${LD_PRELOAD:+${LD_PRELOAD}:}/usr/\$LIB/faketime/libfaketime.so.1" "FAKETIME=@$1 12:00:00")
}
# Row i of the main menu has its middle at y 52 + 45 i.
row5_dark() { e2e_dark_pixels "$1" 30 265 280 25; }
# The current piece, the next one and the one after it (veiled): the header without the time bar.
piece_boxes() { /usr/bin/convert "$1" -crop 180x115+10+10 +repage "$2"; }
same_image() { [[ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" == 0 ]]; }
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [[ "$(clipboard)" == "$1" ]]; }
# Starts today's deal from row 5 of a fresh main menu and keeps its piece boxes as $1.
start_deal() {
  e2e_tap 60 277
  e2e_point 5 480
  e2e_wait_shot "a new deal, the pointer off its board" "${E2E_DIR}/deal.png" e2e_idle_board || fail "row 5 started no deal"
  piece_boxes "${E2E_DIR}/deal.png" "$1"
}

day=2026-12-17
a="${E2E_DIR}/a"
results="${a}/daily.ini"
on_date "${day}"
e2e_launch "${a}"
offer=$(row5_dark "${E2E_DIR}/first.png")
((offer > 50)) || fail "row 5 does not offer today's deal"
start_deal "${E2E_DIR}/a_boxes.png"
# The store writes daily.ini from a thread of its own: the file is waited for, like the screen.
e2e_wait_file_holds "${results}" $'^Begun='"${day}"$'\r$' || fail "starting today's deal did not commit the day"

# A skip, then Escape: -7 is the day's score, on row 5 and in daily.ini.
e2e_tap 5 480 3
e2e_press Escape
e2e_point 5 5
e2e_wait_dark "${E2E_DIR}/menu.png" "row 5" 30 265 280 25 -gt $((offer + 50)) ||
  fail "row 5 does not show the day's score after Escape"
e2e_wait_file_holds "${results}" $'^'"${day}"$'=-7\r$' ||
  fail "daily.ini does not hold the day's score: $(cat -v "${results}")"
cp "${results}" "${E2E_DIR}/recorded.ini"

# The result screen from row 5; Ctrl+C puts the share line on the X clipboard, and so does a click on it.
# The day's par is on it once the search found it before the deal was left (a skip and Escape may be quicker).
share="Tessaly daily deal ${day}: -7 points"
is_share() { [[ "$1" == "${share}" || "$1" =~ ^"${share} (par "[0-9]+")"$ ]]; }
clipboard_shares() { is_share "$(clipboard)"; }
e2e_tap 60 277
e2e_wait_dark "${E2E_DIR}/result.png" "the share line" 10 400 305 30 -gt 100 || fail "no share line on the result screen"
e2e_wait_still "${E2E_DIR}/result.png" || fail "the result screen never came to rest"
e2e_press ctrl+c
e2e_wait_until "the share line on the clipboard" clipboard_shares ||
  fail "the clipboard holds \"$(clipboard)\", not the share line"
e2e_wait_changed "${E2E_DIR}/copied.png" "${E2E_DIR}/result.png" || fail "the screen does not confirm the copy"
printf 'something else' | xclip -i -selection clipboard >/dev/null 2>&1
e2e_wait_until "the clipboard taken by xclip" clipboard_is "something else" || fail "xclip did not take the clipboard"
e2e_tap 160 412
e2e_wait_until "the share line on the clipboard again" clipboard_shares ||
  fail "a click on the share line does not copy it"

# A second play, offered by the result screen, is practice: the day's pieces, and nothing recorded (daily.ini
# is compared once the game has ended: by then the store has written all it was given).
e2e_tap 100 377
e2e_point 5 480
e2e_wait_shot "practice, the pointer off its board" "${E2E_DIR}/practice.png" e2e_idle_board || fail "no practice game"
piece_boxes "${E2E_DIR}/practice.png" "${E2E_DIR}/practice_boxes.png"
same_image "${E2E_DIR}/a_boxes.png" "${E2E_DIR}/practice_boxes.png" || fail "practice does not deal the day's pieces"
e2e_tap 5 480 3
e2e_press Escape
e2e_point 5 5
e2e_wait_dark "${E2E_DIR}/menu-after-practice.png" "row 5" 30 265 280 25 -gt $((offer + 50)) ||
  fail "Escape from practice did not return to the main menu"
e2e_close
e2e_wait_exit
cmp -s "${results}" "${E2E_DIR}/recorded.ini" || fail "practice changed daily.ini: $(cat -v "${results}")"

# Another fresh directory on the same date: the same first pieces.
e2e_launch "${E2E_DIR}/b"
start_deal "${E2E_DIR}/b_boxes.png"
same_image "${E2E_DIR}/a_boxes.png" "${E2E_DIR}/b_boxes.png" || fail "two directories on one date deal different pieces"
e2e_close
e2e_wait_exit

# The next day deals others.
on_date 2026-12-18
e2e_launch "${E2E_DIR}/c"
start_deal "${E2E_DIR}/c_boxes.png"
! same_image "${E2E_DIR}/a_boxes.png" "${E2E_DIR}/c_boxes.png" || fail "another date deals the same pieces"
e2e_close
e2e_wait_exit

# Midnight: the date is read from a file that the test rewrites to step the calendar a day on (the clocks
# jump with it, as after a day away). A deal begun on one day and left on the next is the first day's
# result; the menu shown then offers the new day's deal, and a menu left open past the next midnight offers
# the day after's.
stamp="${E2E_DIR}/stamp"
set_date() { echo "@$1 12:00:00" >"${stamp}"; }
# Waits for row 5 to read as today's deal not yet played (the game reads the date file again each second),
# keeping the last screenshot as $1.
wait_for_offer() {
  e2e_wait_dark "$1" "row 5" 30 265 280 25 -lt $((offer + 25))
}
set_date 2026-12-20
E2E_WRAP=(env "LD_PRELOAD=${LD_PRELOAD:+${LD_PRELOAD}:}/usr/\$LIB/faketime/libfaketime.so.1"
  "FAKETIME_TIMESTAMP_FILE=${stamp}" FAKETIME_CACHE_DURATION=1)
d="${E2E_DIR}/d"
e2e_launch "${d}"
start_deal "${E2E_DIR}/d_boxes.png"
e2e_wait_file_holds "${d}/daily.ini" $'^Begun=2026-12-20\r$' || fail "the deal begun before midnight is not that day's"
set_date 2026-12-21
# Time is the subject here: faketime reads the date file again only once its second of cache is over, and
# the deal must be left after that.
sleep 1.5
e2e_press Escape
e2e_point 5 5
wait_for_offer "${E2E_DIR}/after_midnight.png" || fail "after midnight row 5 does not offer the new day's deal"
e2e_wait_file_holds "${d}/daily.ini" $'^2026-12-20=' || fail "the deal left after midnight is not its first day's result"
! grep -q $'^2026-12-21' "${d}/daily.ini" || fail "the deal left after midnight counts for the new day"
start_deal "${E2E_DIR}/d2_boxes.png"
e2e_wait_file_holds "${d}/daily.ini" $'^Begun=2026-12-21\r$' || fail "row 5 after midnight does not begin the new day's deal"
e2e_press Escape
e2e_point 5 5
e2e_wait_dark "${E2E_DIR}/scored.png" "row 5" 30 265 280 25 -gt $((offer + 25)) || fail "row 5 does not show the new day's score"
set_date 2026-12-22
wait_for_offer "${E2E_DIR}/next_midnight.png" || fail "a menu left open past midnight still shows the day before's score"
e2e_close
e2e_wait_exit
echo "PASS"
