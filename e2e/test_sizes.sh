# Every size and every look reads: the game opened at the common window sizes (kept in config.ini) in each
# look, on the main menu, in a game, paused and after the game's end. On the screenshots: the panel's text is
# in proportion to the height laid out for, no two text lines run into each other and none leaves the window
# (the game's lines stay on the board), Colour-safe's and Dark's texts reach 4.5:1 against what is around
# them, wide windows play side by side, and the pointer on each corner cell aims there while a click next to
# it places a piece.
#   E2E_SCREENSHOTS=DIR keeps a screenshot of a game at 1920 x 1080 in each look there (game-1920-LOOK.png).
source "$(dirname "$0")/lib.sh"
e2e_start_display 3840x2160
shots=${E2E_DIR}/shots
mkdir -p "${shots}"

# Look: its number in config.ini, window, text, notice (game-over and pause lines), credits, a free cell under
# the piece.
declare -A BG TEXT NOTICE CREDITS FITS
BG[Classic]=255,255,255 TEXT[Classic]=0,0,0 NOTICE[Classic]=0,0,100 CREDITS[Classic]=200,200,200
FITS[Classic]=0,255,0
BG[Colour-safe]=255,255,255 TEXT[Colour-safe]=0,0,0 NOTICE[Colour-safe]=0,0,100
CREDITS[Colour-safe]=110,110,110 FITS[Colour-safe]=110,190,250
BG[Dark]=22,24,30 TEXT[Dark]=240,240,240 NOTICE[Dark]=150,195,255 CREDITS[Dark]=150,152,160
FITS[Dark]=110,190,250
declare -A EMPTY=([Classic]=191,191,191 [Colour-safe]=70,70,80 [Dark]=62,66,80)

# Window size, arrangement and the height it is laid out for (the side-by-side one: the board and the column
# beside it as high as the window or its width allow).
SIZES=("325 500 tall 500" "800 600 side 491" "1280 800 side 782" "1920 1080 side 1080" "2560 1440 side 1440"
  "1080 1920 tall 1506")
LOOKS=(Classic Colour-safe Dark)
# For a quicker look while working on it: E2E_SIZES="1920 1080 side 1080" and E2E_LOOKS=Dark.
[[ -n "${E2E_SIZES:-}" ]] && SIZES=("${E2E_SIZES}")
[[ -n "${E2E_LOOKS:-}" ]] && read -r -a LOOKS <<<"${E2E_LOOKS}"

run=""   # names the run in failures

shot() {  # $1: name; prints the PPM screenshot's path
  local file="${shots}/${run// /-}-$1.ppm"
  /usr/bin/import -window "${E2E_WID}" -depth 8 "${file}"
  echo "${file}"
}
# The path of the screenshot named $1, in PNG, for the waits of the shared steps.
png() { echo "${shots}/${run// /-}-$1.png"; }
# The screenshot $1, which a wait left, as the PPM screenshot that the line reader takes, in SHOT.
as_ppm() {
  SHOT=${1%.png}.ppm
  /usr/bin/convert "$1" -depth 8 "${SHOT}"
}
# Whether screenshot $1 shows the game's board: the look's empty cells (a paused game hides it).
board_shown() { E2E_EMPTY_CELL=${EMPTY[${look}]} e2e_shows_board "$1"; }
board_hidden() { ! board_shown "$1"; }
# The signature of the score panel of screenshot $1, and whether it is not $2.
panel_of() { /usr/bin/convert "$1" "${panelbox[@]}" -format '%#' info:; }
panel_is_not() { [[ "$(panel_of "$1")" != "$2" ]]; }
# Whether screenshot $1 shows text in the notice's colour on the board: the game-over lines.
notice_on_board() { e2e_colour_more "$1" "${bx}" "${by}" "${side}" "${side}" "${NOTICE[${look}]}" 50; }
lines() { "${E2E_SHOT_LINES}" "$@"; }
scaled() { echo $(($1 * L / 500)); }

# Checks the lines "top bottom left right" on stdin: $1 of them (or at least -$1), each inside the box
# ($2, $3)-($4, $5), none taller than $6; in Colour-safe and Dark, each 4.5:1 against the rows around it in
# colour $7 (or the colours given one a line in $8). $9 names them.
check_lines() {
  local count=$1 x0=$2 y0=$3 x1=$4 y1=$5 tallest=$6 colour=$7 what=$9
  local -a colours=()
  [[ -n "$8" ]] && read -r -a colours <<<"$8"
  local -a got=()
  mapfile -t got
  if ((count < 0)); then
    ((${#got[@]} >= -count)) || fail "${run}: ${what}: ${#got[@]} lines, expected at least $((-count))"
  else
    ((${#got[@]} == count)) || fail "${run}: ${what}: ${#got[@]} lines (${got[*]}), expected ${count}"
  fi
  local i top bottom left right
  for i in "${!got[@]}"; do
    read -r top bottom left right <<<"${got[i]}"
    ((top >= y0 && bottom <= y1 && left >= x0 && right <= x1)) ||
      fail "${run}: ${what}: line ${i} (${got[i]}) is not inside (${x0}, ${y0})-(${x1}, ${y1})"
    ((bottom - top + 1 <= tallest)) ||
      fail "${run}: ${what}: line ${i} (${got[i]}) is $((bottom - top + 1)) high: lines run into each other"
    if [[ "${look}" != Classic ]]; then
      local c=${colours[i]:-${colour}} least
      least=$(lines "${SHOT}" contrast "${left}" "${top}" "${right}" "${bottom}" "${c}" 3)
      awk -v c="${least}" 'BEGIN { exit !(c >= 4.5) }' ||
        fail "${run}: ${what}: line ${i} (${got[i]}) reaches only ${least}:1"
    fi
  done
}

for size in "${SIZES[@]}"; do
  read -r W H arrangement L <<<"${size}"
  for look in "${LOOKS[@]}"; do
    run="${W}x${H} ${look}"
    dir="${E2E_DIR}/${W}x${H}-${look}"
    mkdir -p "${dir}"
    # The pointer starts in the screen's corner, which is the window's: on no row.
    xdotool mousemove 0 0
    printf '[Display]\r\nLook=%s\r\n\r\n[Game]\r\nHeight=6\r\nMoves=8\r\nSkips=-1\r\nWidth=6\r\n\r\n[Window]\r\nWidth=%s\r\nHeight=%s\r\n\r\n' \
      "${look}" "${W}" "${H}" >"${dir}/config.ini"
    e2e_launch "${dir}"
    [[ "$(e2e_size)" == "${W} ${H}" ]] || fail "${run}: the window is $(e2e_size)"
    e2e_point 1 1
    # Where the tall layout stands: its width, centred; the text's height in proportion to the layout.
    lw=$((L - L / 4 - 50))
    lx=$(((W - lw) / 2)) ly=$(((H - L) / 2))
    text=$(scaled 22)
    tallest=$((text * 3 / 2 + 2))

    # The main menu: seven rows and two credit lines, all text on the window's colour, below the band above
    # the first row (where the sound control and the buttons of the menu's own features stand).
    e2e_wait_still "$(png menu)" || fail "${run}: the main menu never came to rest"
    as_ppm "$(png menu)"
    # The menus are laid out for the window's height wherever its width allows (every side-by-side size here).
    menu=$([[ "${arrangement}" == side ]] && echo "${H}" || echo "${L}")
    band=$(((H - menu) / 2 + 36 * menu / 500))
    lines "${SHOT}" lines 0 "${band}" "${W}" $((H - band)) bg "${BG[${look}]}" 40 |
      check_lines 9 1 1 $((W - 2)) $((H - 2)) "${tallest}" "${TEXT[${look}]}" \
        "${TEXT[${look}]} ${TEXT[${look}]} ${TEXT[${look}]} ${TEXT[${look}]} ${TEXT[${look}]} ${TEXT[${look}]} ${TEXT[${look}]} ${CREDITS[${look}]} ${CREDITS[${look}]}" \
        "the main menu"

    # A Custom game on a 6 x 6 board: the board where the arrangement puts it, the panel under it (tall) or
    # in the column beside it.
    E2E_EMPTY_CELL=${EMPTY[${look}]} e2e_start_custom_game
    SHOT=$(shot game)
    # Whole cells fill the board's square from its corner, and may leave a strip at its right and bottom.
    read -r bx by drawn < <(lines "${SHOT}" board)
    if [[ "${arrangement}" == tall ]]; then
      foot=$((L / 10 > 50 ? L / 10 : 50))
      side=$((L - L / 4 - foot - 20))
      px=${lx} py=$((by + side + 1)) pw=${lw} ph=$((ly + L - by - side - 1))
    else
      side=$((L - 20))
      px=$((bx + side + 1)) py=$((ly + $(scaled 127))) pw=$((W - bx - side - 1)) ph=$((L - $(scaled 127)))
    fi
    ((drawn == side / 6 * 6)) ||
      fail "${run}: the board is ${drawn} pixels, expected the ${side} of the ${arrangement} arrangement"
    panel=$(lines "${SHOT}" lines "${px}" "${py}" "${pw}" "${ph}" bg "${BG[${look}]}" 40)
    check_lines 2 "${px}" "${py}" $((px + pw - 1)) $((py + ph - 1)) "${tallest}" "${TEXT[${look}]}" "" \
      "the score panel" <<<"${panel}"
    # "Score: 0" from its caps' tops to their feet: four fifths of the font's size, which is 22 pixels at 500
    # and in proportion elsewhere; the rasteriser's rounding of small sizes moves it by a pixel or two.
    read -r top bottom _ <<<"${panel}"
    height=$((bottom - top + 1))
    want=$(((text * 4 + 2) / 5))
    slack=$((2 + want / 25))
    ((height >= want - slack && height <= want + slack)) ||
      fail "${run}: the panel's text is ${height} pixels high, expected ${want} +/- ${slack} (font ${text})"
    panelbox=(-crop "${pw}x${ph}+${px}+${py}" +repage)

    # The pointer on each corner cell aims there: the piece's middle, which every piece fills, shows there in
    # the colour of a free cell under it. A click on the cell diagonally inside places a piece (its box
    # reaches the corner), which the panel's moves count shows.
    cell=$((drawn / 6))
    for corner in "0 0" "5 0" "0 5" "5 5"; do
      read -r i j <<<"${corner}"
      x=$((bx + i * cell + cell / 2)) y=$((by + j * cell + cell * 3 / 4))
      e2e_point $((bx + i * cell + cell / 2)) $((by + j * cell + cell / 2))
      e2e_wait_pixel "$(png corner)" "${x}" "${y}" "${FITS[${look}]}" ||
        fail "${run}: the pointer on cell (${i}, ${j}) shows $(e2e_pixel "$(png corner)" "${x}" "${y}") there"
      before=$(panel_of "$(png corner)")
      ci=$((i == 0 ? 1 : 4)) cj=$((j == 0 ? 1 : 4))
      # The pointer stays on the cell until the click is taken: the game judges it where the pointer is then.
      e2e_tap $((bx + ci * cell + cell / 2)) $((by + cj * cell + cell / 2))
      e2e_wait_shot "${run}: the moves count after a click on cell (${ci}, ${cj})" "$(png placed)" panel_is_not "${before}" ||
        fail "${run}: a click on cell (${ci}, ${cj}) placed nothing"
      e2e_point 1 1
    done
    if [[ -n "${E2E_SCREENSHOTS:-}" && "${W}x${H}" == 1920x1080 ]]; then
      # The game once the piece no longer hovers over the last corner.
      e2e_wait_pixel_not "$(png rested)" "${x}" "${y}" "${FITS[${look}]}" || fail "${run}: the piece stays on the last corner"
      /usr/bin/convert "$(png rested)" "${E2E_SCREENSHOTS}/game-1920-${look,,}.png"
    fi

    # Paused: the board hidden, the two pause lines over its place.
    e2e_press p
    e2e_wait_shot "${run}: the board hidden" "$(png paused)" board_hidden || fail "${run}: P did not pause the game"
    as_ppm "$(png paused)"
    lines "${SHOT}" lines "${bx}" "${by}" "${side}" "${side}" ink "${NOTICE[${look}]}" 12 |
      check_lines 2 "${bx}" "${by}" $((bx + side - 1)) $((by + side - 1)) "${tallest}" "${NOTICE[${look}]}" "" \
        "the pause lines"
    e2e_press p
    e2e_wait_shot "${run}: the board shown again" "$(png resumed)" board_shown || fail "${run}: P did not resume the game"

    # The game's end: four skips use the last moves; four lines (the code the last) stand on the board. A skip
    # is taken once a frame, so each is waited for on the panel before the next.
    last=$(png resumed)
    for n in 1 2 3 4; do
      before=$(panel_of "${last}")
      e2e_tap 1 1 3
      last=$(png skip${n})
      e2e_wait_shot "${run}: the panel after skip ${n}" "${last}" panel_is_not "${before}" || fail "${run}: skip ${n} was not taken"
    done
    e2e_wait_shot "${run}: the game-over lines" "$(png over)" notice_on_board || fail "${run}: no game-over lines on the board"
    as_ppm "$(png over)"
    lines "${SHOT}" lines "${bx}" "${by}" "${side}" "${side}" ink "${NOTICE[${look}]}" 12 |
      check_lines 4 "${bx}" "${by}" $((bx + side - 1)) $((by + side - 1)) "${tallest}" "${NOTICE[${look}]}" "" \
        "the game-over lines"
    lines "${SHOT}" lines "${px}" "${py}" "${pw}" "${ph}" bg "${BG[${look}]}" 40 |
      check_lines 2 "${px}" "${py}" $((px + pw - 1)) $((py + ph - 1)) "${tallest}" "${TEXT[${look}]}" "" \
        "the score panel after the end"

    e2e_close
    e2e_wait_exit
    [[ "${E2E_STATUS}" == 0 ]] || fail "${run}: exit status ${E2E_STATUS}"
    rm -f "${shots}"/*.ppm "${shots}"/*.png "${shots}"/*.prev
    echo "${run}: ${arrangement}, board ${side}, panel text ${height} pixels high" >&2
  done
done
echo "PASS"
