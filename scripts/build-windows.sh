#!/usr/bin/env bash
# Cross-builds telvorin.exe for Windows with MinGW-w64, statically linked,
# into build-windows/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" windows
(cd "$top" && cmake --preset windows >/dev/null)
cmake --build "$top/build-windows" --parallel 2
ls -l "$top/build-windows/telvorin.exe"
