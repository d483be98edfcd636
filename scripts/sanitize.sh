#!/usr/bin/env bash
# Builds telvorin and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the standard library's bounds checks, and
# runs every test but the game client's judgement, which judges the keys
# once, in the plain build; any report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" tests
build="$top/build-sanitize"
# -O1, as the sanitizers' makers advise: their reports stay exact, and the
# build takes two thirds of an optimised one's time.
(cd "$top" && cmake --preset sanitized >/dev/null)
cmake --build "$build" --parallel 2
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel 2 --label-exclude 'windows|game'
