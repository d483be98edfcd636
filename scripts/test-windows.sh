#!/usr/bin/env bash
# Runs the packaged Windows build under Wine, beside the Linux build (the
# CTest label "windows"): run scripts/test.sh and scripts/package.sh first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" wine package
cd "$top/build"
ctest --output-on-failure --label-regex windows --no-tests=error
