#!/usr/bin/env bash
# The game client as the judge of key bindings. For a table of key names a
# player may write, each case a menu of five keys: the keys `telvorin
# --check` says the script binds are exactly the keys the client binds once
# it has run the script (its bindlist counts them, and asking the client
# for each key by the name the check gives shows the vstr of its action);
# a key the game does not know is an error of the check, the run writes
# nothing, and the client, given that key, binds nothing to it. The client
# runs under a virtual X server with a user interface of a few lines
# (tests/client/ui_stub.c) and no game files.
# Usage: tests/client_test.sh TELVORIN
# Exits 77 (skipped), saying why, where the client cannot start; in CI (the
# variable CI set) that is a failure, so that a missing judge is never a
# passing run.
set -euo pipefail
# Not judged: skipped here, a failure in CI.
skip() { echo "$([ -n "${CI:-}" ] && echo FAILED || echo SKIPPED): $1"; [ -n "${CI:-}" ] && exit 1; exit 77; }
export LC_ALL=C  # key names of 8-bit bytes: a byte a character
telvorin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
client=/usr/lib/ioquake3/ioquake3
[ -x "$client" ] || skip "the game client is not installed (scripts/setup.sh client installs ioquake3)"
command -v xvfb-run >/dev/null 2>&1 || skip "xvfb-run is not installed (scripts/setup.sh client installs xvfb)"
command -v cc >/dev/null 2>&1 || skip "no C compiler for the client's user interface"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/game"
cc -shared -fPIC -O2 -o "$work/home/game/uix86_64.so" "$here/client/ui_stub.c"
echo "// the client starts only with a default.cfg" >"$work/home/game/default.cfg"

# Runs the client on the script NAME in the game folder, then asks it for
# the binding of each key named after it, then for its bindlist; prints what
# it printed. (Each word an argument of its own: the client quotes an
# argument with a blank, and a quoted "+" starts no command.)
client_run() {
  local script=$1; shift
  local commands=(+exec "$script" +echo "==asked")
  for key in "$@"; do commands+=(+bind "$key"); done
  timeout 120 xvfb-run -a "$client" +set vm_ui 0 +set fs_homepath "$work/home" +set fs_basepath "$work/home" \
    +set com_basegame game +set com_standalone 1 +set s_initsound 0 +set net_enabled 0 +set r_fullscreen 0 \
    "${commands[@]}" +bindlist +quit 2>&1 </dev/null || true
}

# The client must start at all: a script that binds one key.
printf 'bind F5 "echo started"\n' >"$work/home/game/probe.cfg"
probe=$(client_run probe.cfg)
if ! grep -q '^F5 "echo started"' <<<"$probe"; then
  tail -5 <<<"$probe"
  skip "the game client did not start here (its last lines above)"
fi

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
declare -A variable=([next map]='*next_map' [previous map]='*prev_map' [next point]='*next_point'
                     [previous point]='*prev_point' [go]='*goto_map')

# Each case: five key names (next map, previous map, next point, previous
# point, go), and the one the game does not know, if any.
cases=(
  "letters, digits and a hex form|a|B|7|0x41|z|"
  "keypad names|KP_HOME|kp_enter|KP_5|kp_plus|KP_DEL|"
  "SEMICOLON, mouse buttons and wheels|SEMICOLON|MOUSE1|mouse5|MWHEELUP|MWHEELDOWN|"
  "function keys past F12, an 8-bit key by number|F13|F15|0xE9|0xFF|F12|"
  "names in odd case|Ctrl|sHiFt|BackSpace|pgUp|ENTER|"
  "a key the game does not know|F5|F6|F77|F8|F9|F77"
  "an 8-bit byte, which the console reads as a blank|F5|F6|F7|$(printf '\xe9')|F9|$(printf '\xe9')"
)
number=0
for entry in "${cases[@]}"; do
  IFS='|' read -r what next_map previous_map next_point previous_point go unknown <<<"$entry"
  number=$((number + 1))
  source="$work/home/game/case$number.txt"
  {
    printf '$ output = case%d.cfg\n' "$number"
    printf '$ key_next_map = %s\n$ key_previous_map = %s\n' "$next_map" "$previous_map"
    printf '$ key_next_point = %s\n$ key_previous_point = %s\n$ key_go = %s\n' "$next_point" "$previous_point" "$go"
    printf '%% no_popup = 1\n%% terminate = 1\n$() maps = m\n{ m\n$() points = P ; 1 2 3 0\n}\n'
  } >"$source"
  status=0
  check=$(cd "$work/home/game" && "$telvorin" --check "case$number.txt" 2>/dev/null) || status=$?
  (cd "$work/home/game" && "$telvorin" --batch "case$number.txt" >/dev/null 2>&1) || true
  # The keys the check names: "  NAME  ACTION", between "Keys:" and the files.
  keys=$(sed -n '/^Keys:$/,/^Script files:$/p' <<<"$check" | sed -n 's/^  \([^ ]*\)  *\(.*\)$/\1|\2/p')
  if [ -n "$unknown" ]; then
    # A run with an error writes nothing; the client, given the key in a
    # script of its own, binds nothing to it.
    [ "$status" = 1 ] || fail "$what: a check of a key the game does not know ended with $status"
    grep -qF "\"$unknown\"" <<<"$(grep '^ERROR : ' <<<"$check")" || fail "$what: the check names no error of $unknown"
    [ ! -e "$work/home/game/case$number.cfg" ] || fail "$what: the run wrote case$number.cfg, with an error"
    printf 'bind %s "vstr *goto_map"\n' "$unknown" >"$work/home/game/unknown$number.cfg"
    after=$(sed -n '/^==asked$/,$p' <<<"$(client_run "unknown$number.cfg")")
    bound=$(grep -ac '^[^" ][^ ]* "vstr \*' <<<"$after" || true)
    [ "$bound" = 0 ] || fail "$what: the client binds a key the check says the game does not know: $(grep -a '"vstr' <<<"$after" | tr '\n' ' ')"
    continue
  fi
  queries=()
  while IFS='|' read -r key action; do [ -n "$key" ] && queries+=("$key"); done <<<"$keys"
  shown=$(client_run "case$number.cfg" "${queries[@]}")
  # After the script: the answer to each query, in order ("NAME" =
  # "BINDING", or that it is not bound, or no key), then the bindlist.
  after=$(sed -n '/^==asked$/,$p' <<<"$shown")
  answers=$(grep -a '^"' <<<"$after" || true)
  bound=$(grep -ac '^[^" ][^ ]* "vstr \*' <<<"$after" || true)
  listed=0
  while IFS='|' read -r key action; do
    [ -n "$key" ] || continue
    listed=$((listed + 1))
    action=${action%%:*}
    want=${variable[$action]:-}
    answer=$(sed -n "${listed}p" <<<"$answers")
    [ -n "$want" ] || { fail "$what: the check names an action it should not: $key $action"; continue; }
    [ "${answer#*\" = \"}" = "vstr $want\"" ] ||
      fail "$what: the check says $key is the $action key; the client, asked for $key: ${answer:-nothing}"
  done <<<"$keys"
  [ "$bound" = "$listed" ] ||
    fail "$what: the check names $listed keys, the client binds $bound: $(grep -a '^[^" ][^ ]* "vstr' <<<"$after" | tr '\n' ' ')"
  [ "$status" = 0 ] || fail "$what: the check ended with $status: $(tail -3 <<<"$check")"
done
if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "The client binds every key the check names, and no other: ${#cases[@]} cases"
