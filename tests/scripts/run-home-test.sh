#!/usr/bin/env bash
# scripts/start-program with TARN_RUN_HOME: the first start makes the named program folder as a
# fresh one and keeps it, a later start (of another program) uses what it holds, and without the
# variable the temporary folder is removed as before; the program runs in its program folder
# whichever folder it is started from. Steward stands in for every program: with
# TARNPC_START_ONLY=1 it ends where it would show its main dialog.
#   run-home-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-run-home.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The offscreen platform needs no display; a DISPLAY keeps the script from starting Xvfb.
start() {
  env -u TARNPC_HOME -u ODBCINI -u TARN_KEEP_HOME DISPLAY="${DISPLAY:-:0}" QT_QPA_PLATFORM=offscreen \
    TARNPC_START_ONLY=1 "$@" "$source_dir/scripts/start-program" "$build" steward 2>"$work/stderr"
}

home=$work/kept/home
start TARN_RUN_HOME="$home" || fail "Steward did not start: $(cat "$work/stderr")"
for file in data/SYSTEM.db prototyp/meas.db prototyp/meascali.db odbc.ini; do
  [ -s "$home/$file" ] || fail "the first start left no $home/$file"
done
grep -qx "Database=$home/data/SYSTEM.db" "$home/odbc.ini" || fail "the system data source is not the folder's"
grep -q "program folder kept in $home" "$work/stderr" || fail "the folder is not named: $(cat "$work/stderr")"

# A task that online made there.
sqlite3 "$home/data/SYSTEM.db" "INSERT INTO [DBList] ([DBName], [DBDesc], [DBSerial]) VALUES ('KEPTTASK', 'Kept', '1')"
start TARN_RUN_HOME="$home" || fail "Steward did not start again: $(cat "$work/stderr")"
[ "$(sqlite3 "$home/data/SYSTEM.db" "SELECT [DBName] FROM [DBList]")" = KEPTTASK ] ||
  fail "a later start replaced the folder's system database"

# The program's working folder is its program folder, not the caller's, so that its file dialogs
# open there. Steward runs until it is ended, showing its main dialog.
mkdir -p "$work/caller"
cd "$work/caller"
env -u TARNPC_HOME -u ODBCINI -u TARN_KEEP_HOME -u TARNPC_START_ONLY DISPLAY="${DISPLAY:-:0}" \
  QT_QPA_PLATFORM=offscreen TARN_RUN_HOME="$home" "$source_dir/scripts/start-program" "$build" steward \
  2>"$work/stderr" &
starter=$!
steward=$(readlink -f "$build/program/steward")
program=""
while [ -z "$program" ] && kill -0 "$starter" 2>/dev/null; do
  for child in $(pgrep -P "$starter" || true); do
    if [ "$(readlink "/proc/$child/exe" || true)" = "$steward" ]; then
      program=$child
    fi
  done
  [ -n "$program" ] || sleep 0.1
done
[ -n "$program" ] || fail "Steward did not start: $(cat "$work/stderr")"
working=$(readlink "/proc/$program/cwd" || true)
kill "$program"
wait "$starter" || true
cd "$work"
[ "$working" = "$(readlink -f "$home")" ] || fail "Steward ran in $working, not in its program folder $home"

# Without the variable each start has a temporary folder of its own, removed at the end.
TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
start TMPDIR="$TMPDIR" || fail "Steward did not start in a temporary folder: $(cat "$work/stderr")"
left=$(find "$TMPDIR" -maxdepth 1 -name 'tarnpc-steward.*')
[ -z "$left" ] || fail "the temporary folder was left: $left"
echo "the run folder $home was made once and reused"
