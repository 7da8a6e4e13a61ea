#!/usr/bin/env bash
# scripts/check-layers on small trees of its own: a menu's exec() waits in an event loop as a
# dialog's does, whatever its arguments, and fails the check where no reason is listed; a menu
# opened with popup() and a SQLite exec pass. A file opened outside SQLite fails unless the list
# of such places names the file with its number of lines; opening through SQLite passes.
set -u
check=${1:?the path of scripts/check-layers}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qbcheck.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect <passes|fails> <a line of runtime/controls/Menu.cpp> [a line of scripts/raw-opens.allowed]
expect() {
  local want=$1 line=$2 opens=${3:-} tree
  tree=$(mktemp -d "$scratch/tree.XXXXXX")
  mkdir -p "$tree/scripts"
  (cd "$tree" && mkdir -p runtime/registry runtime/vb runtime/dao runtime/os runtime/controls core texts platform \
                          storage scheduler app mail ui program tools)
  cp "$check" "$tree/scripts/check-layers"
  : >"$tree/scripts/modal-boxes.allowed"
  printf '%s\n' "$opens" >"$tree/scripts/raw-opens.allowed"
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
expect fails  'const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);'
expect fails  'const int fd = open(path, O_RDWR);'
expect fails  'if (!file.open(QIODevice::ReadOnly)) return;'
expect fails  'FILE* in = fopen(name, "rb");'
expect passes 'const int fd = ::open(path.constData(), O_RDONLY);' 'runtime/controls/Menu.cpp 1 the menu file'
expect fails  'const int fd = ::open(path.constData(), O_RDONLY);' 'runtime/controls/Menu.cpp 2 the menu file'
expect passes 'auto connection = Connection::open(path, options);'
expect passes 'sqlite3_open_v2(name, &db, flags, nullptr);'
expect passes '// ::open(path) here would let go of the locks'

[ "$failures" -eq 0 ] && echo "check-layers: every case as expected"
exit $((failures > 0))
