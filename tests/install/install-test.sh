#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the installed Steward starts through its launcher:
# the first start makes the user's program folder, a later start keeps the data in it, and a
# damaged system database ends the start with its message.
#   install-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
installed=$prefix/lib/tarnpc
for file in steward prototyp/meas.db prototyp/meascali.db data/SYSTEM.db "TarnPC Software Manual.pdf"; do
  [ -s "$installed/$file" ] || fail "$installed/$file was not installed"
done
for launcher in "$prefix"/bin/tarnpc-*; do
  program=${launcher##*/tarnpc-}
  [ -x "$installed/$program" ] || fail "$launcher starts $program, which was not installed"
  entry=$prefix/share/applications/tarnpc-$program.desktop
  grep -qx "Exec=\"$launcher\"" "$entry" || fail "$entry does not start $launcher"
  grep -qx "Icon=tarnpc-$program" "$entry" || fail "$entry names no icon"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/tarnpc-$program.svg" ] || fail "no icon for $program"
done

# Start as a user without a program folder yet.
start_steward() {
  env -u TARNPC_HOME -u ODBCINI -u XDG_DATA_HOME HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    TARNPC_START_ONLY=1 "$prefix/bin/tarnpc-steward" 2>"$work/stderr"
}
mkdir -p "$work/home"
home=$work/home/.local/share/tarnpc
start_steward || fail "Steward did not start: $(cat "$work/stderr")"
for file in data/SYSTEM.db prototyp/meas.db prototyp/meascali.db "TarnPC Software Manual.pdf"; do
  [ -s "$home/$file" ] || fail "the first start made no $home/$file"
done
grep -q '^\[VALDOR:SYSTEM\]' "$home/odbc.ini" || fail "no system data source in $home/odbc.ini"
grep -qx "Database=$home/data/SYSTEM.db" "$home/odbc.ini" || fail "the system data source is not the user's"

# A later start keeps what the user's folder holds.
sqlite3 "$home/data/SYSTEM.db" "INSERT INTO [DBList] ([DBName], [DBDesc], [DBSerial]) VALUES ('KEPTTASK', 'Kept', '1')"
start_steward || fail "Steward did not start again: $(cat "$work/stderr")"
[ "$(sqlite3 "$home/data/SYSTEM.db" "SELECT [DBName] FROM [DBList]")" = KEPTTASK ] ||
  fail "a later start replaced the user's system database"

# The program runs in its program folder, whatever folder the launcher is called from, and a
# relative TARNPC_HOME still names the same folder there: the installed launcher, copied beside a
# stand-in program that writes down where it runs and what it was given.
stand_in=$work/stand-in
mkdir -p "$stand_in/bin" "$stand_in/lib/tarnpc" "$work/caller/trial"
cp "$prefix/bin/tarnpc-steward" "$stand_in/bin/"
printf '#!/bin/sh\necho "$PWD $TARNPC_HOME $ODBCINI" >"%s"\n' "$work/ran-in" >"$stand_in/lib/tarnpc/steward"
chmod +x "$stand_in/lib/tarnpc/steward"
(cd "$work/caller" && env -u ODBCINI TARNPC_HOME=trial "$stand_in/bin/tarnpc-steward") ||
  fail "the launcher did not start the program"
trial=$work/caller/trial
[ "$(cat "$work/ran-in")" = "$trial $trial $trial/odbc.ini" ] ||
  fail "the program ran as '$(cat "$work/ran-in")', not in $trial"

# A damaged system database: the start ends with the message.
echo "not a database" >"$home/data/SYSTEM.db"
if start_steward; then
  fail "Steward started on a damaged system database"
fi
grep -q "The system database can not be opened!" "$work/stderr" || fail "no message: $(cat "$work/stderr")"
echo "installed and started from $prefix"
