#!/usr/bin/env bash
# Writes the benchmark inputs into the folder $1: source files from trivial to
# the largest the program accepts, and console dumps of 20 MB and 200 MB
# (not with "sources" for $2).
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
settings='$ key_next_map = F5
$ key_previous_map = F6
$ key_next_point = F7
$ key_previous_point = F8
$ key_go = F9
$ global_echo_map_prefix = ^3
$ global_echo_point_prefix = ^7
% no_popup = 1
% terminate = 1'

# A source of MAPS maps of POINTS points each, with SUFFIX and MAXLINES.
source_file() {
  local name=$1 maps=$2 points=$3 suffix=$4 maxlines=$5
  {
    echo "\$ output = $name.cfg"
    echo "$settings"
    echo "% random_suffix_length = $suffix"
    echo "% max_lines = $maxlines"
    awk -v maps="$maps" -v points="$points" 'BEGIN {
      printf "$() maps = map0\n"
      for (m = 1; m < maps; m++) printf "map%d\n", m
      for (m = 0; m < maps; m++) {
        printf "{ map%d\n$ name = Map number %d\n$ echo_point_prefix = ^2\n", m, m
        printf "$() points = Point 0 of map %d ; 100 200 300 0\n", m
        for (p = 1; p < points; p++) printf "Point %d of map %d ; %d %d %d 90\n", p, m, p, -p, p * 2
        printf "}\n"
      }
    }'
  } > "$name.txt"
}

source_file trivial 1 1 0 0
source_file realistic 20 50 4 400
# A full table of 11000 entries: the 12 settings, then for each map its item
# of the list maps, its name and its echo prefix; the rest are points.
source_file largest_one_map 1 10985 4 0
source_file largest_100_maps 100 106 4 0
# The largest menus a check walks through: the full table spread over files
# the game's console can run, and the most points the variables the game
# leaves a menu hold (1280 of its 2048).
source_file largest_chained 100 106 4 600
source_file largest_playable 10 126 4 600

# 2000 nested sections of 1000-character names, then 10000 entries: every
# key runs through a section path of 2 MB.
{
  head -n 12 trivial.txt | sed "s/trivial.cfg/deep_sections.cfg/"
  awk 'BEGIN {
    for (i = 0; i < 2000; i++) { printf "{ "; for (j = 0; j < 100; j++) printf "name%06d", i; printf "\n" }
    for (i = 0; i < 10000; i++) printf "$ entry%d = %d\n", i, i
  }'
} > deep_sections.txt

# A dump with a marker line and a naming instruction every 50 lines.
dump_file() {
  local name=$1 megabytes=$2
  awk -v bytes=$((megabytes * 1024 * 1024)) 'BEGIN {
    total = 0; n = 0
    while (total < bytes) {
      if (n % 50 == 0) line = sprintf("TELEPORT MARKER : (%d %d %d)", n, -n, n % 977)
      else if (n % 50 == 1) line = sprintf("Player^7: $$$ Spot number %d", n)
      else line = sprintf("^3Server: player %d connected, ping %d ms, frame %d", n % 64, n % 300, n)
      print line
      total += length(line) + 1
      n++
    }
  }' > "$name"
}

[ "${2:-}" = sources ] && exit 0
dump_file dump20_condump.txt 20
dump_file dump200_condump.txt 200
