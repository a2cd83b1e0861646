#!/usr/bin/env bash
# Packaging checks: menu entry, AppStream data and manual page, the install layout, the launcher, the .deb and .tar.gz.
# Usage: packaging/test_package.sh BUILD_DIR   (a configured and built tree, e.g. build/release)
# Needs no network and no desktop: the launcher runs the real game in an Xvfb display of its own.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:?usage: test_package.sh BUILD_DIR}")
app_id=io.github.tessaly.Tessaly
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-package.XXXXXX")
xvfb_pid=""
game_pid=""

# Ends a process this script started, forcibly if it is still there after 2 s, and reaps it quietly.
stop() {
  kill "$1" 2>/dev/null || return 0
  local state
  for _ in $(seq 1 100); do
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1 || true)
    [[ -z "${state}" || "${state}" == Z ]] && break
    sleep 0.02
  done
  kill -9 "$1" 2>/dev/null || true
  { wait "$1"; } 2>/dev/null || true
}

cleanup() {
  [[ -n "${game_pid}" ]] && stop "${game_pid}"
  [[ -n "${xvfb_pid}" ]] && stop "${xvfb_pid}"
  if [[ "${KEEP:-0}" == 1 ]]; then echo "kept ${work}" >&2; else rm -rf "${work}"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
section() { printf -- '--- %s\n' "$*"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "${build}/CMakeCache.txt")
[[ -n "${version}" ]] || fail "no project version in ${build}/CMakeCache.txt"

# Every file an install puts down, relative to the prefix. Anything missing or extra is a fault: a stray
# install rule from elsewhere in the project would otherwise ship in the package unnoticed.
expected_files=(
  bin/tessaly
  bin/tessaly-launcher
  share/applications/tessaly.desktop
  share/doc/tessaly/copyright
  share/icons/hicolor/128x128/apps/tessaly.png
  share/icons/hicolor/256x256/apps/tessaly.png
  share/icons/hicolor/48x48/apps/tessaly.png
  share/icons/hicolor/64x64/apps/tessaly.png
  share/icons/hicolor/scalable/apps/tessaly.svg
  share/man/man6/tessaly-launcher.6
  share/man/man6/tessaly.6
  share/metainfo/${app_id}.metainfo.xml
)
expected_list=$(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort)

# Compares a sorted file list with the expected one, naming the differences.
same_files() {
  local what=$1 actual=$2
  if [[ "${actual}" != "${expected_list}" ]]; then
    diff <(echo "${expected_list}") <(echo "${actual}") >&2 || true
    fail "${what} does not hold exactly the expected files (< missing, > unexpected)"
  fi
}

section "Menu entry, AppStream data and manual page"
desktop-file-validate "${root}/packaging/tessaly.desktop" || fail "desktop-file-validate rejects tessaly.desktop"
metainfo="${root}/packaging/${app_id}.metainfo.xml"
appstreamcli validate --no-net --strict "${metainfo}" || fail "appstreamcli rejects the AppStream file"
# The pieces that must agree across files: the menu entry runs the launcher, which is on PATH, and names the
# icon that is installed; the AppStream file names the menu entry and carries the version being packaged.
grep -qx 'Exec=tessaly-launcher' "${root}/packaging/tessaly.desktop" || fail "the menu entry does not run tessaly-launcher"
grep -qx 'Icon=tessaly' "${root}/packaging/tessaly.desktop" || fail "the menu entry does not use the tessaly icon"
grep -q "<id>${app_id}</id>" "${metainfo}" || fail "the AppStream id is not ${app_id}"
grep -q '<launchable type="desktop-id">tessaly.desktop</launchable>' "${metainfo}" ||
  fail "the AppStream file does not launch tessaly.desktop"
grep -q '<content_rating type="oars-1.1"' "${metainfo}" || fail "the AppStream file has no content rating"
newest_release=$(grep -o '<release version="[^"]*"' "${metainfo}" | head -n 1 | cut -d'"' -f2)
[[ "${newest_release}" == "${version}" ]] ||
  fail "the newest release in the AppStream file is ${newest_release:-none}, the project is ${version}"
man_warnings=$(groff -man -ww -z "${build}/packaging/tessaly.6" 2>&1) || fail "groff cannot format tessaly.6"
[[ -z "${man_warnings}" ]] || fail "tessaly.6 has formatting warnings: ${man_warnings}"
grep -q "\"Tessaly ${version}\"" "${build}/packaging/tessaly.6" || fail "tessaly.6 does not carry version ${version}"

section "Install into a scratch prefix"
prefix="${work}/prefix"
cmake --install "${build}" --prefix "${prefix}" >"${work}/install.log" || { cat "${work}/install.log" >&2; fail "cmake --install failed"; }
same_files "the install prefix" "$(cd "${prefix}" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
for program in tessaly tessaly-launcher; do
  [[ -x "${prefix}/bin/${program}" ]] || fail "bin/${program} is not executable"
done
for size in 48 64 128 256; do
  png="${prefix}/share/icons/hicolor/${size}x${size}/apps/tessaly.png"
  file -b "${png}" | grep -q "^PNG image data, ${size} x ${size}," || fail "the ${size} px icon is $(file -b "${png}")"
done
desktop-file-validate "${prefix}/share/applications/tessaly.desktop" || fail "the installed menu entry is invalid"
# validate-tree also checks that the AppStream file's menu entry is installed beside it.
appstreamcli validate-tree --no-net "${prefix}" >"${work}/tree.log" 2>&1 || { cat "${work}/tree.log" >&2; fail "appstreamcli rejects the installed tree"; }
# The launcher's page is a link to the game's, resolved by man itself.
MANPATH="${prefix}/share/man" man -w tessaly-launcher | grep -q '/man6/tessaly\.6$' ||
  fail "man does not find tessaly-launcher's page"

section "Launcher: data directory and finding the game"
# A stand-in game, reached through a link to the launcher in another directory, reports where it was started.
mkdir -p "${work}/stub/bin" "${work}/stub/elsewhere" "${work}/stub/home"
cp "${root}/packaging/tessaly-launcher" "${work}/stub/bin/"
printf '#!/bin/sh\npwd >"%s"\necho "$@" >>"%s"\n' "${work}/stub/report" "${work}/stub/report" >"${work}/stub/bin/tessaly"
chmod +x "${work}/stub/bin/tessaly"
ln -s "${work}/stub/bin/tessaly-launcher" "${work}/stub/elsewhere/tessaly-launcher"
# Runs the linked launcher with XDG_DATA_HOME $1 ("-" for unset) and checks the game ran in directory $2.
launch_stub() {
  local data_home=$1 want=$2
  rm -f "${work}/stub/report"
  if [[ "${data_home}" == - ]]; then
    (cd "${work}/stub" && env -u XDG_DATA_HOME HOME="${work}/stub/home" "${work}/stub/elsewhere/tessaly-launcher" one two)
  else
    (cd "${work}/stub" && env XDG_DATA_HOME="${data_home}" HOME="${work}/stub/home" "${work}/stub/elsewhere/tessaly-launcher" one two)
  fi || fail "the launcher (XDG_DATA_HOME=${data_home}) failed"
  [[ -f "${work}/stub/report" ]] || fail "the launcher (XDG_DATA_HOME=${data_home}) did not start the game beside it"
  [[ "$(sed -n 1p "${work}/stub/report")" == "${want}" ]] ||
    fail "with XDG_DATA_HOME=${data_home} the game ran in $(sed -n 1p "${work}/stub/report"), not ${want}"
  [[ "$(sed -n 2p "${work}/stub/report")" == "one two" ]] || fail "the launcher did not pass its arguments on"
}
launch_stub - "${work}/stub/home/.local/share/tessaly"
launch_stub "" "${work}/stub/home/.local/share/tessaly"
launch_stub "${work}/stub/data" "${work}/stub/data/tessaly"
launch_stub "relative/data" "${work}/stub/home/.local/share/tessaly"
# "--play CODE" and anything else reach the game as they are: each argument whole, none evaluated.
cat >"${work}/stub/bin/tessaly" <<'STUB'
#!/bin/sh
printf '[%s]\n' "$@" >"${STUB_REPORT}"
STUB
(cd "${work}/stub" && env STUB_REPORT="${work}/stub/args" XDG_DATA_HOME="${work}/stub/data" HOME="${work}/stub/home" \
  "${work}/stub/elsewhere/tessaly-launcher" --play 'S3W4 9RJB22' '$(touch evaluated)' '*' '' ';touch evaluated') ||
  fail "the launcher failed with arguments to pass on"
[[ "$(cat "${work}/stub/args")" == $'[--play]\n[S3W4 9RJB22]\n[$(touch evaluated)]\n[*]\n[]\n[;touch evaluated]' ]] ||
  fail "the launcher did not pass its arguments on as they are: $(cat "${work}/stub/args")"
[[ -z "$(find "${work}/stub" -name evaluated)" ]] || fail "the launcher evaluated an argument"

section "Launcher: the installed game in Xvfb"
home="${work}/home"
cwd="${work}/cwd"
mkdir -p "${home}" "${cwd}"
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"${work}/display" >"${work}/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 250); do
  [[ -s "${work}/display" ]] && break
  kill -0 "${xvfb_pid}" 2>/dev/null || { cat "${work}/xvfb.log" >&2; fail "Xvfb did not start"; }
  sleep 0.02
done
[[ -s "${work}/display" ]] || fail "Xvfb named no display"
export DISPLAY=":$(head -n 1 "${work}/display")"
(cd "${cwd}" && exec env -u XDG_DATA_HOME HOME="${home}" "${prefix}/bin/tessaly-launcher") \
  >"${work}/game.out" 2>"${work}/game.err" &
game_pid=$!
wid=""
for _ in $(seq 1 500); do
  wid=$(xdotool search --name '^Tessaly$' 2>/dev/null | head -n 1 || true)
  [[ -n "${wid}" ]] && break
  kill -0 "${game_pid}" 2>/dev/null || { cat "${work}/game.err" >&2; fail "the game exited before its window appeared"; }
  sleep 0.02
done
[[ -n "${wid}" ]] || fail "no window titled Tessaly appeared within 10 s"
# The menu entry's StartupWMClass and file name must match the window's class, or docks show a stray icon.
xprop -id "${wid}" WM_CLASS | grep -q '"tessaly"' || fail "the window's class is not tessaly: $(xprop -id "${wid}" WM_CLASS)"
config="${home}/.local/share/tessaly/config.ini"
for _ in $(seq 1 250); do
  [[ -f "${config}" ]] && break
  sleep 0.02
done
[[ -f "${config}" ]] || fail "the game started from the launcher wrote no ${config}"
[[ ! -e "${cwd}/config.ini" ]] || fail "the game started from the launcher wrote config.ini in the caller's directory"
stop "${game_pid}"
game_pid=""
stop "${xvfb_pid}"
xvfb_pid=""

section "Packages: .deb and .tar.gz"
(cd "${build}" && cpack -G "DEB;TGZ" -B "${work}/cpack" >"${work}/cpack.log" 2>&1) || { cat "${work}/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "${work}"/cpack/tessaly_*.deb)
tgz=$(ls "${work}"/cpack/tessaly-*.tar.gz)
[[ "$(dpkg-deb -f "${deb}" Package)" == tessaly ]] || fail "the .deb's package name is $(dpkg-deb -f "${deb}" Package)"
[[ "$(dpkg-deb -f "${deb}" Version)" == "${version}" ]] || fail "the .deb's version is $(dpkg-deb -f "${deb}" Version)"
[[ "$(dpkg-deb -f "${deb}" Architecture)" == "$(dpkg --print-architecture)" ]] || fail "the .deb's architecture is wrong"
[[ "$(dpkg-deb -f "${deb}" Section)" == games ]] || fail "the .deb is not in section games"
# Depends comes from dpkg-shlibdeps: the runtime libraries of the executable, and nothing of the build.
depends=$(dpkg-deb -f "${deb}" Depends)
echo "Depends: ${depends}"
grep -q 'libsdl2' <<<"${depends}" || fail "the .deb does not depend on SDL2"
grep -q 'libfreetype' <<<"${depends}" || fail "the .deb does not depend on FreeType"
while read -r dependency; do
  name=${dependency%% *}
  [[ "${name}" =~ ^(libc6|libsdl2-[0-9.]+-[0-9]+|libfreetype[0-9]+|libgcc-s[0-9]+|libstdc\+\+[0-9]+)$ ]] ||
    fail "the .deb depends on ${dependency}, which is not a runtime library of the game"
done < <(tr ',|' '\n\n' <<<"${depends}" | sed 's/^ *//; /^$/d')
same_files "the .deb" "$(dpkg-deb -c "${deb}" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)"
dpkg-deb -x "${deb}" "${work}/deb"
file -b "${work}/deb/usr/bin/tessaly" | grep -q ', stripped' || fail "the .deb's executable is not stripped"
top="tessaly-${version}-Linux"
same_files "the .tar.gz" "$(tar -tzf "${tgz}" | grep -v '/$' | sed "s|^${top}/||" | LC_ALL=C sort)"

echo "packaging checks passed"
