#!/usr/bin/env bash
# Builds telvorin with its tests and runs every test: the judges among
# them (the game client's judgement of the key bindings, the browser's of
# the page), which fail rather than skip when CI is set.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "Checking the tools the tests need (scripts/setup.sh installs what is missing) ..."
"$top/scripts/setup.sh" tests picture client browser
echo "Building telvorin and its tests in build/ ..."
(cd "$top" && cmake --preset tests >/dev/null)
cmake --build "$top/build" --parallel 2
cd "$top/build"
# The Windows build's own test runs once it is packaged: scripts/test-windows.sh.
echo "Running every test: the modules' own (label unit), the program's runs (runs), the game's dedicated server"
echo "and client (game, started first), a real browser (browser) ..."
ctest --output-on-failure --parallel 2 --label-exclude windows
