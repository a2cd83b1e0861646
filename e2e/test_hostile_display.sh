# Hostile settings files for the window: the game starts with each as config.ini, opens its window at the
# size the clamped Height gives, its menus work, and the file stays byte-identical until a setting is changed
# (steps in hostile_lib.sh).
source "$(dirname "$0")/hostile_lib.sh"

# Name, the window height expected, what to play besides the settings click, how config.ini is made.
ROWS=(
  "empty file|500|-|empty_file"
  "only [Display]|500|-|only_display"
  "keys before any section|500|-|keys_before"
  "Height 0|200|-|height_0"
  "Height -5|200|-|height_minus5"
  "Height 199|200|-|height_199"
  "Height 100000|4000|-|height_100000"
  "Height abc|200|-|height_abc"
  "Height of twenty digits|4000|-|height_20_digits"
)
run_rows
