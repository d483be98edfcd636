#!/usr/bin/env bash
# The packaged telvorin.exe under Wine, beside the Linux build: the same
# menus give the same bytes (CR LF aside), a script and an extract written
# over earlier ones replace them, a chain in sub/ execs its files by name
# alone on both, a dump given as sub/condump.txt writes
# sub/condump_extract.txt, a write that fails leaves the old file, and a
# menu dropped onto the program writes beside itself, a symbolic link to
# a script is followed, paths in any script (Cyrillic, Greek, CJK,
# accented) pass whole, the console's colours are the player's, a run
# paused at its end holds no folder, a window ends with its summary (and on
# the error itself, for a menu key the game does not know), and --follow
# follows a log a Windows program holds open for writing.
# Usage: tests/windows_test.sh WINDOWS-ZIP LINUX-TELVORIN EXAMPLES-FOLDER COLOURS-PROBE LOG-WRITER
# (COLOURS-PROBE: console_colours_probe.exe of the Windows build; LOG-WRITER:
# its log_writer.exe.)
# Exits 77 (skipped) when the package or Wine is missing.
set -euo pipefail
zip=$1 linux=$2 examples=$3 probe=$4 writer=${5:-}
[ -f "$zip" ] || { echo "no Windows package at $zip: run scripts/package.sh first"; exit 77; }
wine=$(command -v wine64 || command -v wine || ls /usr/lib/wine/wine64 2>/dev/null || true)
[ -n "$wine" ] || { echo "Wine is not installed: run scripts/setup.sh wine"; exit 77; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
exe=$(echo "$work"/telvorin-*/telvorin.exe)
mkdir -p "$WINEPREFIX"
"$wineserver" -p  # one server for every run: each starts in a moment

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Runs SYSTEM's build (linux or windows) in FOLDER with the arguments;
# standard output in FOLDER/out.txt with the carriage returns removed.
run() {
  local system=$1 folder=$2; shift 2
  local status=0
  if [ "$system" = windows ]; then
    (cd "$folder" && "$wine" "$exe" "$@" </dev/null >raw.txt 2>err.txt) || status=$?
  else
    (cd "$folder" && "$linux" "$@" </dev/null >raw.txt 2>err.txt) || status=$?
  fi
  tr -d '\r' <"$folder/raw.txt" >"$folder/out.txt"
  rm "$folder/raw.txt"
  return $status
}

# Every file of folder A equals the one of folder B, or does once its line
# ends are made CR LF, but for the console transcripts.
same_files() {
  local a=$1 b=$2 name
  for name in $(cd "$a" && find . -type f ! -name out.txt ! -name err.txt | sort); do
    if [ ! -f "$b/$name" ]; then fail "$name is missing from the Windows run"; continue; fi
    # A file neither run wrote is the same on both sides.
    cmp -s "$a/$name" "$b/$name" || sed 's/$/\r/' "$a/$name" | cmp -s - "$b/$name" ||
      fail "$name differs between the Linux and the Windows run"
  done
  [ "$(cd "$a" && find . -type f | sort)" = "$(cd "$b" && find . -type f | sort)" ] ||
    fail "the runs left different files: $(cd "$b" && find . -type f | sort | tr '\n' ' ')"
}

# 1. The example menu, without its random suffixes (drawn from the clock).
for system in linux windows; do
  mkdir -p "$work/example-$system"
  sed -e 's/^% random_suffix_length = .*/% random_suffix_length = 0/' -e 's/^% no_popup = .*/% no_popup = 1/' \
      -e 's/^% terminate = .*/% terminate = 1/' "$examples/menu.txt" >"$work/example-$system/menu.txt"
  run "$system" "$work/example-$system" menu.txt || fail "the example menu failed on $system"
done
cmp -s "$work/example-linux/out.txt" "$work/example-windows/out.txt" || fail "the example menu's console differs"
same_files "$work/example-linux" "$work/example-windows"

# --check measures the script as Windows stores it, CR LF and all.
(cd "$work/example-windows" && "$wine" "$exe" --check menu.txt </dev/null >check.txt 2>&1) || fail "--check failed"
measured=$(tr -d '\r' <"$work/example-windows/check.txt" | sed -n 's/^  .*teleport\.cfg: [a-z]*, [0-9]* lines, \([0-9]*\) bytes$/\1/p')
[ "$measured" = "$(stat -c %s "$work/example-windows/teleport.cfg")" ] ||
  fail "--check measures $measured bytes, the script holds $(stat -c %s "$work/example-windows/teleport.cfg")"
rm "$work/example-windows/check.txt"

# Writes the example chain, one point a file and without random suffixes,
# as FOLDER/menu.txt; with OUTPUT, written to that file.
chained_menu() {
  local folder=$1 output=${2:-}
  sed -e 's/^% random_suffix_length = .*/% random_suffix_length = 0/' -e 's/^% max_lines = .*/% max_lines = 1/' \
      ${output:+-e "s|^\\\$ output = .*|\$ output = $output|"} "$examples/chained.txt" >"$folder/menu.txt"
  printf '%% terminate = 1\n' >>"$folder/menu.txt"
}

# 2. A chain written over an earlier, longer chain.
for system in linux windows; do
  folder="$work/chain-$system"
  mkdir -p "$folder"
  chained_menu "$folder"
  for name in chained.cfg chained.cfg_1 chained.cfg_2 chained.cfg_3 chained.cfg_4 chained.cfg_5 chained.cfg_6; do
    printf 'an earlier script line\n' >"$folder/$name"
  done
  run "$system" "$folder" menu.txt || fail "the chain failed on $system"
done
grep -q '^exec chained.cfg_1' "$work/chain-linux/chained.cfg" || fail "the chain has no exec line"
same_files "$work/chain-linux" "$work/chain-windows"

# 2b. A chain whose output lies in a subfolder, given with "/": both builds
# write the same exec lines, naming the follow-on files alone, as the game
# finds them once the files are in its folder.
for system in linux windows; do
  folder="$work/subchain-$system"
  mkdir -p "$folder/sub"
  chained_menu "$folder" sub/tele.cfg
  run "$system" "$folder" menu.txt || fail "the chain in a subfolder failed on $system"
done
grep -q '^exec tele.cfg_1' "$work/subchain-windows/sub/tele.cfg" || fail "the Windows exec line does not name tele.cfg_1"
same_files "$work/subchain-linux" "$work/subchain-windows"

# 3. A dump in a subfolder, given with "/": its extract beside it, over an
# earlier one; the one in the working folder untouched.
for system in linux windows; do
  folder="$work/dump-$system"
  mkdir -p "$folder/sub"
  cp "$examples/condump.txt" "$folder/sub/condump.txt"
  printf 'an earlier extract\n' >"$folder/sub/condump_extract.txt"
  printf 'not this dump'"'"'s\n' >"$folder/condump_extract.txt"
  run "$system" "$folder" sub/condump.txt || fail "the dump failed on $system"
done
grep -q 'Roof\|;' "$work/dump-windows/sub/condump_extract.txt" || fail "sub/condump_extract.txt was not written"
[ "$(tr -d '\r' <"$work/dump-windows/condump_extract.txt")" = "not this dump's" ] ||
  fail "the extract in the working folder was changed"
same_files "$work/dump-linux" "$work/dump-windows"

# 4. A write that fails, as on a full disk: the earlier script stays whole
# and no temporary file is left.
folder="$work/full"
mkdir -p "$folder"
cp "$work/example-windows/menu.txt" "$folder/menu.txt"
printf 'an earlier script line\n' >"$folder/teleport.cfg"
status=0
(trap '' XFSZ; ulimit -f 1; cd "$folder" && "$wine" "$exe" menu.txt </dev/null >out.txt 2>err.txt) || status=$?
[ "$status" = 1 ] || fail "a failed write ended with status $status"
grep -q '^ERROR : Cannot write the script file teleport.cfg' "$folder/out.txt" || fail "a failed write was not reported"
[ "$(cat "$folder/teleport.cfg")" = "an earlier script line" ] || fail "a failed write changed the earlier script"
[ -z "$(cd "$folder" && find . -name '*.tmp')" ] || fail "a failed write left a temporary file"

# 4b. A script that is a symbolic link into the game's folder: the file it
# leads to is replaced, and the link stays a link.
folder="$work/link"
mkdir -p "$folder/game"
cp "$work/example-windows/menu.txt" "$folder/menu.txt"
printf 'an earlier script line\n' >"$folder/game/teleport.cfg"
ln -s game/teleport.cfg "$folder/teleport.cfg"
run windows "$folder" menu.txt || fail "the run over a symbolic link failed"
[ -L "$folder/teleport.cfg" ] || fail "the symbolic link to the script was replaced by a file"
cmp -s "$folder/game/teleport.cfg" "$work/example-windows/teleport.cfg" || fail "the file the link leads to was not replaced"

# 5. Started in a console of its own, as Explorer starts a program a file is
# dropped onto: a relative output lies beside the source, not in the
# working folder.
folder="$work/drop"
mkdir -p "$folder/menus"
cp "$work/example-windows/menu.txt" "$folder/menus/menu.txt"
(cd "$folder" && "$wine" start /wait /unix "$exe" 'Z:'"$(echo "$folder/menus/menu.txt" | tr / '\\')" </dev/null >out.txt 2>&1) ||
  fail "a dropped menu failed"
[ -f "$folder/menus/teleport.cfg" ] || fail "a dropped menu's script is not beside it"
[ ! -f "$folder/teleport.cfg" ] || fail "a dropped menu's script went to the working folder"

# 6. Folders named in other scripts than Latin: the arguments and every
# file reach the program whole, on both builds alike; the script goes where
# the menu says, into such a folder too, and a dump's extract beside it.
for name in Дмитрий Σπύρος 玩家 Joël; do
  for system in linux windows; do
    folder="$work/unicode-$system"
    mkdir -p "$folder/$name/out"
    sed -e "s|^\$ output = .*|\$ output = $name/out/tele.cfg|" "$work/example-windows/menu.txt" >"$folder/$name/menu.txt"
    cp "$examples/condump.txt" "$folder/$name/condump.txt"
    run "$system" "$folder" "$name/menu.txt" || fail "a menu in $name failed on $system: $(cat "$folder/err.txt")"
    mv "$folder/out.txt" "$work/$name-menu.$system"
    run "$system" "$folder" --no-pause "$name/condump.txt" || fail "a dump in $name failed on $system"
    mv "$folder/out.txt" "$work/$name-dump.$system"
    rm "$folder/err.txt"
    [ -f "$folder/$name/out/tele.cfg" ] || fail "no script in $name/out on $system"
    [ -f "$folder/$name/condump_extract.txt" ] || fail "no extract in $name on $system"
  done
  for run in menu dump; do
    cmp -s "$work/$name-$run.linux" "$work/$name-$run.windows" ||
      fail "the console of a $run run in $name differs: $(diff "$work/$name-$run.linux" "$work/$name-$run.windows" | head -5)"
  done
done
same_files "$work/unicode-linux" "$work/unicode-windows"

# 6b. A path a menu names in the ANSI code page (an older editor's), which
# is not UTF-8, still names the file it named.
folder="$work/ansi"
mkdir -p "$folder"
sed -e "s|^\$ output = .*|\$ output = caf$(printf '\xe9').cfg|" "$work/example-windows/menu.txt" >"$folder/menu.txt"
run windows "$folder" menu.txt || fail "a menu naming its script in the ANSI code page failed"
[ -f "$folder/café.cfg" ] || fail "a script named in the ANSI code page was not written as café.cfg: $(ls "$folder")"

# 6c. The console shows such a path readably and reads one typed at the
# prompt (the program in a terminal, through Wine's console).
folder="$work/typed"
mkdir -p "$folder/Дмитрий"
cp "$work/example-windows/menu.txt" "$folder/Дмитрий/menu.txt"
shown() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$1" 2>/dev/null; }  # a transcript without its escape codes
# Typed once the prompt is there, as a player types; the run ends on its own.
type_path() {
  for _ in $(seq 90); do shown transcript | grep -aq 'Enter source file' && { touch prompted; break; }; sleep 1; done
  printf 'Дмитрий/menu.txt\r'
  # Its input stays open until the run has said its summary's last line.
  for _ in $(seq 90); do shown transcript | tr -d '\r' | grep -aqE '^ *[0-9]+ errors?$' && break; sleep 1; done
}
(cd "$folder" && type_path | LANG=C.UTF-8 timeout 180 script -fqec "'$wine' '$exe' --no-pause" transcript \
  >/dev/null 2>&1) || fail "a path typed at the prompt failed"
[ -f "$folder/Дмитрий/teleport.cfg" ] || fail "a path typed at the prompt was not read whole"
[ -f "$folder/prompted" ] || fail "the prompt did not show before a line was typed"
# (A name that ends in a letter of two bytes ends its line with them.)
(cd "$folder" && LANG=C.UTF-8 timeout 120 script -qec "'$wine' '$exe' --no-pause Дмитрий/пропал </dev/null" shown \
  >/dev/null 2>&1) || true
shown "$folder/shown" | tr -d '\r' | grep -aq '^Input : Дмитрий/пропал$' ||
  fail "the console does not show the path readably: $(shown "$folder/shown" | grep -a Input)"
shown "$folder/shown" | grep -aq '^Дмитрий/пропал: error: cannot open the file: No such file' ||
  fail "the console does not show the path in an error readably: $(shown "$folder/shown" | grep -a error)"

# 7. A menu dropped from a folder named in another script: beside itself,
# and the script opened in the program the desktop has for it (here one
# that copies the file it is given, which it finds only by its whole path).
folder="$work/drop-unicode"
mkdir -p "$folder/Дмитрий"
sed 's/^% no_popup = .*/% no_popup = 0/' "$work/example-windows/menu.txt" >"$folder/Дмитрий/menu.txt"
windows_path() { printf 'Z:%s' "$(echo "$1" | tr / '\\')"; }
"$wine" reg add 'HKCR\.cfg' /ve /d telvorin.test /f >/dev/null 2>&1
"$wine" reg add 'HKCR\telvorin.test\shell\open\command' /ve /f >/dev/null 2>&1 \
  /d "cmd /c copy \"%1\" \"$(windows_path "$folder/opened.cfg")\""
(cd "$folder" && "$wine" start /wait /unix "$exe" "$(windows_path "$folder/Дмитрий/menu.txt")" </dev/null >out.txt 2>&1) ||
  fail "a menu dropped from a Cyrillic folder failed"
[ -f "$folder/Дмитрий/teleport.cfg" ] || fail "a menu dropped from a Cyrillic folder has no script beside it"
for _ in $(seq 30); do [ -s "$folder/opened.cfg" ] && break; sleep 1; done
cmp -s "$folder/opened.cfg" "$folder/Дмитрий/teleport.cfg" || fail "the script in a Cyrillic folder was not opened"

# 8. The console's colours. Started from a command prompt, the program
# shares the prompt's console and leaves its colours alone; alone in a
# console, as from the desktop, it paints the window white on blue. (Wine
# shows the console in a terminal, the colours as escape codes.)
folder="$work/colours"
mkdir -p "$folder"
(cd "$folder" && env -u NO_COLOR LANG=C.UTF-8 timeout 120 script -qec "'$wine' cmd /c '$exe' --no-pause missing.txt </dev/null" \
  prompt >/dev/null 2>&1) || true
shown "$folder/prompt" | grep -aq 'Terminating program' || fail "the run from a command prompt did not end"
! grep -aq $'\x1b\[44m' "$folder/prompt" || fail "a run from a command prompt painted the prompt's console blue"
(cd "$folder" && env -u NO_COLOR LANG=C.UTF-8 timeout 120 script -qec "'$wine' '$exe' --no-pause missing.txt </dev/null" \
  alone >/dev/null 2>&1) || true
grep -aq $'\x1b\[44m' "$folder/alone" || fail "a run in a console of its own did not paint it"
# Painted, the console gets its colours back when the program ends, and
# when Ctrl+C ends it: the probe paints as a run does and reports the
# colours before, while painted and after.
for end in exit interrupt; do
  rm -f "$folder/$end.txt"
  (cd "$folder" && env -u NO_COLOR LANG=C.UTF-8 timeout 120 script -qec "'$wine' '$probe' $end $end.txt </dev/null" \
    /dev/null >/dev/null 2>&1) || true
  [ "$(tr -d '\r' <"$folder/$end.txt" 2>/dev/null)" = "07 17 07" ] ||
    fail "after $end the console's colours are not restored (before, painted, after): $(cat "$folder/$end.txt" 2>/dev/null)"
done

# 8b. Written to a pipe or a file, --try and --check show the game's colour
# codes without the terminal's escape codes (--try takes them out, --check
# writes them as the source has them): the same bytes as the Linux build's,
# CR LF and the script's path and size aside.
folder="$work/colour-codes"
mkdir -p "$folder"
printf '$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n$() maps = m\n{ m\n'\
'$ name = ^1Red ^7map\n$() points = ^2Green spot ; 1 2 3 0\n}\n' >"$folder/menu.txt"
# Runs both builds in $folder with the arguments, standard output to a pipe
# and to a file, and compares what they show.
colour_codes() {
  (cd "$folder" && "$linux" "$@" </dev/null 2>/dev/null | grep -v 'tele\.cfg:' | cat >linux.txt) || true
  (cd "$folder" && "$wine" "$exe" "$@" </dev/null 2>/dev/null | cat >piped.txt) || true
  (cd "$folder" && "$wine" "$exe" "$@" </dev/null >file.txt 2>/dev/null) || true
  grep -aq 'Red .*map' "$folder/linux.txt" || fail "$1 on Linux does not show the map's name: $(cat "$folder/linux.txt")"
  local written
  for written in piped file; do
    tr -d '\r' <"$folder/$written.txt" | grep -v 'tele\.cfg:' | cmp -s "$folder/linux.txt" - ||
      fail "$1 to a $written on Windows differs from Linux: $(cat -v "$folder/$written.txt")"
    ! grep -aq $'\x1b' "$folder/$written.txt" || fail "$1 wrote the terminal's escape codes to a $written on Windows"
  done
}
colour_codes --try menu.txt --keys "F5 F7 F9"
colour_codes --check menu.txt
rm -f "$folder/tele.cfg"

# 9. A run paused at its end for a key holds no folder: a second run into
# the same folder writes its files at once, while the first still waits.
folder="$work/two-runs"
mkdir -p "$folder"
sed 's/^% terminate = .*/% terminate = 0/' "$work/example-windows/menu.txt" >"$folder/first.txt"
cp "$work/example-windows/menu.txt" "$folder/second.txt"
mkfifo "$folder/keys"
(cd "$folder" && "$wine" "$exe" first.txt <keys >first.out 2>&1) &
first=$!
exec 3>"$folder/keys"  # the key the first run waits for, not pressed yet
for _ in $(seq 60); do grep -aq 'Press any key' "$folder/first.out" && break; sleep 1; done
(cd "$folder" && timeout 120 "$wine" "$exe" --no-pause second.txt </dev/null >second.out 2>&1) 3>&- ||
  fail "the second of two runs into one folder did not end while the first was paused"
grep -aq 'Waiting for another run' "$folder/second.out" &&
  fail "the second of two runs into one folder waited for the first, which was only paused at its end"
kill -0 "$first" 2>/dev/null || fail "the first run ended before its key was pressed"
exec 3>&-  # the end of input: the first run ends
wait "$first" || true

# 10. A window ends on what matters: a menu of two hundred points with two
# warnings, written as a chain, ends with its summary (every file, the
# command to type, the warnings by their lines) after the points' lines.
folder="$work/summary"
mkdir -p "$folder"
{ printf '$ output = big.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n%% max_lines = 150\n'
  printf '%% no_popup = 1\n$ stray\n$() maps = m\n{ m\n$() points = P0 ; 0 0 0\n'
  for i in $(seq 1 199); do printf 'P%d ; %d 0 0\n' "$i" "$i"; done
  printf 'Far ; 1 2\n}\n'; } >"$folder/big.txt"
# A window wide enough for the summary's lines (at most 200 characters), as
# a player makes one: each line whole.
wide="stty cols 240 rows 60 2>/dev/null;"
(cd "$folder" && LANG=C.UTF-8 timeout 180 script -qec "$wide '$wine' '$exe' --no-pause big.txt </dev/null" window \
  >/dev/null 2>&1) || true
window_end=$(shown "$folder/window" | tr -d '\r' | grep -av -e '^$' -e '^Script done' | tail -9)
grep -aq '^Summary:$' <<<"$window_end" || fail "a window does not end with its summary: $window_end"
grep -aq 'written: .*big\.cfg_1$' <<<"$window_end" || fail "the summary does not name every file of the chain: $window_end"
grep -aq "in the game's console, type: exec big.cfg" <<<"$window_end" || fail "the summary does not say what to type"
grep -aq '^  2 warnings:$' <<<"$window_end" || fail "the summary does not count the warnings: $window_end"
grep -aq '^    big.txt:7: this "\$" line has no "=": it sets nothing' <<<"$window_end" &&
  grep -aq '^    big.txt:210: the coordinates "1 2" of point "Far" are not three to five numbers' <<<"$window_end" ||
  fail "the summary does not repeat each warning in its own words: $window_end"

# 10b. A menu key the game does not know: the run writes nothing, and its
# window ends on the error itself, in the words that say what to change.
folder="$work/typo"
mkdir -p "$folder"
sed -e 's|^\$ key_next_point = .*|$ key_next_point = F77|' "$work/example-windows/menu.txt" >"$folder/typo.txt"
grep -q '^\$ key_next_point = F77$' "$folder/typo.txt" || fail "the example menu names no key_next_point to mistype"
(cd "$folder" && LANG=C.UTF-8 timeout 180 script -qec "$wide '$wine' '$exe' --batch typo.txt </dev/null" window \
  >/dev/null 2>&1) || true
window_last=$(shown "$folder/window" | tr -d '\r' | grep -av -e '^$' -e '^Script done' | tail -2)
grep -aq '^  1 error:$' <<<"$window_last" &&
  grep -aq '^    typo.txt:[0-9]*: "F77" is no key the game knows, so key_next_point binds nothing: did you mean "F7"?$' \
    <<<"$window_last" || fail "the window of a mistyped key does not end on the error's own line: $window_last"
[ -f "$folder/teleport.cfg" ] && fail "the menu with a mistyped key was written"

# 11. --try: the keys named with --keys print what the Linux build prints,
# and the keys pressed in Wine's console (F5, F7, F9 as a terminal sends
# them, which Wine gives the program as key events) walk the menu, each
# sent once the line of the one before it shows.
folder="$work/try"
mkdir -p "$folder"
cp "$work/example-windows/menu.txt" "$folder/menu.txt"
run windows "$folder" --try menu.txt --keys "F5 F7 F9 F8 F6 F12" || fail "--try with --keys failed on Windows"
mv "$folder/out.txt" "$folder/windows.txt"
run linux "$folder" --try menu.txt --keys "F5 F7 F9 F8 F6 F12" || fail "--try with --keys failed on Linux"
cmp -s "$folder/windows.txt" "$folder/out.txt" || fail "--try prints otherwise on Windows: $(diff "$folder/out.txt" "$folder/windows.txt")"
# Waits (a while at most) for a line of the transcript, then sends the next key.
press_after() {
  for _ in $(seq 90); do shown transcript | grep -aq "$1" && break; sleep 1; done
  printf '%b' "$2"
}
play() {
  press_after 'q quit' '\033[15~'
  press_after 'F5: ' '\033[18~'
  press_after 'F7: ' '\033[20~'
  press_after 'F9: ' 'q'
  for _ in $(seq 60); do shown transcript | grep -aq 'Summary:' && break; sleep 1; done
}
(cd "$folder" && play | LANG=C.UTF-8 NO_COLOR=1 timeout 180 script -fqec "'$wine' '$exe' --try menu.txt" transcript \
  >/dev/null 2>&1) || fail "--try in Wine's console did not end with q"
played=$(shown "$folder/transcript" | tr -d '\r')
grep -aq '^F9: teleport: amtele 100 200 30 90 0 (map base/arena1, point Spawn)$' <<<"$played" ||
  fail "the keys pressed in Wine's console did not walk the menu: $played"

# 12. --follow: a Windows program holds the game's log open for writing, in
# a folder named in Cyrillic, as the game does; each point it writes goes
# into the menu, and the follow says so once the line is whole.
if [ -n "$writer" ] && [ -f "$writer" ]; then
  folder="$work/follow/Дмитрий"
  mkdir -p "$folder"
  cp "$work/example-windows/menu.txt" "$folder/menu.txt"
  mkfifo "$folder/lines"
  (cd "$folder" && exec "$wine" "$writer" qconsole.log <lines >/dev/null 2>&1) &
  writing=$!
  exec 4>"$folder/lines"
  for _ in $(seq 120); do [ -f "$folder/qconsole.log" ] && break; sleep 0.5; done
  (cd "$folder" && exec "$wine" "$exe" --follow qconsole.log --into menu.txt --map base/arena1 </dev/null \
    >follow.txt 2>follow-err.txt) &
  following=$!
  for _ in $(seq 120); do grep -aq '^Following ' "$folder/follow.txt" 2>/dev/null && break; sleep 0.5; done
  printf 'TELEPORT MARKER : (11 22 33)\n$$$ Wine ' >&4
  printf 'door\n' >&4
  for _ in $(seq 120); do grep -aq 'Wine door (11 22 33) added to base/arena1' "$folder/follow.txt" && break; sleep 0.5; done
  grep -aq 'Wine door (11 22 33) added to base/arena1: 3 points; in the game: exec teleport.cfg' "$folder/follow.txt" ||
    fail "--follow on Windows did not put the point of a log held open for writing: $(tr -d '\r' <"$folder/follow.txt") $(cat "$folder/follow-err.txt")"
  grep -aq '^  Wine door ; 11 22 33 0' "$folder/menu.txt" || fail "--follow on Windows did not write the point into the menu"
  grep -aq 'amtele 11 22 33 0' "$folder/teleport.cfg" || fail "--follow on Windows did not write the script anew"
  kill "$following" 2>/dev/null || true
  wait "$following" 2>/dev/null || true
  # In a window of its own (a shortcut's, a drop's), Ctrl+C ends the follow
  # on its summary, and the window waits for a key, as a run's does.
  wait_shown() { for _ in $(seq 90); do shown "$folder/window" | grep -aq "$1" && return 0; sleep 0.5; done; return 1; }
  keys() {
    wait_shown '^Following ' && printf 'TELEPORT MARKER : (4 5 6)\n$$$ Window\n' >&4
    wait_shown 'Window (4 5 6) added' && printf '\003'
    wait_shown 'Press any key' && printf 'x'
  }
  (cd "$folder" && keys | LANG=C.UTF-8 timeout 180 script -fqec "$wide '$wine' '$exe' --follow qconsole.log --into menu.txt --map base/arena1" \
    window >/dev/null 2>&1) || true
  window_end=$(shown "$folder/window" | tr -d '\r')
  grep -aq 'Stopped following qconsole.log: 1 point put into map base/arena1' <<<"$window_end" &&
    grep -aq '^Summary:$' <<<"$window_end" && grep -aq 'Press any key' <<<"$window_end" ||
    fail "a follow in a window of its own does not end on its summary and wait for a key: $window_end"
  exec 4>&-
  wait "$writing" 2>/dev/null || true
fi

if [ "$failures" -gt 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "The Windows build under Wine: every case passed"
