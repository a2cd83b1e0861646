# The folder check fails on what it guards against: in a copy of src/, two files of one folder that include
# each other (directly, and round a circle of three), and a folder including one above it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "${scratch}"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Copies src/, plants one change (a line appended to a file), and runs the check on the copy.
check_with() {
  rm -rf "${scratch}/src"
  cp -r "${root}/src" "${scratch}/src"
  [[ -z "$1" ]] || echo "$2" >> "${scratch}/src/$1"
  "${root}/scripts/folders" "${scratch}/src" > "${scratch}/out" && return 0 || return 1
}

check_with "" "" || { cat "${scratch}/out" >&2; fail "the tree as it is fails the check"; }
grep -q "no files call each other" "${scratch}/out" || fail "the check does not say that no files call each other"

# The rules including their keeper, as they once did: game.cpp and a file that includes game.h.
check_with play/game.cpp '#include "play/modes.h"' && fail "a circle of two files passed"
grep -q "fault: files that call each other: play/game -> play/modes -> play/game" "${scratch}/out" ||
  { cat "${scratch}/out" >&2; fail "the circle of two files is not named"; }

# Round three files: modes includes game, game includes grid, and grid would include modes.
check_with play/grid.cpp '#include "play/modes.h"' && fail "a circle of three files passed"
grep -q "fault: files that call each other: play/game -> play/grid -> play/modes -> play/game" "${scratch}/out" ||
  { cat "${scratch}/out" >&2; fail "the circle of three files is not named"; }

check_with store/file_work.cpp '#include "store/store.h"' && fail "a circle through a header passed"
grep -q "fault: files that call each other" "${scratch}/out" || fail "the circle through a header is not named"

check_with play/grid.cpp '#include "midend/midend.h"' && fail "a folder including one above it passed"
grep -q "fault: play includes midend" "${scratch}/out" || { cat "${scratch}/out" >&2; fail "the upward include is not named"; }
echo PASS
