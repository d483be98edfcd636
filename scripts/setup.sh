#!/usr/bin/env bash
# Makes sure the tools Telvorin builds with are on this machine: installs
# what is missing with apt-get when run as root, and otherwise names the
# Debian packages to install. Usage: scripts/setup.sh [tests] [windows] [clang] [package] [wine] [picture] [bench] [client]
set -euo pipefail

want_tests=0 want_windows=0 want_clang=0 want_package=0 want_wine=0 want_picture=0 want_bench=0 want_client=0 want_browser=0
for what in "$@"; do
  case "$what" in
    tests) want_tests=1 ;;
    windows) want_windows=1 ;;
    clang) want_clang=1 ;;
    package) want_package=1 ;;
    wine) want_wine=1 ;;
    picture) want_picture=1 ;;
    bench) want_bench=1 ;;
    client) want_client=1 ;;
    browser) want_browser=1 ;;
    *) echo "setup.sh: unknown option $what" >&2; exit 2 ;;
  esac
done

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || command -v ninja >/dev/null 2>&1 || missing+=(make)
if [ "$want_tests" = 1 ] && ! dpkg -s libgtest-dev >/dev/null 2>&1 \
   && [ ! -f /usr/include/gtest/gtest.h ]; then
  missing+=(libgtest-dev)
fi
# The tests stop runs part-way with strace's fault injection.
if [ "$want_tests" = 1 ] && ! command -v strace >/dev/null 2>&1; then
  missing+=(strace)
fi
# The tests run the program at a time of their choosing with faketime.
if [ "$want_tests" = 1 ] && ! command -v faketime >/dev/null 2>&1; then
  missing+=(faketime)
fi
# The game's own console judges the scripts: the dedicated server of the
# engine family runs them beside the model.
if [ "$want_tests" = 1 ] && [ ! -x /usr/lib/ioquake3/ioq3ded ] && ! command -v ioq3ded >/dev/null 2>&1; then
  missing+=(ioquake3-server)
fi
# Free game data with real maps, for the follow of a server's log through
# an evening of map changes.
if [ "$want_tests" = 1 ] && [ ! -f /usr/lib/openarena-server/baseoa/pak0.pk3 ]; then
  missing+=(openarena-server)
fi
# The pictures are rendered in a real browser and read by an XML parser.
if [ "$want_picture" = 1 ]; then
  command -v chromium >/dev/null 2>&1 || missing+=(chromium)
  command -v xmllint >/dev/null 2>&1 || missing+=(libxml2-utils)
fi
# A real browser, driven by WebDriver with real key events, judges the
# pages --page writes.
if [ "$want_browser" = 1 ]; then
  command -v chromium >/dev/null 2>&1 || missing+=(chromium)
  [ -x /usr/bin/chromedriver ] || command -v chromedriver >/dev/null 2>&1 || missing+=(chromium-driver)
  /usr/bin/python3 -c 'import selenium' >/dev/null 2>&1 || missing+=(python3-selenium)
fi
# The game client judges the key bindings, under a virtual X server.
if [ "$want_client" = 1 ]; then
  [ -x /usr/lib/ioquake3/ioquake3 ] || missing+=(ioquake3)
  command -v xvfb-run >/dev/null 2>&1 || missing+=(xvfb)
  command -v xauth >/dev/null 2>&1 || missing+=(xauth)
fi
# The bench counts instructions with callgrind, and CI guards the counts.
if [ "$want_bench" = 1 ] && ! command -v valgrind >/dev/null 2>&1; then
  missing+=(valgrind)
fi
if [ "$want_windows" = 1 ] && ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  missing+=(g++-mingw-w64-x86-64-posix)
fi
if [ "$want_clang" = 1 ]; then
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
  dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
    || missing+=(libclang-rt-14-dev)
fi

if [ "$want_package" = 1 ]; then
  command -v unzip >/dev/null 2>&1 || missing+=(unzip)
  command -v man >/dev/null 2>&1 || missing+=(man-db)
  command -v dpkg-deb >/dev/null 2>&1 || missing+=(dpkg)
  command -v lintian >/dev/null 2>&1 || missing+=(lintian)
  command -v dpkg-parsechangelog >/dev/null 2>&1 || missing+=(dpkg-dev)
fi

if [ "$want_wine" = 1 ] && ! command -v wine64 >/dev/null 2>&1 && ! command -v wine >/dev/null 2>&1 \
   && [ ! -x /usr/lib/wine/wine64 ]; then
  missing+=(wine64)
fi

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing ${missing[*]} ..."
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
