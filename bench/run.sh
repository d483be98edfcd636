#!/usr/bin/env bash
# Measures what a run of telvorin costs: builds it for release, makes its
# inputs, times whole runs of the real binary (the median of several) and
# their peak memory, times grep over the same dumps, then runs the hot-path
# benchmarks. Usage: bench/run.sh [RUNS, default 7]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
build="$top/build-bench"
"$top/scripts/setup.sh" tests
(cd "$top" && cmake --preset bench >/dev/null)
cmake --build "$build" --parallel 2 >/dev/null
inputs="$build/inputs"
[ -f "$inputs/dump200_condump.txt" ] && [ -f "$inputs/largest_playable.txt" ] || bash "$top/bench/make_inputs.sh" "$inputs"
cd "$inputs"
binary="$build/telvorin"

# Prints the median wall time in milliseconds of RUNS runs of the command.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >"${OUT:-/dev/null}" 2>/dev/null </dev/null || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
}

# Prints the peak resident memory in KiB of one run of the command.
peak_kib() {
  /usr/bin/time -o time.out -f '%M' "$@" >"${OUT:-/dev/null}" 2>/dev/null </dev/null || true
  tail -n 1 time.out
}

echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo
declare -A ms kib
row() {  # NAME COMMAND...: time and measure one command, print its row
  local name=$1; shift
  ms[$name]=$(median_ms "$@")
  kib[$name]=$(peak_kib "$@")
  printf '%-30s %12s %12s\n' "$name" "${ms[$name]}" "${kib[$name]}"
}
printf '%-30s %12s %12s\n' "run" "median ms" "peak KiB"
for source in trivial realistic largest_one_map largest_100_maps deep_sections largest_chained; do row "$source" "$binary" "$source.txt"; done
for source in largest_chained largest_playable; do row "check $source" "$binary" --check "$source.txt"; done
# The import of each script, in a folder of its own without the source it
# would write (it never replaces a file): the script's files only.
for source in largest_chained largest_playable; do
  rm -rf "import-$source" && mkdir "import-$source" && cp "$source.txt" "import-$source/source.txt"
  (cd "import-$source" && "$binary" --batch source.txt >/dev/null 2>&1 && rm source.txt)
  row "import $source" sh -c 'cd "$1" && rm -f "$2.txt" && exec "$3" --import "$2.cfg"' sh "import-$source" "$source" "$binary"
done
for size in 20 200; do
  row "extract ${size} MB" "$binary" "dump${size}_condump.txt"
  # grep writes its matches to a file, as telvorin writes its messages:
  # with its output on /dev/null it would stop at the first match.
  OUT=grep.out row "grep ${size} MB" grep -F '$$$' "dump${size}_condump.txt"
done
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Each run beside its floor (bench/floor.c): a program that does only the
# run's input and output, reading the same source, printing as many bytes,
# writing and flushing files of the same sizes and renaming each over the
# last. Each works in a folder of its own that holds the files it replaces,
# and the two alternate, so that the machine's drift weighs on both alike.
cc -O2 -o "$build/floor" "$top/bench/floor.c"
floor_cases="trivial realistic largest_one_map"
declare -A floor_args
for source in $floor_cases; do
  rm -rf "run-$source" "floor-$source"
  mkdir "run-$source" "floor-$source"
  cp "$source.txt" "run-$source/"
  cp "$source.txt" "floor-$source/"
  (cd "run-$source" && "$binary" "$source.txt" >out.txt 2>err.txt </dev/null) || true
  args="$(stat -c %s "run-$source/out.txt")"
  # The summary on standard error names each file the run wrote.
  for path in $(sed -n 's/^  written: //p' "run-$source/err.txt"); do
    name=${path##*/}
    cp "run-$source/$name" "floor-$source/"
    args="$args $name $(stat -c %s "run-$source/$name")"
  done
  floor_args[$source]=$args
done
: > pair.times
for _ in $(seq $((runs * 3))); do
  for source in $floor_cases; do
    cd "run-$source"
    start=$(date +%s%N); "$binary" "$source.txt" >/dev/null 2>&1 </dev/null || true; end=$(date +%s%N)
    echo "$source $(( (end - start) / 1000 ))" >> ../pair.times
    cd "../floor-$source"
    # shellcheck disable=SC2086  # the floor's arguments, words apart
    start=$(date +%s%N); "$build/floor" "$source.txt" ${floor_args[$source]} >/dev/null </dev/null; end=$(date +%s%N)
    echo "floor_$source $(( (end - start) / 1000 ))" >> ../pair.times
    cd ..
  done
done
pair_median() { awk -v s="$1" '$1 == s { print $2 }' pair.times | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
declare -A goal=([trivial]=1.40 [realistic]=1.30 [largest_one_map]=1.40)
for source in $floor_cases; do
  printf '%-34s %s  (goal: at most %s; %s ms beside %s ms, medians of %s alternated)\n' "$source / its floor:" \
    "$(ratio "$(pair_median "$source")" "$(pair_median "floor_$source")")" "${goal[$source]}" \
    "$(ratio "$(pair_median "$source")" 1000)" "$(ratio "$(pair_median "floor_$source")" 1000)" $((runs * 3))
done
echo "deep sections, 2 MB source:          ${ms[deep_sections]} ms, ${kib[deep_sections]} KiB  (goal: under 3000 ms and 131072 KiB)"
echo "largest source, one map:             ${ms[largest_one_map]} ms  (goal: well under 1000)"
echo "check, full table over chained files: ${ms[check largest_chained]} ms  (goal: well under 1000)"
echo "check, 1260 points walked in the game: ${ms[check largest_playable]} ms  (goal: well under 1000)"
echo "import / run, full table chained:    $(ratio "${ms[import largest_chained]}" "${ms[largest_chained]}")  (${ms[import largest_chained]} ms, ${kib[import largest_chained]} KiB; goal: at most 2)"
echo "import / check, 1260 points walked:  $(ratio "${ms[import largest_playable]}" "${ms[check largest_playable]}")  (${ms[import largest_playable]} ms, ${kib[import largest_playable]} KiB)"
echo "extraction / grep throughput, 20 MB: $(ratio "${ms[grep 20 MB]}" "${ms[extract 20 MB]}")  (goal: at least 0.50)"
echo "extraction / grep throughput, 200 MB: $(ratio "${ms[grep 200 MB]}" "${ms[extract 200 MB]}")  (goal: 0.80)"
echo "peak memory, 200 MB less 20 MB dump: $(( ${kib[extract 200 MB]} - ${kib[extract 20 MB]} )) KiB  (goal: within 1024)"
# Instructions, which callgrind counts the same from run to run whatever
# else the machine does.
if command -v valgrind >/dev/null 2>&1; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$@" >/dev/null 2>&1 </dev/null || true
    awk '/^summary:/ { printf "%.1f million", $2 / 1e6 }' callgrind.out
  }
  echo "instructions, trivial:               $(instructions "$binary" trivial.txt)"
  echo "instructions, realistic:             $(instructions "$binary" realistic.txt)  (goal: at most 6 million)"
  echo "instructions, largest source:        $(instructions "$binary" largest_one_map.txt)  (goal: at most 20 million)"
fi
echo
# A page of 4000 points: written, then opened in headless Chromium and its
# first key answered.
/usr/bin/python3 "$top/bench/page_open.py" "$binary" 40 100 || echo "page: no browser here (scripts/setup.sh browser)"
echo
# The follow's wait between a mark and its script, and its idle wake-ups.
python3 "$top/bench/follow_latency.py" "$binary" 41 10
echo "  (goals: median under 15 ms, 95th percentile under 40 ms, at most 1 idle wake-up per 2 s)"
echo
"$build/telvorin_bench" --benchmark_min_time=0.2
