#!/usr/bin/env bash
# Installed under a prefix of its own, the program lays down its menu entry, icons, manual
# page and metadata, all valid; started with HOME and XDG_DATA_HOME in a temporary folder,
# it keeps a day message and its notes in $XDG_DATA_HOME/vantry-calendar/ (made at the
# first save) and nothing beside itself; a second start once that folder exists hands over
# to the copy that started before it. Moved to another prefix it finds the same files,
# and installed under ~/.local without XDG_DATA_HOME it keeps them in
# ~/.local/share/vantry-calendar/.
#   installed_program.sh PROGRAM SCREENSHOT_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
build=${3:-}
E2E_LIMIT=100
e2e_setup "$@"
[[ -d $build ]] || e2e_fail "usage: $0 PROGRAM SCREENSHOT_DIR BUILD_DIR"
for tool in desktop-file-validate appstreamcli identify; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see scripts/packages-test.txt)"
done

prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
installed_files() { (cd "$1" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort); }
icon_files=
for size in 16 22 24 32 48 64 128 256; do
    icon_files+="share/icons/hicolor/${size}x$size/apps/vantry-calendar.png"$'\n'
done
expected=$(LC_ALL=C sort <<EOF_LIST
bin/vantry-calendar
share/applications/vantry-calendar.desktop
share/doc/vantry-calendar/changelog.gz
share/doc/vantry-calendar/copyright
${icon_files}share/icons/hicolor/scalable/apps/vantry-calendar.svg
share/man/man1/vantry-calendar.1.gz
share/metainfo/org.vantry.Calendar.metainfo.xml
EOF_LIST
)
listed=$(installed_files "$prefix")
[[ $listed == "$expected" ]] || e2e_fail "installed files differ:
$(diff <(echo "$expected") <(echo "$listed"))"

desktop=$prefix/share/applications/vantry-calendar.desktop
desktop-file-validate "$desktop" >"$E2E_TMP/validate.log" 2>&1 ||
    e2e_fail "desktop-file-validate: $(cat "$E2E_TMP/validate.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/org.vantry.Calendar.metainfo.xml" \
    >"$E2E_TMP/validate.log" 2>&1 || e2e_fail "appstreamcli validate: $(cat "$E2E_TMP/validate.log")"
for size in 16 22 24 32 48 64 128 256; do
    got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/vantry-calendar.png")
    [[ $got == "${size}x$size" ]] || e2e_fail "the ${size}x$size icon is $got"
done
zcat "$prefix/share/man/man1/vantry-calendar.1.gz" | grep -q 'vantry-calendar/' ||
    e2e_fail "the manual page does not say where the files are"

export HOME=$E2E_TMP/home XDG_DATA_HOME=$E2E_TMP/data
mkdir -p "$HOME"
files=$XDG_DATA_HOME/vantry-calendar
APP_DIR=$prefix/bin
message='Water the plants'
note='Buy string'

# The program runs on the real clock: under AddressSanitizer, libfaketime can hang it at
# start. The message goes to today's key.
key=$(date +%m%d)
start_program
wait_main_window 20 || e2e_fail "the installed program opened no main window"
window=$FOUND
wm_class=$(xprop -id "$window" WM_CLASS | sed 's/^[^=]*= //')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ $wm_class == "\"vantry-calendar\", \"$startup_class\"" ]] ||
    e2e_fail "the window's class is $wm_class; the menu entry expects \"$startup_class\""
[[ ! -e $XDG_DATA_HOME ]] || e2e_fail "the data folder was made before anything was saved"
click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
dialog=$FOUND
type_text "$dialog" "$message"
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "Enter did not close the message dialog"
wait_bytes "$files/VCalend.INI" "[DATES]\r\n$key=$message\r\n"
# The running copy began without its folder; a start now finds the folder and must still
# meet that copy instead of running beside it on the same files.
(cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/second.log" 2>&1 &
second=$!
e2e_stop_at_exit "$second"
wait_until 10 process_ended "$second" ||
    e2e_fail "a second copy started after the first save runs beside the first"
status=0
wait "$second" || status=$?
[[ $status == 0 ]] || e2e_fail "the second copy ended with status $status: $(cat "$E2E_TMP/second.log")"
[[ $(main_windows | wc -l) == 1 ]] || e2e_fail "more than one main window: $(main_windows)"
expect_program_running
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" "$note"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$files/VCal01.DAT" "$note"
expect_bytes "$files/VCal02.DAT" ''
[[ $(stat -c %a "$files") == 700 && $(stat -c %a "$XDG_DATA_HOME") == 700 ]] ||
    e2e_fail "the new folders are not private: $(stat -c '%a %n' "$XDG_DATA_HOME" "$files")"
[[ $(installed_files "$prefix") == "$expected" ]] ||
    e2e_fail "files appeared under the prefix: $(installed_files "$prefix")"
[[ -z $(find "$HOME" -name 'VCal*') ]] || e2e_fail "files were kept under HOME: $(find "$HOME" -name 'VCal*')"

# Moved elsewhere, it is still installed and keeps to the same folder: the day's reminder
# comes from the settings saved above.
mv "$prefix" "$E2E_TMP/moved"
APP_DIR=$E2E_TMP/moved/bin
start_program
if [[ $(date +%m%d) == "$key" ]]; then
    wait_window '^Information$' 20 || e2e_fail "the moved program showed no reminder"
    keys "$FOUND" Return
fi
wait_main_window 15 || e2e_fail "the moved program opened no main window"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
[[ -z $(installed_files "$E2E_TMP/moved" | grep VCal) ]] || e2e_fail "files were kept beside the moved program"

# Installed for the user as scripts/start.sh does it, with an empty XDG_DATA_HOME (which
# counts as unset): the files go to ~/.local/share/vantry-calendar/, a folder of their own
# that the installation shares nothing with.
cmake --install "$build" --prefix "$HOME/.local" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
XDG_DATA_HOME=''
APP_DIR=$HOME/.local/bin
start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
files=$HOME/.local/share/vantry-calendar
[[ $(ls -A "$files" | paste -sd' ') == 'VCal01.DAT VCal02.DAT' ]] ||
    e2e_fail "$files holds: $(ls -A "$files")"
[[ $(stat -c %a "$files") == 700 ]] || e2e_fail "$files has mode $(stat -c %a "$files")"
echo "PASS"
