#!/usr/bin/env bash
# Counts the instructions of three runs of BINARY with callgrind (which
# counts the same from run to run whatever else the machine does): the
# bench's trivial, realistic and largest sources. Compares each with
# bench/instructions.txt and fails when one has grown by more than a tenth:
# a change that makes a run slower on purpose updates the table with it.
# Usage: bench/instructions.sh BINARY [--update]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
table="$top/bench/instructions.txt"
"$top/scripts/setup.sh" bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$top/bench/make_inputs.sh" "$work" sources
cd "$work"
failed=0
updated="# The instructions of a run of each bench source, as bench/instructions.sh counts them."$'\n'
for source in trivial realistic largest_one_map; do
  # The second run replaces the first's files, as a user's runs do.
  "$binary" "$source.txt" >/dev/null 2>&1 </dev/null || true
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$binary" "$source.txt" >/dev/null 2>&1 </dev/null || true
  count=$(awk '/^summary:/ { print $2 }' callgrind.out)
  kept=$(awk -v s="$source" '$1 == s { print $2 }' "$table" 2>/dev/null || true)
  growth=$(awk -v a="$count" -v b="${kept:-0}" 'BEGIN { if (b == 0) print "new"; else printf "%+.1f%%", (a - b) * 100 / b }')
  printf '%-16s %12s instructions, %12s in the table (%s)\n' "$source" "$count" "${kept:-none}" "$growth"
  if [ -z "$kept" ] || awk -v a="$count" -v b="$kept" 'BEGIN { exit !(a > b * 1.1) }'; then failed=1; fi
  updated+="$source $count"$'\n'
done
if [ "${2:-}" = --update ]; then
  printf '%s' "$updated" >"$table"
  echo "bench/instructions.txt updated"
elif [ "$failed" = 1 ]; then
  echo "A run takes more than a tenth more instructions than bench/instructions.txt says: make it cheaper again, or," >&2
  echo "if the cost is meant, run bench/instructions.sh $1 --update and commit the table with the change." >&2
  exit 1
fi
