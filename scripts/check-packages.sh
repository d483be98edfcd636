#!/usr/bin/env bash
# Checks the release packages in dist/: each holds what it should, the
# Windows one with CR LF line ends in its text files, and the packaged Linux
# program runs the example menu as the README says.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" package
dist="$top/dist"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
documents="README.md docs/performance.md docs/source-format.md examples/chained.txt examples/condump.txt examples/menu.txt"

tar xzf "$dist"/telvorin-*-linux-x86_64.tar.gz -C "$work"
linux=$(echo "$work"/telvorin-*-linux-x86_64)
version=$("$linux/bin/telvorin" --version | sed 's/^telvorin //')
[ "$(basename "$linux")" = "telvorin-$version-linux-x86_64" ] || { echo "package name and --version differ"; exit 1; }
for file in bin/telvorin $documents; do
  [ -f "$linux/$file" ] || { echo "the Linux package lacks $file"; exit 1; }
  [ "$file" = bin/telvorin ] || cmp -s "$linux/$file" "$top/$file" || { echo "$file differs"; exit 1; }
done

unzip -q "$dist/telvorin-$version-windows-x86_64.zip" -d "$work"
windows="$work/telvorin-$version-windows-x86_64"
for file in telvorin.exe $documents; do
  [ -f "$windows/$file" ] || { echo "the Windows package lacks $file"; exit 1; }
  if [ "$file" != telvorin.exe ]; then
    # The same text, each line feed preceded by a carriage return.
    sed 's/$/\r/' "$top/$file" | cmp -s - "$windows/$file" || { echo "$file is not the CR LF text"; exit 1; }
  fi
done
head -c 2 "$windows/telvorin.exe" | grep -q MZ || { echo "telvorin.exe is no Windows program"; exit 1; }

# The packaged program on the example, in a folder of its own.
mkdir "$work/run"
cp "$linux/examples/menu.txt" "$work/run/"
(cd "$work/run" && "$linux/bin/telvorin" menu.txt </dev/null >out.txt)
grep -q '^Displaying output$' "$work/run/out.txt"
grep -q '^bind F9 "vstr \*goto_map' "$work/run/teleport.cfg"
(cd "$work/run" && "$linux/bin/telvorin" --check menu.txt >check.txt)
echo "Packages checked: $(cd "$dist" && ls telvorin-"$version"-*)"
