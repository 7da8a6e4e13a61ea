#!/usr/bin/env bash
# scripts/check-layers on small trees of its own: a menu's exec() waits in an event loop as a
# dialog's does, whatever its arguments, and fails the check where no reason is listed; a menu
# opened with popup() and a SQLite exec pass.
set -u
check=${1:?the path of scripts/check-layers}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qbcheck.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect <passes|fails> <a line of runtime/controls/Menu.cpp>
expect() {
  local want=$1 line=$2 tree
  tree=$(mktemp -d "$scratch/tree.XXXXXX")
  mkdir -p "$tree/scripts"
  (cd "$tree" && mkdir -p runtime/registry runtime/vb runtime/dao runtime/os runtime/controls core texts platform \
                          storage scheduler app mail ui program tools)
  cp "$check" "$tree/scripts/check-layers"
  : >"$tree/scripts/modal-boxes.allowed"
  printf 'void show() {\n    %s\n}\n' "$line" >"$tree/runtime/controls/Menu.cpp"
  local output got=passes
  output=$(bash "$tree/scripts/check-layers" 2>&1) || got=fails
  if [ "$got" != "$want" ]; then
    echo "FAIL: \"$line\" $got, expected: $want" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  elif [ "$want" = fails ] && ! grep -q 'runtime/controls/Menu.cpp' <<<"$output"; then
    echo "FAIL: \"$line\" fails without naming its file: $output" >&2
    failures=$((failures + 1))
  fi
}

expect fails  'menu.exec(at);'
expect fails  'return bar.controlOf(menu->exec( QCursor::pos() ));'
expect fails  'dialog.exec();'
expect passes 'menu.popup(at);'
expect passes 'sqlite3_exec(db, sql, nullptr, nullptr, nullptr);'
expect passes '// menu.exec(at) would wait for the user'

[ "$failures" -eq 0 ] && echo "check-layers: every case as expected"
exit $((failures > 0))
