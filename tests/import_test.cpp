// --import as a player meets it: a script Telvorin wrote read back into a
// source, which writes a script that walks exactly as the first, key by
// key, in the model of the game's console; menus of every shape, chained
// and not, with hostile texts and random ones; scripts edited by hand; what
// is refused, with nothing written; --check.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "console/console_text.h"
#include "console/game_console.h"
#include "console/key_names.h"
#include "tests/console_walk.h"
#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

// The files of `folder` whose names begin with `script`: a script and its
// follow-on files.
std::set<std::string> scriptFiles(const std::string& folder, const std::string& script) {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (name.rfind(script, 0) == 0) names.insert(name);
    }
    return names;
}

// What pressing `keys` one after the other shows, in the model of the
// game's console, once the script `script` of `folder` (and each file beside
// it) is run as the player runs it: one line per echo and per teleport.
std::vector<std::string> walkOf(const std::string& folder, const std::string& script, const std::vector<std::string>& keys) {
    GameConsole console(1u << 20);
    for (const auto& file : std::filesystem::directory_iterator(folder))
        if (file.is_regular_file()) console.addFile(file.path().filename().string(), readFile(file.path().string()));
    console.run(execCommand(script));
    return pressesShown(console, keys);
}

// Presses that walk every map and point both ways, then `more` at random.
std::vector<std::string> walkingKeys(std::mt19937& random, std::size_t more) {
    std::vector<std::string> keys = {"F9", "F7", "F6"};
    for (int i = 0; i < 40; ++i)
        for (const char* key : {"F5", "F7", "F9", "F7", "F9", "F8", "F9"}) keys.push_back(key);
    const char* const all[] = {"F5", "F6", "F7", "F8", "F9"};
    for (std::size_t i = 0; i < more; ++i) keys.push_back(all[std::uniform_int_distribution<int>(0, 4)(random)]);
    return keys;
}

// A source run, its script imported, the imported source run elsewhere and
// its script imported again: each step's outcome.
struct RoundTrip {
    std::string imported;      // the source --import wrote
    std::string importedAgain; // the source an import of the second script writes
    std::size_t files = 0, filesAgain = 0;  // the script files of each
    std::vector<std::string> walk, walkAgain;
};

RoundTrip roundTrip(const std::string& source, std::mt19937& random) {
    RoundTrip trip;
    TempFolder first, second;
    writeFile(first / "menu.txt", source);
    const Outcome run = runIn(first.path(), {"--batch", "menu.txt"});
    EXPECT_EQ(run.status == 1, false) << run.out << run.err;
    const Outcome imported = runIn(first.path(), {"--import", "tele.cfg"});
    EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
    trip.imported = readFile(first / "tele.txt");
    writeFile(second / "again.txt", trip.imported);
    const Outcome again = runIn(second.path(), {"--batch", "again.txt"});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    const Outcome reimported = runIn(second.path(), {"--import", "tele.cfg"});
    EXPECT_EQ(reimported.status, 0) << reimported.out << reimported.err;
    trip.importedAgain = readFile(second / "tele.txt");
    trip.files = scriptFiles(first.path(), "tele.cfg").size();
    trip.filesAgain = scriptFiles(second.path(), "tele.cfg").size();
    const std::vector<std::string> keys = walkingKeys(random, 300);
    trip.walk = walkOf(first.path(), "tele.cfg", keys);
    trip.walkAgain = walkOf(second.path(), "tele.cfg", keys);
    return trip;
}

// Expects the round trip of `source` to walk alike, chain alike and come
// back to itself; returns the imported source.
std::string expectRoundTrip(const std::string& source, std::mt19937& random) {
    const RoundTrip trip = roundTrip(source, random);
    EXPECT_EQ(trip.walk, trip.walkAgain) << trip.imported;
    EXPECT_EQ(trip.files, trip.filesAgain) << trip.imported;
    EXPECT_EQ(trip.imported, trip.importedAgain);
    return trip.imported;
}

const std::string keys = "$ output = tele.cfg\n" + allKeys;

}  // namespace

// Round trip of the shipped example: the source makes the script, and the script is read back into
// a source, checked byte for byte.
TEST(Import, TheExampleReadsBackAsTheSourceThatMadeIt) {
    TempFolder folder;
    writeFile(folder / "menu.txt", readFile(TELVORIN_SOURCE_DIR "/examples/menu.txt"));
    // ASSERT stops the test here, since without the script there is nothing to import.
    ASSERT_EQ(runIn(folder.path(), {"--batch", "menu.txt"}).status, 0);
    const Outcome imported = runIn(folder.path(), {"--import", "teleport.cfg"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "Imported teleport.cfg (2 maps, 4 points) into teleport.txt: edit it, then write the script anew with "
              "telvorin teleport.txt\n");
    // canonical resolves links and relative parts in the temporary folder's path, so it matches
    // the absolute path the summary prints.
    EXPECT_EQ(imported.summary, "Summary:\n  written: " + std::filesystem::canonical(folder.path()).string() +
                                    "/teleport.txt\n  0 warnings\n  0 errors\n");
    // The expected text shows the import's fixed layout: two comment lines, the output, the five
    // keys, the two prefixes, the three numeric settings, the maps list, then one section per map
    // with its lines indented by two spaces.
    EXPECT_EQ(readFile(folder / "teleport.txt"),
              "// The teleport menu of teleport.cfg, read back by telvorin --import.\n"
              "// Edit it, then write the script anew: telvorin teleport.txt\n"
              "$ output = teleport.cfg\n\n"
              "$ key_next_map = F5\n$ key_previous_map = F6\n$ key_next_point = F7\n$ key_previous_point = F8\n"
              "$ key_go = F9\n\n"
              "$ global_echo_map_prefix = ^3\n$ global_echo_point_prefix = ^7\n% repeat_prefixes = 1\n"
              "% random_suffix_length = 4\n% max_lines = 0\n\n"
              "$() maps = base/arena1\nbase/duel2\n\n"
              "{ base/arena1\n  $ name = First arena\n  $ echo_point_prefix = ^2\n"
              "  $() points = Spawn ; 100 200 30 90 0\n  Upper bridge ; -50 10 30 180 0\n}\n\n"
              "{ base/duel2\n  $ name = Duel\n  $() points = Gate ; 1 2 3 0 0\n  Tower ; 300 -20 120 270 0\n}\n");
}

TEST(Import, EachShapeOfMenuComesBackAndWalksAlike) {
    // A fixed seed, so every run of the test presses the same random keys.
    std::mt19937 random(62);
    std::string many;
    // Forty points, P0 to P39, per map: far more than the nine lines the chained case allows, so
    // its script is cut into follow-on files.
    for (int i = 0; i < 40; ++i) many += "P" + std::to_string(i) + " ; " + std::to_string(i) + " 2 3 0 0\n";
    struct Case {
        const char* what;
        std::string source;
        // An empty holds string is found at position 0 of any text, so a case with "" checks only
        // the round trip.
        std::string holds;  // a line the imported source holds
    };
    // The cases mix hostile labels with edge menus. The labels carry quotes, comment signs, colour
    // codes, a line-break sign and bytes from 128 up. The menus include one without previous keys,
    // an empty map, a map listed twice, maps differing only in letter case, and points with four
    // or five numbers.
    std::vector<Case> cases = {
        {"the example", keys + "% repeat_prefixes = 1\n" + exampleMaps, ""},
        {"a chained menu", keys + "% max_lines = 9\n$() maps = a\nb\n{ a\n$() points = " + many + "}\n{ b\n$() points = " + many + "}\n",
         "% max_lines = 9\n"},
        {"a chain whose limit a map line passes", keys + "% max_lines = 7\n$() maps = a\nb\nc\n{ a\n$() points = X ; 1 2 3\n}\n{ b\n}\n{ c\n$() points = Y ; 4 5 6\nZ ; 7 8 9\n}\n",
         ""},
        {"no previous keys", minimalSettings + "$() maps = m\n{ m\n$() points = A ; 1 2 3\nB ; 4 5 6\n}\n",
         "$ key_go = F9\n\n% repeat_prefixes = 0\n"},
        {"prefixes not repeated", keys + "$ global_echo_map_prefix = ^1\n$ global_echo_point_prefix = ^2\n$() maps = m\nn\n{ m\n$ name = Big hall\n$() points = Upper deck ; 1 2 3\n}\n{ n\n$ echo_point_prefix = ^5\n$() points = A b ; 1 2 3\n}\n",
         "% repeat_prefixes = 0\n% random_suffix_length = 0\n% max_lines = 0\n\n$() maps = m\nn\n\n{ m\n  $ name = Big hall\n"
         "  $() points = Upper deck ; 1 2 3\n}\n\n{ n\n  $ echo_point_prefix = ^5\n"},
        {"prefixes repeated", keys + "% repeat_prefixes = 1\n$ global_echo_map_prefix = ^1^2\n$ global_echo_point_prefix = ^3\n$() maps = m\n{ m\n$ name = a b c\n$ echo_point_prefix = ^4\n$() points = x y ; 1 2 3\nz ; 4 5 6\n}\n",
         "  $ name = a b c\n"},
        {"labels that begin as colour codes", keys + "$ global_echo_point_prefix = ^7\n$() maps = m\n{ m\n$() points = ^1Red ; 1 2 3\n}\n", ""},
        {"a map without points and a map listed twice", keys + "$() maps = m\ne\nm\n{ m\n$() points = A ; 1 2 3\n}\n{ e\n}\n", ""},
        {"maps that differ in letter case", keys + "% random_suffix_length = 0\n$() maps = q3dm1\nQ3DM1\nq3dm1_2\n{ q3dm1\n$() points = A ; 1 2 3\n}\n{ Q3DM1\n$() points = B ; 1 2 3\n}\n{ q3dm1_2\n$() points = C ; 1 2 3\n}\n",
         "$() maps = q3dm1\nQ3DM1\nq3dm1_2\n"},
        {"labels the format must quote", keys + "$() maps = m\n{ m\n$() points = \"$x ; 1 2 3\"\n\"{y ; 4 5 6\"\n\"#z ; 7 8 9\"\n\"/w ; 1 1 1\"\n}\n",
         "  \"{y ; 4 5 6\"\n  \"#z ; 7 8 9\"\n"},
        {"quotes, comment signs, a semicolon", keys + "$() maps = m\n{ m\n$ name = say \"hi\"; quit\n$() points = a \"b\" // c /* d ; 1 2 3\n}\n", ""},
        {"a line-break sign", keys + "# CR = ||\n$() maps = m\n{ m\n$() points = two||lines ; 1 2 3\n}\n", ""},
        {"bytes from 128 up", keys + "$() maps = m\n{ m\n$ name = Caf\xC3\xA9\n$() points = \xA7\xE9\xFF ; 1 2 3\n}\n",
         "  $ name = Caf\xC3\xA9\n"},
        {"a view angle and four numbers", keys + "$() maps = m\n{ m\n$() points = A ; 1 2 3 90\nB ; 1.5 -2e3 3\n}\n", "B ; 1.5 -2e3 3\n"},
    };
    // Nine more cases, suffix lengths 0 through 8, each expected back as set in the imported
    // source.
    for (int length = 0; length <= 8; ++length)
        cases.push_back({"a suffix length", keys + "% random_suffix_length = " + std::to_string(length) + "\n" + exampleMaps,
                         "% random_suffix_length = " + std::to_string(length) + "\n"});
    // All cases share one engine, so a case's random presses depend on the cases before it;
    // reordering the list changes what each walk presses.
    for (const Case& test : cases) {
        // SCOPED_TRACE names the case in any failure raised during this pass, including those
        // inside expectRoundTrip.
        SCOPED_TRACE(test.what);
        const std::string imported = expectRoundTrip(test.source, random);
        EXPECT_NE(imported.find(test.holds), std::string::npos) << imported;
    }
}

TEST(Import, RandomMenusComeBackAndWalkAlike) {
    // A seed of its own, so the menus drawn here are the same on every run.
    std::mt19937 random(6201);
    // (Not ";", which ends a label.)
    const char* const pieces[] = {"a", "B", " ", "  ", "\"", "//", "/*", "^3", "^", "\xE9", "\x01", "{", "$", "#", "||", "x y"};
    // Every text starts with "L" and adds zero to four pieces, so it is never empty and never
    // begins with a piece; for example, drawing "^3" then "{" gives "L^3{".
    const auto text = [&random, &pieces]() {
        std::string made = "L";
        for (int n = std::uniform_int_distribution<int>(0, 4)(random); n > 0; --n)
            made += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        return made;
    };
    // A prefix of zero to two colour codes, each "^" and a digit from 0 to 7; an empty prefix
    // comes about a third of the time.
    const auto prefix = [&random]() {
        std::string made;
        for (int n = std::uniform_int_distribution<int>(0, 2)(random); n > 0; --n) made += "^" + std::to_string(random() % 8);
        return made;
    };
    for (int menu = 0; menu < 25; ++menu) {
        SCOPED_TRACE(menu);
        // Half the menus bind all keys and half the minimal set. The suffix length is drawn from 0
        // to 8, prefixes are repeated or not, and max_lines is 0 half the time, else 7 to 16, so
        // some scripts chain.
        std::string source = (random() % 2 ? keys : minimalSettings) + "% random_suffix_length = " + std::to_string(random() % 9) +
                             "\n% repeat_prefixes = " + std::to_string(random() % 2) + "\n% max_lines = " +
                             std::to_string(random() % 2 ? 0 : 7 + random() % 10) + "\n$ global_echo_map_prefix = " + prefix() +
                             "\n$ global_echo_point_prefix = " + prefix() + "\n$() maps = ";
        // One to four maps, named map0, map1 and so on, listed before their sections.
        const int maps = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < maps; ++m) source += "map" + std::to_string(m) + "\n";
        for (int m = 0; m < maps; ++m) {
            source += "{ map" + std::to_string(m) + "\n$ name = " + text() + "\n$ echo_point_prefix = " + prefix() + "\n";
            // Zero to five points; only the first carries the "$() points = " head, so a map drawn
            // with none has no list at all.
            const int points = static_cast<int>(random() % 6);
            for (int p = 0; p < points; ++p)
                source += (p == 0 ? "$() points = " : "") + text() + " ; " + std::to_string(p) + " " +
                          std::to_string(random() % 100) + " 3" + (random() % 2 ? " 90 0" : "") + "\n";
            source += "}\n";
        }
        // The returned source is not needed, as expectRoundTrip's own checks are the test.
        expectRoundTrip(source, random);
    }
}

TEST(Import, AScriptEditedByHandComesBackAsEdited) {
    TempFolder folder;
    // Three points, so taking out the middle one leaves the first and last to be linked by hand.
    writeFile(folder / "menu.txt", keys + "$() maps = m\n{ m\n$() points = A ; 1 2 3\nB ; 4 5 6\nC ; 7 8 9\n}\n");
    ASSERT_EQ(runIn(folder.path(), {"--batch", "menu.txt"}).status, 0);
    std::string script = readFile(folder / "tele.cfg");
    // A label changed, and B taken out: A's next point is C, C's previous A.
    const auto replace = [&script](const std::string& from, const std::string& to) {
        const std::size_t at = script.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        script.replace(at, from.size(), to);
    };
    // Only the echo text changes, and the label read back comes from it, so the source must show
    // Arch.
    replace("echo A;", "echo Arch;");
    // The quote before echo finds the start of B's bound text, not some other mention of "echo
    // B;".
    const std::size_t b = script.find("\"echo B;");
    // The line holding B's entry starts after the newline before it; with no newline, rfind gives
    // npos, and npos + 1 wraps to 0, the file's start.
    const std::size_t lineStart = script.rfind('\n', b) + 1;
    // The point's variable name is what follows the line's first five characters, up to the next
    // space.
    const std::string pointVariable = script.substr(lineStart + 5, script.find(' ', lineStart + 5) - lineStart - 5);
    // Dropping the last character leaves the stem the points share; the replacements below take A,
    // B and C as stem0, stem1 and stem2, so a name "v1" would give stem "v".
    const std::string stem = pointVariable.substr(0, pointVariable.size() - 1);
    // B's whole line goes, its newline included, so no empty line is left behind.
    script.erase(lineStart, script.find('\n', b) + 1 - lineStart);
    // The next point of A, and the previous of C.
    const std::size_t a = script.find("\"echo Arch;");
    // The first stem1 after A's entry is its next-point target; pointing it at stem2 makes C
    // follow A.
    script.replace(script.find(stem + "1", a), stem.size() + 1, stem + "2");
    const std::size_t c = script.find("\"echo C;");
    // The first stem1 after C's entry is its previous-point target; stem0 puts A before C, so both
    // walks skip B and the menu stays one that a source can state.
    script.replace(script.find(stem + "1", c), stem.size() + 1, stem + "0");
    writeFile(folder / "tele.cfg", script);
    const Outcome imported = runIn(folder.path(), {"--import", "tele.cfg"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const std::string source = readFile(folder / "tele.txt");
    // B is gone from the list and A's label is Arch, with each point's place unchanged.
    EXPECT_NE(source.find("$() points = Arch ; 1 2 3\n  C ; 7 8 9\n}\n"), std::string::npos) << source;
}

TEST(Import, AScriptWhoseKeysDisagreeIsRefusedWithTheFirstDifference) {
    // B taken out of the next-point walk only: the previous-point key
    // still goes there, which no source can say.
    TempFolder folder;
    writeFile(folder / "menu.txt", keys + "$() maps = m\n{ m\n$() points = A ; 1 2 3\nB ; 4 5 6\nC ; 7 8 9\n}\n");
    ASSERT_EQ(runIn(folder.path(), {"--batch", "menu.txt"}).status, 0);
    std::string script = readFile(folder / "tele.cfg");
    // The first "_1;" after A's entry is taken as its next-point target; only it changes, so F7
    // from A skips B while F8 from C still reaches B.
    const std::size_t a = script.find("\"echo A;");
    const std::size_t next = script.find("_1;", a);
    script.replace(next, 3, "_2;");
    writeFile(folder / "tele.cfg", script);
    const Outcome imported = runIn(folder.path(), {"--import", "tele.cfg"});
    // Status 1 and, below, no tele.txt: a script no source can state is refused outright.
    EXPECT_EQ(imported.status, 1);
    // The error names the first press where the two menus part: the previous-point key on C, which
    // shows B in the script.
    EXPECT_NE(imported.err.find("tele.cfg: error: the source file made of the script would not make the same menu: F8 "
                                "(the previous-point key) on point \"C\" of map \"m\" shows \"B\""),
              std::string::npos)
        << imported.err;
    EXPECT_FALSE(pathExists(folder / "tele.txt"));
}

TEST(Import, CheckShowsTheSourceItWouldWriteAndWritesNothing) {
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSource);
    ASSERT_EQ(runIn(folder.path(), {"--batch", "menu.txt"}).status, 0);
    // --check before --import shows the source the import would write instead of writing it.
    const Outcome checked = runIn(folder.path(), {"--check", "--import", "tele.cfg"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    // The would-be source is printed with each line indented by two spaces, an empty line becoming
    // two spaces; the one point comes back with four numbers, its place and a 0.
    EXPECT_EQ(checked.out, "The source file --import would write, " + std::filesystem::canonical(folder.path()).string() +
                               "/tele.txt (1 map, 1 point):\n"
                               "  // The teleport menu of tele.cfg, read back by telvorin --import.\n"
                               "  // Edit it, then write the script anew: telvorin tele.txt\n"
                               "  $ output = tele.cfg\n  \n  $ key_next_map = F5\n  $ key_next_point = F7\n"
                               "  $ key_go = F9\n  \n  % repeat_prefixes = 0\n  % random_suffix_length = 0\n"
                               "  % max_lines = 0\n  \n  $() maps = m\n  \n  { m\n    $() points = A ; 1 2 3 0\n  }\n"
                               "0 warnings, 0 errors\n");
    EXPECT_FALSE(pathExists(folder / "tele.txt"));
}

TEST(Import, SeveralScriptsEachInTurnAndWhatAFailureLeaves) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "a");
    std::filesystem::create_directory(folder / "b");
    writeFile(folder / "a/menu.txt", minimalSource);
    writeFile(folder / "b/menu.txt", exampleMenu);
    ASSERT_EQ(runIn(folder / "a", {"--batch", "menu.txt"}).status, 0);
    ASSERT_EQ(runIn(folder / "b", {"--batch", "menu.txt"}).status, 0);
    // A tele.txt already in b makes b's import fail, and that file must keep its "mine" text.
    writeFile(folder / "b/tele.txt", "mine\n");
    // Both scripts go in one run, named relative to the parent folder, each imported beside
    // itself.
    const Outcome imported = runIn(folder.path(), {"--import", "a/tele.cfg", "b/tele.cfg"});
    // One failed script makes the whole run end with 1, yet a's import below still took place.
    EXPECT_EQ(imported.status, 1);
    EXPECT_TRUE(pathExists(folder / "a/tele.txt"));
    EXPECT_EQ(readFile(folder / "b/tele.txt"), "mine\n");
    // The summary lists each script in the order given, with its own outcome.
    EXPECT_NE(imported.summary.find("  a/tele.cfg: imported\n  b/tele.cfg: not imported, 1 error\n"), std::string::npos)
        << imported.summary;
}
