#!/usr/bin/env bash
# Installs Kelp silently from SETUP.exe into a fresh Wine prefix, starts the
# installed program and closes it, then uninstalls silently: the program and its
# shortcut must go, the user's settings file must stay. Then the same install and
# uninstall for all users.
#   packaging/installer_test.sh dist/kelp-4.3-x64-setup.exe
# Prints one line per check and "installer: N passed, N failed"; exits non-zero on a failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=$(realpath "${1:?setup.exe}")
source "$root/scripts/wine_env.sh"
trap 'kelp_wine_cleanup; kelp_wine_remove_prefix' EXIT
trap 'exit 130' INT TERM
KELP_FORCE_XVFB=1 kelp_wine_start || exit 1

passed=0
failed=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  if "$@"; then
    passed=$((passed + 1)); echo "  ok: $what"
  else
    failed=$((failed + 1)); echo "  FAILED: $what"
  fi
}
# wait_for SECONDS COMMAND...: polls every 0.2 s until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.2
  done
}
no_file() { [[ ! -e $1 ]]; }
unix_path() { "$KELP_WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
reg_value() {  # reg_value KEY NAME: the value's data, empty when missing
  "$KELP_WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
# A value the installer wrote, asked again for a while: a `reg` run right after
# the installer has now and then come back empty while the value was there.
reg_is() { [[ "$(reg_value "$1" "$2")" == "$3" ]]; }
reg_has() { [[ -n "$(reg_value "$1" "$2")" ]]; }
# Wine names each X window after its window's caption and program: "Kelp": ("kelp.exe" "kelp.exe").
main_window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Kelp": ("kelp.exe"'; }

users=$(unix_path 'C:\users')/$(id -un)
program=$users/AppData/Local/Programs/Kelp
shortcut=$users/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Kelp.lnk
settings=$users/AppData/Roaming/Kelp\ Project/Kelp/kelp.ini
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelp'

echo "== install $(basename "$setup") /S"
"$KELP_WINE" "$setup" /S </dev/null >/dev/null 2>&1
check "the installer ends with 0" test $? -eq 0
check "kelp.exe in the user's programs folder" test -f "$program/kelp.exe"
check "the licence beside it" test -f "$program/licence.txt"
check "the uninstaller beside it" test -f "$program/uninstall.exe"
check "the Start-menu shortcut" test -f "$shortcut"
check "installed programs list: name" wait_for 10 reg_is "$key" DisplayName "Kelp text editor"
check "installed programs list: version" wait_for 10 reg_has "$key" DisplayVersion
check "installed programs list: publisher" wait_for 10 reg_has "$key" Publisher
check "installed programs list: uninstaller" wait_for 10 reg_has "$key" UninstallString

echo "== start the installed program"
"$KELP_WINE" "$program/kelp.exe" </dev/null >/dev/null 2>&1 &
kelp=$!
check "its main window appears" wait_for 60 main_window_shown
# A close as from the window's menu: the program saves its settings on the way out.
# Asked again now and then, since a close that reaches the main window while
# another window of the program (the first run's About) is in front may go unheard.
ended() { ! kill -0 "$kelp" 2>/dev/null; }
close_asked=0
ask_to_close() {
  ended && return 0
  if ((SECONDS >= close_asked)); then
    "$KELP_WINE" taskkill /IM kelp.exe </dev/null >/dev/null 2>&1
    close_asked=$((SECONDS + 3))
  fi
  return 1
}
check "it closes when asked" wait_for 30 ask_to_close
if ! ended; then
  "$KELP_WINE" taskkill /F /IM kelp.exe </dev/null >/dev/null 2>&1
  wait "$kelp" 2>/dev/null
fi
check "it saved its settings file" test -f "$settings"

echo "== uninstall /S"
"$KELP_WINE" "$program/uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller runs on from a copy in the temporary folder, so that it can remove itself.
check "the program folder is removed" wait_for 60 no_file "$program"
check "the Start-menu shortcut is removed" no_file "$shortcut"
check "the installed programs entry is removed" test -z "$(reg_value "$key" DisplayName)"
check "the user's settings file stays" test -f "$settings"

echo "== install for all users: /AllUsers /S, then uninstall /S"
program=$(unix_path 'C:\Program Files')/Kelp
shortcut=$(unix_path 'C:\ProgramData')/Microsoft/Windows/Start\ Menu/Programs/Kelp.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelp'
"$KELP_WINE" "$setup" /AllUsers /S </dev/null >/dev/null 2>&1
check "the installer ends with 0" test $? -eq 0
check "kelp.exe in the programs folder" test -f "$program/kelp.exe"
check "the Start-menu shortcut of all users" test -f "$shortcut"
check "the machine's installed programs list" wait_for 10 reg_is "$key" DisplayName "Kelp text editor"
"$KELP_WINE" "$program/uninstall.exe" /S </dev/null >/dev/null 2>&1
check "the program folder is removed" wait_for 60 no_file "$program"
check "the Start-menu shortcut is removed" no_file "$shortcut"
check "the installed programs entry is removed" test -z "$(reg_value "$key" DisplayName)"

echo "installer: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
