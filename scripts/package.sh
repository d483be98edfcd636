#!/usr/bin/env bash
# Builds the release packages with CMake's install rules and CPack, into
# dist/: telvorin-VERSION-windows-x86_64.zip (the static MinGW-w64 build),
# telvorin-VERSION-linux-x86_64.tar.gz and telvorin_VERSION_amd64.deb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" windows
rm -rf "$top/dist"
mkdir -p "$top/dist"
package() {  # PRESET BUILD-FOLDER (the preset's, in CMakePresets.json)
  local build=$2
  (cd "$top" && cmake --preset "$1" >/dev/null)
  cmake --build "$build" --parallel 2
  rm -f "$build"/telvorin[-_]*.{zip,tar.gz,deb}  # an earlier version's
  (cd "$build" && cpack >/dev/null)
  cp "$build"/telvorin[-_]*.{zip,tar.gz,deb} "$top/dist/" 2>/dev/null || true
}
package release "$top/build-package"
package windows "$top/build-windows"
ls -l "$top/dist"
