#!/usr/bin/env bash
# The null port's own build: it must not even look for Qt, and it builds the core and its
# tests, which pass. DIR is made afresh.
# Usage: test_null_build.sh SRC DIR WERROR
set -euo pipefail
SRC=$1 DIR=$2 WERROR=$3
rm -rf "$DIR"
configure() {
  cmake -S "$SRC" -B "$DIR" -DZORAVEL_PORT=null -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DZORAVEL_WERROR="$WERROR" "$@" >"$DIR.log" 2>&1 || { cat "$DIR.log" >&2; exit 1; }
}
# With Qt out of reach the configuration succeeds; with Qt within reach (it is installed here),
# the cache shows that nothing looked for it: a find_package call leaves <Package>_DIR there.
configure -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
configure -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=OFF
if grep -E '^Qt6[A-Za-z]*_DIR' "$DIR/CMakeCache.txt" >&2; then
  echo "the null port's configuration looked for Qt" >&2
  exit 1
fi
cmake --build "$DIR" -j4
ctest --test-dir "$DIR" --output-on-failure --no-tests=error
