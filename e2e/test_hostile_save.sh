# Saving into whatever is at config.ini: links (into another file system, dangling, looping), planted
# temporaries, files and directories the player may not write, FIFOs, devices and sockets, and a file too
# large to read. The game starts with each, a settings click is saved where it may be and nowhere else, and
# no temporary is left behind (steps in hostile_lib.sh).
source "$(dirname "$0")/hostile_lib.sh"

HEIGHT_600=$'[Display]\r\nHeight=600\r\n'

# A directory on another file system than the working directory: /dev/shm, or a tmpfs mounted for it.
other_file_system() {
  local dir
  if [[ -d /dev/shm && "$(stat -c %d /dev/shm)" != "$(stat -c %d "${E2E_DIR}")" ]]; then
    dir=$(mktemp -d /dev/shm/tessaly-e2e.XXXXXX) || return 1
    OUTSIDE+=("${dir}")
  else
    dir="${E2E_DIR}/other"
    mkdir -p "${dir}"
    mount -t tmpfs -o size=4m tmpfs "${dir}" 2>/dev/null || return 1
    MOUNTS+=("${dir}")
  fi
  echo "${dir}"
}

link_elsewhere() {
  local other
  other=$(other_file_system) || return 1
  printf '%s' "${HEIGHT_600}" > "${other}/config.ini"
  ln -s "${other}/config.ini" "$1/config.ini"
  ERRLINES=0
  CHECK=check_link_elsewhere
}
check_link_elsewhere() {
  [[ -L "$1/config.ini" ]] || { echo "the link was replaced" >&2; return 1; }
  no_temporaries "$(dirname "$(readlink "$1/config.ini")")" && no_temporaries "$1"
}

# A stale or planted temporary of the old fixed name: a link to another file, or a directory.
planted_link() {
  ini "$1" "${HEIGHT_600}"
  printf 'not yours' > "$1/victim"
  ln -s victim "$1/config.ini.tmp"
  ERRLINES=0
  CHECK=check_planted
}
planted_directory() {
  ini "$1" "${HEIGHT_600}"
  mkdir "$1/config.ini.tmp"
  ERRLINES=0
  CHECK=check_planted
}
check_planted() {
  [[ -f "$1/config.ini" && ! -L "$1/config.ini" ]] || { echo "config.ini is no longer a file" >&2; return 1; }
  [[ -L "$1/config.ini.tmp" || -d "$1/config.ini.tmp" ]] || { echo "the planted temporary was replaced" >&2; return 1; }
  [[ ! -e "$1/victim" || "$(cat "$1/victim")" == "not yours" ]] || { echo "written through the link" >&2; return 1; }
  no_temporaries "$1"
}

# Permissions, with the game started as a user they apply to.
read_only_file() {
  ini "$1" "${HEIGHT_600}"
  chmod 444 "$1/config.ini"
  SAVE=unchanged
  ERRLINES=1
  CHECK=no_temporaries
  unprivileged
}
locked_directory() {
  ini "$1" "${HEIGHT_600}"
  chmod 555 "$1"
  ERRLINES=0
  CHECK=no_temporaries
  unprivileged
}

dangling_link() {
  ln -s real.ini "$1/config.ini"
  START=created
  ERRLINES=0
  CHECK=check_dangling_link
}
check_dangling_link() {
  [[ "$(readlink "$1/config.ini")" == real.ini ]] || { echo "the link was replaced" >&2; return 1; }
  [[ "$(ls -A "$1" | tr '\n' ' ')" == "config.ini real.ini " ]] || { ls -A "$1" >&2; return 1; }
}

# Things that are not files: never opened (a FIFO would block the start), never replaced.
fifo() { mkfifo "$1/config.ini"; SAVE=unchanged; ERRLINES=1; CHECK=no_temporaries; }
device() {
  mknod "$1/config.ini" c 1 3 2>/dev/null || ln -s /dev/null "$1/config.ini"
  SAVE=unchanged
  ERRLINES=1
  CHECK=no_temporaries
}
unix_socket() {
  perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or exit 1' \
    "$1/config.ini" || return 1
  SAVE=unchanged
  ERRLINES=1
  CHECK=no_temporaries
}
link_loop() { ln -s config.ini "$1/config.ini"; SAVE=unchanged; ERRLINES=1; CHECK=no_temporaries; }

# 16 MiB of empty section headers: refused at once by its size, never overwritten.
brackets_16mib() {
  { yes '[]' || true; } | head -c $((16 * 1024 * 1024)) > "$1/config.ini"
  SAVE=unchanged
  ERRLINES=1
}

# Name, the window height expected, what to play besides the settings click, how config.ini is made.
ROWS=(
  "a link into another file system|600|-|link_elsewhere"
  "a planted config.ini.tmp linking to another file|600|-|planted_link"
  "a planted config.ini.tmp directory|600|-|planted_directory"
  "a read-only config.ini in a writable directory|600|-|read_only_file"
  "a writable config.ini in a directory the player cannot write|600|-|locked_directory"
  "a dangling link|500|-|dangling_link"
  "a FIFO|500|-|fifo"
  "a device|500|-|device"
  "a socket|500|-|unix_socket"
  "a link loop|500|-|link_loop"
  "16 MiB of [] lines|500|-|brackets_16mib"
)
run_rows
