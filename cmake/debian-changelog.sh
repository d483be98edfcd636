#!/bin/sh
# Writes the change log CHANGELOG (Markdown: "## VERSION - YYYY-MM-DD", then
# "### Area" headings and "- item" lines, continued on indented lines) in
# Debian's form on standard output: an entry a version, newest first, its
# items as "  * " lines, the areas as "  [ Area ]", signed by MAINTAINER;
# with OUTPUT, into that file compressed as Debian keeps it instead.
# Usage: cmake/debian-changelog.sh CHANGELOG PACKAGE MAINTAINER [OUTPUT.gz]
set -eu
changelog=$1 package=$2 maintainer=$3
if [ $# -ge 4 ]; then
  sh "$0" "$changelog" "$package" "$maintainer" | gzip -9n >"$4.part"
  mv "$4.part" "$4"
  exit 0
fi
awk -v package="$package" -v maintainer="$maintainer" '
function close_entry() {
  if (version == "") return
  # Versions of one day, newest first, a minute apart from 23:59 down:
  # each entry later than the one before it.
  minute = 59 - seen[date]++
  cmd = "LC_ALL=C date -u -R -d \"" date " 23:" sprintf("%02d", minute) ":00\""
  cmd | getline stamp
  close(cmd)
  printf "\n -- %s  %s\n\n", maintainer, stamp
}
function wrap(text, first, rest,    line, n, words, i) {
  n = split(text, words, " ")
  line = first
  for (i = 1; i <= n; i++) {
    if (length(line) + length(words[i]) + 1 > 78 && line != first && line != rest) { print line; line = rest }
    line = line (line == first || line == rest ? "" : " ") words[i]
  }
  if (line != first && line != rest) print line
}
function flush_item() {
  if (item != "") wrap(item, "  * ", "    ")
  item = ""
}
/^## / {
  flush_item(); close_entry()
  version = $2; date = $4
  printf "%s (%s) unstable; urgency=medium\n\n", package, version
  next
}
version == "" { next }
/^### / { flush_item(); sub(/^### /, ""); printf "  [ %s ]\n", $0; next }
/^- / { flush_item(); item = substr($0, 3); next }
/^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
/^[[:space:]]*$/ { flush_item(); next }
{ flush_item(); item = $0 }
END { flush_item(); close_entry() }
' "$changelog"
