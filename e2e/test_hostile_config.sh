# Hostile settings files for the game and the file system: the game starts with each as config.ini, its
# menus and games work, and the file stays byte-identical until a setting is changed (steps in hostile_lib.sh).
source "$(dirname "$0")/hostile_lib.sh"

# Name, the window height expected, what to play besides the settings click, how config.ini is made.
ROWS=(
  "Game Width and Height 0|500|custom|board_0"
  "Game Width and Height 1|500|custom|board_1"
  "Game Width and Height 1000000|500|custom|board_1000000"
  "FadeDuration -4|500|-|fade_minus4"
  "FadeDuration 1e9|500|-|fade_1e9"
  "Moves -100|500|-|moves_minus100"
  "Moves 2147483647|500|hotseat|moves_largest"
  "Skips -50|500|-|skips_minus50"
  "Glass 7|500|-|glass_7"
  "Time limit 0|500|standard|time_0"
  "Time limit -1|500|standard|time_minus1"
  "5 MB of random bytes (over the size limit)|500|-|random_5mb"
  "NUL bytes and a line of sixty thousand characters|600|-|nul_and_long_line"
  "a directory named config.ini|500|-|directory"
  "config.ini without read permission|500|-|unreadable"
  "read-only working directory|500|-|read_only_empty"
  "read-only working directory with a config.ini|600|-|read_only_with"
)
run_rows
