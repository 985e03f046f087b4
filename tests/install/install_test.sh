#!/usr/bin/env bash
# The installed game, as a player or a packager gets it:
#   1. `cmake --install` into a temporary DESTDIR puts exactly the expected files in the prefix;
#   2. the desktop entry and the AppStream file pass desktop-file-validate and appstreamcli, and
#      name the same id, icon and window class; the screenshots they name are files of the
#      repository; the icons are the web app's drawing at their sizes; the man page names every
#      option the game's usage line does;
#   3. the installed game runs a short script headless from its prefix, and from a copy moved to
#      another prefix, which reads a bundled copy of the fonts from its own data folder;
#   4. the installed window has the desktop entry's class and an icon (under Xvfb);
#   5. cpack makes the .deb, which holds the same files and depends on SDL2, SDL2_ttf and the fonts.
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail

usage="usage: $0 BUILD_DIR SOURCE_DIR APP_ID VERSION ICON_SIZE..."
[[ $# -ge 5 ]] || { echo "$usage" >&2; exit 2; }
build="$1"
src="$2"
id="$3"
version="$4"
shift 4
sizes=("$@")

fail() { echo "install_test: FAILED: $*" >&2; exit 1; }
step() { echo "install_test: $*"; }

for tool in cmake cpack dpkg-deb desktop-file-validate appstreamcli groff python3 Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || fail "'$tool' is not installed (scripts/ensure-packages.sh installs the test packages)"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/estrellas-install.XXXXXX")"
# Everything below moves and deletes only inside this folder.
[[ -d "$work" && "$work" == */estrellas-install.* ]] || fail "no temporary folder ($work)"
xvfb_pid=""
game_pid=""
# shellcheck source=../support/start_xvfb.sh
source "$(dirname "$0")/../support/start_xvfb.sh"
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT

# --- 1. the files ---------------------------------------------------------------------------

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
icons=share/icons/hicolor
expected=(
  bin/estrellas
  bin/estrellas-savetool
  "share/applications/$id.desktop"
  share/doc/estrellas/README.md
  share/doc/estrellas/privacidad.txt
  "$icons/scalable/apps/$id.svg"
  share/man/man6/estrellas.6.gz
  "share/metainfo/$id.metainfo.xml"
)
for size in "${sizes[@]}"; do expected+=("$icons/${size}x${size}/apps/$id.png"); done
[[ "$(ls -A "$root")" == usr ]] || fail "files outside the prefix: $(ls -A "$root")"
files_in() { (cd "$1" && find . ! -type d | sed 's|^\./||' | sort); }
diff <(printf '%s\n' "${expected[@]}" | sort) <(files_in "$root/usr") >"$work/files.diff" ||
  fail "installed files differ from the expected list (< expected, > installed):
$(cat "$work/files.diff")"
step "cmake --install: ${#expected[@]} files, as expected"

# --- 2. the desktop entry, AppStream, icons and man page --------------------------------------

here="$(dirname "$0")"
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli rejects the metainfo file: $(cat "$work/appstream.log")"
key() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(key Exec)" == estrellas ]] || fail "the desktop entry runs '$(key Exec)'"
[[ "$(key Icon)" == "$id" ]] || fail "the desktop entry's icon is '$(key Icon)'"
[[ "$(key StartupWMClass)" == "$id" ]] || fail "the desktop entry's window class is '$(key StartupWMClass)'"
[[ "$(key Name)" == Estrellas && -n "$(key Comment)" ]] || fail "the desktop entry has no name or comment"
python3 "$here/check_metainfo.py" "$metainfo" "$id" "$version" "$src" || fail "the metainfo file does not fit the game"
cmp -s "$src/frontends/web/shell/icon.svg" "$root/usr/$icons/scalable/apps/$id.svg" ||
  fail "the scalable icon is not the web app's icon.svg"
python3 "$here/check_icons.py" "$root/usr/$icons" "$id" "$src" "${sizes[@]}" || fail "the icons are not one drawing"

man="$root/usr/share/man/man6/estrellas.6.gz"
warnings="$(gzip -dc "$man" | groff -man -Tascii -ww -z 2>&1)"
[[ -z "$warnings" ]] || fail "groff warns about the man page: $warnings"
rendered="$(gzip -dc "$man" | groff -man -Tascii -P-cbou)"
status=0
usage_line="$("$root/usr/bin/estrellas" --no-such-option 2>&1)" || status=$?
[[ "$status" -eq 2 ]] || fail "an unknown option exits with $status, not 2"
mapfile -t options < <(grep -o -- '--[a-z][a-z-]*' <<<"$usage_line" | grep -vx -- --no-such-option | sort -u)
[[ "${#options[@]}" -ge 4 ]] || fail "cannot read the options from the usage line: $usage_line"
for option in "${options[@]}"; do
  grep -Eq -- "^ +$option( |$)" <<<"$rendered" || fail "the man page does not describe $option"
done
step "desktop entry, metainfo, icons and man page (options ${options[*]}) check out"

# --- 3. the installed game, from its prefix and moved ----------------------------------------

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
printf '%s\n' "answer 1 co" "expect-text EstrellasGanadasText 1" "screenshot $work/shot.png" quit >"$work/short.script"
run_game() {  # run_game PREFIX DATA_DIR: the short script; output in $work/run.log
  rm -f "$work/shot.png"
  "$1/bin/estrellas" --headless --data-dir "$2" --script "$work/short.script" >"$work/run.log" 2>&1
}
played() {  # played PREFIX DATA_DIR WHERE
  run_game "$1" "$2" || fail "the game installed $3 failed the script: $(cat "$work/run.log")"
  ! grep -q '^error: ' "$work/run.log" || fail "the game installed $3 reported an error: $(cat "$work/run.log")"
  [[ -s "$work/shot.png" ]] || fail "the game installed $3 took no screenshot"
  [[ "$("$1/bin/estrellas-savetool" check "$2/datos.dat")" == ok ]] || fail "savetool installed $3 rejects the save"
}
played "$root/usr" "$work/data-installed" "in the prefix"
moved="$work/elsewhere/estrellas"
mkdir -p "$work/elsewhere"
mv "$root/usr" "$moved"
played "$moved" "$work/data-moved" "and moved"
cmake --install "$build" --prefix "$moved" --component fonts >"$work/fonts.log" ||
  fail "installing the fonts: $(cat "$work/fonts.log")"
played "$moved" "$work/data-bundled" "and moved, with its own fonts"
# The bundled fonts are the ones read: spoil one and the screenshot says where it looked.
echo "not a font" >"$moved/share/estrellas/fonts/DejaVuSans.ttf"
if run_game "$moved" "$work/data-spoilt"; then fail "the moved game ignored its own fonts folder"; fi
grep -q "cannot load the font $moved/share/estrellas/fonts/DejaVuSans.ttf" "$work/run.log" ||
  fail "the moved game did not read its own fonts: $(cat "$work/run.log")"
rm -r "$moved/share/estrellas"
step "the installed game plays from its prefix and from a moved copy, with and without bundled fonts"

# --- 4. the window's class and icon ----------------------------------------------------------

unset SDL_VIDEODRIVER
start_xvfb 540 960 "$work/xvfb.log" || fail "cannot start Xvfb"
window=""
for _ in 1 2; do
  SDL_RENDER_DRIVER=software "$moved/bin/estrellas" --data-dir "$work/data-window" >"$work/window.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 100); do
    window="$(xdotool search --name '^Estrellas$' 2>/dev/null | head -n 1 || true)"
    [[ -n "$window" ]] && break 2
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  # A virtual server that has only just come up can refuse the very first connection.
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  sleep 0.5
done
[[ -n "$window" ]] || fail "the installed game showed no window: $(cat "$work/window.log")"
class="$(xprop -id "$window" WM_CLASS)"
[[ "$class" == *"\"$id\", \"$id\""* ]] || fail "the window's class is not the desktop entry's: $class"
# Into a file first: head would close the pipe on xprop's long output, and pipefail would end
# the test without a word.
xprop -id "$window" _NET_WM_ICON >"$work/icon.txt" || fail "xprop cannot read the window's icon"
icon="$(sed -n 1p "$work/icon.txt")"
[[ "$icon" == *"Icon (128 x 128)"* ]] || fail "the window has no icon: $icon"
kill "$game_pid"
wait "$game_pid" || fail "the window did not close cleanly: $(cat "$work/window.log")"
game_pid=""
step "the window's class is $id and it has a 128 x 128 icon"

# --- 5. the Debian package --------------------------------------------------------------------

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/package/estrellas_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no estrellas_${version}_*.deb: $(ls "$work/package")"
deb="${debs[0]}"
dpkg-deb -c "$deb" >"$work/deb-contents"
awk '$1 !~ /^d/ { print $6 }' "$work/deb-contents" | sed 's|^\./usr/||' | sort >"$work/deb-files"
diff <(printf '%s\n' "${expected[@]}" | sort) "$work/deb-files" >"$work/deb.diff" ||
  fail "the package's files differ from the installed ones (< installed, > package):
$(cat "$work/deb.diff")"
awk '$1 !~ /^d/ && $6 !~ /^\.\/usr\// { bad = 1 } END { exit bad }' "$work/deb-contents" ||
  fail "the package installs outside /usr"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == estrellas && "$(field Version)" == "$version" ]] ||
  fail "the package is $(field Package) $(field Version)"
[[ -n "$(field Maintainer)" && -n "$(field Description)" && "$(field Section)" == games ]] ||
  fail "the package lacks a maintainer, description or section"
depends="$(field Depends)"
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libc6 fonts-dejavu-core; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
step "package $(basename "$deb"): ${#expected[@]} files; Depends: $depends"
step "passed"
