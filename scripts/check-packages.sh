#!/usr/bin/env bash
# Checks the release packages in dist/: each holds what it should (the
# Windows one flat, with CR LF line ends in its text files; the Linux ones
# with the documents under share/doc/telvorin/ and the manual page), the
# Debian package installs into a scratch root and runs, the manual page reads
# without warnings, and the version is one: CMake's, --version's, the
# packages' names and the change log's latest entry.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" package
dist="$top/dist"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
documents="README.md LICENSE CHANGELOG.md docs/performance.md docs/source-format.md examples/chained.txt examples/condump.txt examples/menu.txt"
fail() { echo "$*"; exit 1; }

version=$(sed -n 's/^project(Telvorin VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
[ "$(sed -n 's/^## \([0-9][0-9.]*\).*/\1/p' "$top/CHANGELOG.md" | head -n 1)" = "$version" ] ||
  fail "the change log's latest entry is not $version"

# The Linux archive.
tar xzf "$dist/telvorin-$version-linux-x86_64.tar.gz" -C "$work"
linux="$work/telvorin-$version-linux-x86_64"
[ "$("$linux/bin/telvorin" --version)" = "telvorin $version" ] || fail "--version is not $version"
[ -f "$linux/share/man/man1/telvorin.1.gz" ] || fail "the Linux package lacks its manual page"
for file in $documents; do
  cmp -s "$linux/share/doc/telvorin/$file" "$top/$file" || fail "share/doc/telvorin/$file differs or is missing"
done
# The README's pictures beside it, byte for byte.
for picture in "$top"/docs/*.png; do
  cmp -s "$picture" "$linux/share/doc/telvorin/docs/${picture##*/}" || fail "the Linux package lacks docs/${picture##*/}"
done
[ -z "$(cd "$linux" && ls -A | grep -v '^bin$\|^share$')" ] || fail "the Linux package holds more than bin/ and share/"

# The manual page reads without a warning.
man --warnings -l "$top/docs/telvorin.1" 2>&1 >/dev/null | { ! grep .; } || fail "the manual page has warnings"

# The Debian package, installed into a scratch root.
deb="$dist/telvorin_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
info=$(dpkg-deb --info "$deb")
grep -q "^ Version: $version$" <<<"$info" || fail "the Debian package's version is not $version"
grep -q "^ Package: telvorin$" <<<"$info" || fail "the Debian package is not named telvorin"
dpkg -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/telvorin" --version)" = "telvorin $version" ] || fail "the Debian package's telvorin does not run"
[ -f "$work/root/usr/share/man/man1/telvorin.1.gz" ] || fail "the Debian package lacks its compressed manual page"
[ -f "$work/root/usr/share/doc/telvorin/LICENSE" ] || fail "the Debian package lacks its license"
[ -f "$work/root/usr/share/doc/telvorin/copyright" ] || fail "the Debian package lacks its copyright file"
# Its change log in Debian's form, newest first: this version.
changes="$work/root/usr/share/doc/telvorin/changelog.gz"
[ "$(gzip -dc "$changes" | dpkg-parsechangelog -l - -S Version 2>/dev/null)" = "$version" ] ||
  fail "the Debian package's change log is not in Debian's form, with $version first"
# Debian's own check of a package: no error.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian finds errors in the Debian package"

# The Windows archive, flat.
unzip -q "$dist/telvorin-$version-windows-x86_64.zip" -d "$work"
windows="$work/telvorin-$version-windows-x86_64"
[ -f "$windows/telvorin.exe" ] || fail "the Windows package lacks telvorin.exe"
head -c 2 "$windows/telvorin.exe" | grep -q MZ || fail "telvorin.exe is no Windows program"
for file in $documents; do
  # The same text, each line feed preceded by a carriage return.
  sed 's/$/\r/' "$top/$file" | cmp -s - "$windows/$file" || fail "$file is not the CR LF text in the Windows package"
done
for picture in "$top"/docs/*.png; do
  cmp -s "$picture" "$windows/docs/${picture##*/}" || fail "the Windows package lacks docs/${picture##*/}"
done
# What a Windows player reads first: README.txt, Windows first, with Windows line ends.
sed 's/$/\r/' "$top/cmake/README-windows.txt" | cmp -s - "$windows/README.txt" ||
  fail "README.txt is not the Windows README with CR LF line ends in the Windows package"
head -1 "$windows/README.txt" | grep -q '^Telvorin for Windows' || fail "README.txt does not begin with Windows"

# The packaged program on the example, in a folder of its own.
mkdir "$work/run"
cp "$linux/share/doc/telvorin/examples/menu.txt" "$work/run/"
(cd "$work/run" && "$linux/bin/telvorin" --no-open menu.txt </dev/null >out.txt)
grep -q '^Terminating program$' "$work/run/out.txt"
grep -q '^bind F9 "vstr \*goto_map' "$work/run/teleport.cfg"
(cd "$work/run" && "$linux/bin/telvorin" --check menu.txt >check.txt)
echo "Packages checked: $(cd "$dist" && ls)"
