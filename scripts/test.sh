#!/usr/bin/env bash
# Builds telvorin with its tests and runs every test, then the game
# client's judgement of the key bindings.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" tests picture client browser
cmake -S "$top" -B "$top/build" -DBUILD_TESTING=ON -DTELVORIN_WERROR=ON >/dev/null
cmake --build "$top/build" --parallel 2
cd "$top/build"
# The Windows build's own test runs once it is packaged: scripts/test-windows.sh.
ctest --output-on-failure --parallel 2 --label-exclude windows
# The game client as the judge of key bindings; it says why where it
# cannot start (77), which does not fail the tests.
status=0
bash "$top/tests/client_test.sh" "$top/build/telvorin" || status=$?
[ "$status" = 0 ] || [ "$status" = 77 ]
