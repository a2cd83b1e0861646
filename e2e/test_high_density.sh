# With Xft.dpi 192 in the X resources (a desktop at 200 %), a first start opens a 700 x 1000 window that shows,
# pixel for pixel, what a start with "Height" 1000 shows at normal density; GDK_SCALE does the same.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1920x1200
e2e_start_wm
shots=${E2E_DIR}/shots
mkdir -p "${shots}"

# Starts the game in directory $1 and keeps screenshots of its menu and of a new Custom game as $2-*.png.
shoot() {
  e2e_launch "$1"
  read -r w h < <(e2e_size)
  [[ "${w} ${h}" == "700 1000" ]] || fail "$2: the window is ${w} x ${h}, expected 700 x 1000"
  e2e_dismiss_hint
  e2e_move 1 1
  e2e_shot "${shots}/$2-menu.png"
  e2e_start_custom_game
  e2e_shot "${shots}/$2-game-full.png"
  e2e_board_and_panel "${shots}/$2-game.png" "${shots}/$2-game-full.png" 0 1000
  e2e_close
  e2e_wait_exit
}

mkdir -p "${E2E_DIR}/normal"
printf '[Display]\r\nHeight=1000\r\n\r\n' >"${E2E_DIR}/normal/config.ini"
shoot "${E2E_DIR}/normal" normal

printf 'Xft.dpi:\t192\n' | xrdb -merge
shoot "${E2E_DIR}/dense" dense
e2e_same "${shots}/dense-menu.png" "${shots}/normal-menu.png" "the menu at Xft.dpi 192"
e2e_same "${shots}/dense-game.png" "${shots}/normal-game.png" "the game at Xft.dpi 192"
grep -q $'^Height=500\r$' "${E2E_DIR}/dense/config.ini" || fail "\"Height\" is not the default 500"
grep -q 'Window' "${E2E_DIR}/dense/config.ini" && fail "the window was saved although the player did not change it"

xrdb -load /dev/null
export GDK_SCALE=2
shoot "${E2E_DIR}/gdk" gdk
e2e_same "${shots}/gdk-menu.png" "${shots}/normal-menu.png" "the menu at GDK_SCALE 2"
echo "PASS"
