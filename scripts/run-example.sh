#!/usr/bin/env bash
# Builds telvorin and runs it on the bundled example source file, in the
# folder build/example, then shows the script it wrote. The build shows its
# progress; the run neither waits for a key nor opens a window.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
echo "Building telvorin in $top/build (the first build takes a minute or two)..."
# A build folder made already keeps its settings (its tests, say).
[ -f "$top/build/CMakeCache.txt" ] || cmake -S "$top" -B "$top/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" --parallel 2 --target telvorin
mkdir -p "$top/build/example"
cd "$top/build/example"
status=0
"$top/build/telvorin" --batch "$top/examples/menu.txt" || status=$?
echo "----- $(pwd)/teleport.cfg -----"
cat teleport.cfg
exit "$status"
