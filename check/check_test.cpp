// The check of a menu against the game: the menu it expects comes from the
// source file, so a fault of the renderer is named; and the count of
// console variables it shows is what the game's console holds.
#include <gtest/gtest.h>

#include <functional>

#include "check/expected_menu.h"
#include "check/menu_in_game.h"
#include "console/console_text.h"
#include "console/game_console.h"
#include "document/document.h"
#include "generator/maps_and_points.h"
#include "menu/menu.h"
#include "generator/script.h"
#include "generator/script_names.h"
#include "tests/finding_words.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/toolkit.h"
#include "toolkit/random.h"

namespace {

// The common head of every source here: an output file name, then the fixture's key settings.
const std::string settings = "$ output = tele.cfg\n" + allKeys;

// Three maps holding three, two and one points. The fault cases below reach into maps[0..2] and
// points[0..1], and these sizes make every such index exist.
const std::string threeMaps = settings +
                              "$ global_echo_point_prefix = ^7\n"
                              "$() maps = m1\nm2\nm3\n"
                              "{ m1\n$ name = One\n$() points = A ; 1 2 3 0\nB ; 4 5 6 0\nC ; 7 8 9 0\n}\n"
                              "{ m2\n$ name = Two\n$() points = D ; 10 20 30 0\nE ; 40 50 60 0\n}\n"
                              "{ m3\n$ name = Three\n$() points = F ; -1 -2 -3 0\n}\n";

// A source text read into its menu, which lives as long as this.
struct ReadMenu {
    // Declared first so it is built first: loaded's initializer writes into it, and members are
    // built in declaration order.
    TempFolder folder;
    LoadedDocument loaded;
    Menu menu;
    // The comma operator writes the source into the folder before loadDocument reads it back, all
    // inside loaded's initializer. menu is then read from the document that was already loaded.
    explicit ReadMenu(const std::string& source)
        : loaded((writeFile(folder / "menu.txt", source), loadDocument(folder / "menu.txt"))),
          menu(readMenu(loaded.document)) {}
};

}  // namespace

TEST(Check, NamesEveryFaultOfTheRenderer) {
    // Each fault is planted by rendering a menu other than the source
    // file's: the check compares the game with the source file's.
    struct Fault {
        const char* what;
        std::function<void(Menu&)> plant;
        std::size_t least;  // differences the check names at the least
    };
    const std::string_view elsewhere = "99 99 99 0";
    // Each `least` is the fewest differences a fault must cause. Swapping A's and B's coordinates
    // misplaces two teleports. Giving every point A's coordinates misplaces the five points other
    // than A.
    const Fault faults[] = {
        {"none", [](Menu&) {}, 0},
        {"two points' coordinates swapped",
         [](Menu& menu) { std::swap(menu.maps[0].points[0].coordinates, menu.maps[0].points[1].coordinates); }, 2},
        {"a point dropped", [](Menu& menu) { menu.maps[0].points.pop_back(); }, 1},
        {"a label changed", [](Menu& menu) { menu.maps[1].points[1].label = "X"; }, 1},
        {"every point given point 0's coordinates",
         [](Menu& menu) {
             for (MenuMap& map : menu.maps)
                 for (MenuPoint& point : map.points) point.coordinates = menu.maps[0].points[0].coordinates;
         },
         5},
        {"a map's points given to another map", [](Menu& menu) { menu.maps[2].points = menu.maps[1].points; }, 1},
        {"a map's name shown for another", [](Menu& menu) { menu.maps[2].displayEntry = menu.maps[0].displayEntry; }, 1},
        {"a teleport elsewhere", [&elsewhere](Menu& menu) { menu.maps[2].points[0].coordinates = elsewhere; }, 1},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const ReadMenu source(threeMaps);
        // Only the copy gets the fault and is rendered, while the expected menu comes from the
        // untouched source.menu, so the fault can only appear as a mismatch.
        Menu faulty = source.menu;
        fault.plant(faulty);
        // Each case draws its own script names, so the cases share no state.
        RandomSource random;
        const Script script = renderScript(faulty, drawScriptNames(faulty, random));
        const MenuInGame game = playMenu(expectedMenu(source.menu), script.files, source.menu.settings);
        // With no fault, the differences are compared as words against an empty list, so a failure
        // prints them instead of only a count.
        if (fault.least == 0)
            EXPECT_EQ(wordsOf(game.differences), std::vector<std::string>());
        else
            EXPECT_GE(game.differences.size(), fault.least);
    }
}

TEST(Check, NamesEveryFaultOfTheRenderersOwnHelpers) {
    // The check works its texts out apart from the renderer's helpers: a
    // fault planted in one of them is named, on a menu that uses it.
    struct Plant {
        const char* what;
        // The renderer's helpers bundled together; the "none" case passes the stock scriptTexts,
        // so it renders as usual.
        ScriptTexts texts;
        std::size_t least;
    };
    const Plant plants[] = {
        {"none", scriptTexts, 0},
        {"echoText adds a byte",
         {[](const std::string& prefix, const std::string& text, bool repeat) {
              // The real echoText still does the work, with one byte appended to every echo it
              // makes.
              return echoText(prefix, text, repeat) + "x";
          },
          pointEchoPrefix, scriptCoordinates},
         3},
        {"echoText leaves out the repeated prefix",
         {[](const std::string& prefix, const std::string& text, bool) { return echoText(prefix, text, false); },
          pointEchoPrefix, scriptCoordinates},
         1},
        {"echoText makes the parts safe apart",
         {[](const std::string& prefix, const std::string& text, bool repeat) {
              // Each part is made safe on its own and then joined. This can differ from making the
              // whole echo safe, which the "*A a" label after the "-/" prefix brings out.
              return consoleSafe(prefix) + consoleSafe(repeatAfterSpaces(text, prefix, repeat));
          },
          pointEchoPrefix, scriptCoordinates},
         1},
        {"pointEchoPrefix forgets the map's own prefix",
         {echoText, [](const Menu& menu, const MenuMap&) { return menu.settings.global_echo_point_prefix; },
          scriptCoordinates},
         1},
        {"pointEchoPrefix puts the map's prefix first",
         {echoText,
          [](const Menu& menu, const MenuMap& map) {
              // Reversed order: the map's prefix comes before the global one, while expectedMenu
              // puts the global one first.
              return (map.prefixEntry == nullptr ? std::string() : std::string(map.prefixEntry->text)) +
                     menu.settings.global_echo_point_prefix;
          },
          scriptCoordinates},
         1},
        {"scriptCoordinates leaves a double quote in",
         {echoText, pointEchoPrefix, [](const MenuPoint& point, std::string&) { return point.coordinates; }}, 1},
        {"scriptCoordinates drops the last number",
         {echoText, pointEchoPrefix,
          [](const MenuPoint& point, std::string& safe) {
              // The result is copied into `safe` so the returned view points at storage the caller
              // keeps.
              safe = std::string(scriptCoordinates(point, safe));
              // Erasing from the last space drops the final number, so "1 2 3 0" becomes "1 2 3".
              safe.erase(safe.find_last_of(' '));
              return std::string_view(safe);
          }},
         4},
    };
    // Repeated prefixes, a map's own prefix after a global one, a label
    // that would form a comment with the "/" its prefix ends in unless the
    // two are made safe whole, and a double quote among coordinates.
    const std::string menu = settings +
                             "% repeat_prefixes = 1\n$ global_echo_point_prefix = ^7/\n$ global_echo_map_prefix = >\n"
                             "$() maps = m1\nm2\n"
                             "{ m1\n$ name = Map one\n$ echo_point_prefix = -/\n$() points = \"*A a ; 1 2 3 0\"\nB ; 4 5 6 0\n}\n"
                             "{ m2\n$ name = Two\n$() points = C ; 1 \"2 3 0\nD ; 7 8 9 0\n}\n";
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        const ReadMenu source(menu);
        RandomSource random;
        // Passing &plant.texts makes the renderer use the planted helpers, while expectedMenu is
        // built without them.
        const Script script = renderScript(source.menu, drawScriptNames(source.menu, random), &plant.texts);
        const MenuInGame game = playMenu(expectedMenu(source.menu), script.files, source.menu.settings);
        if (plant.least == 0)
            EXPECT_EQ(wordsOf(game.differences), std::vector<std::string>());
        else
            EXPECT_GE(game.differences.size(), plant.least);
    }
}

TEST(Check, CountsTheVariablesTheGameHoldsOnceEveryKeyIsPressed) {
    // The map part alone, with no settings, so each case below picks which keys come before it.
    const std::string oneMap = "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\n}\n";
    const std::string noPreviousKeys = minimalSettings;
    // The cases vary which previous keys exist, and include empty, missing, repeated and
    // differently cased maps. These are the shapes whose variables a script may hold differently.
    const std::pair<const char*, std::string> menus[] = {
        {"one map, one point, no previous keys", noPreviousKeys + oneMap},
        {"the previous keys", settings + oneMap},
        {"only the previous map key", noPreviousKeys + "$ key_previous_map = F6\n" + oneMap},
        {"only the previous point key", noPreviousKeys + "$ key_previous_point = F8\n" + oneMap},
        {"a map without points between two", settings + "$() maps = m1\nm2\nm3\n{ m1\n$() points = A ; 1 2 3 0\n}\n"
                                                        "{ m3\n$() points = B ; 1 2 3 0\nC ; 4 5 6 0\n}\n"},
        {"three maps", threeMaps},
        {"no map", settings},
        {"a map without points", settings + "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3 0\n}\n"},
        {"only maps without points", settings + "$() maps = m1\n"},
        {"a map listed twice", settings + "$() maps = m1\nm1\n{ m1\n$() points = A ; 1 2 3 0\nB ; 1 2 3 0\n}\n"},
        {"a map listed twice with suffixes",
         settings + "% random_suffix_length = 3\n$() maps = m1\nm1\n{ m1\n$() points = A ; 1 2 3 0\nB ; 1 2 3 0\n}\n"},
        {"two maps in other letter cases",
         settings + "$() maps = m1\nM1\n{ m1\n$() points = A ; 1 2 3 0\n}\n{ M1\n$() points = B ; 1 2 3 0\n}\n"},
        {"a chain of files", "% max_lines = 1\n" + threeMaps},
    };
    // Each case gets a fresh menu, fresh names and its own console.
    for (const auto& [what, source] : menus) {
        SCOPED_TRACE(what);
        const ReadMenu read(source);
        RandomSource random;
        const ScriptNames names = drawScriptNames(read.menu, random);
        const Script script = renderScript(read.menu, names);
        // A console of the caller's, passed to playMenu, keeps the variables the walk left, so
        // they can be counted afterwards.
        GameConsole console;
        // The walk must first play the menu without differences, so the count is taken from a
        // complete run.
        EXPECT_EQ(playMenu(expectedMenu(read.menu), script.files, read.menu.settings, &console).differences.size(), 0u);
        // consoleVariableCount predicts the count from the menu and the drawn names alone, and the
        // console's real contents must match it.
        EXPECT_EQ(consoleVariableCount(read.menu, names), console.variables.size());
    }
}

TEST(Check, AMapWithAnEmptyNameReadsTheTopLevel) {
    // A map's section is its name and "."; an empty name is no section at
    // all, so the map's display name and points are the top level's own.
    const ReadMenu read(settings + "$ name = Top\n$() points = T ; 1 1 1\n$() maps = \nm\n{ m\n$() points = M ; 4 5 6\n}\n");
    const std::vector<OutlineMap> maps = expectedMenu(read.menu);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].name, "");
    EXPECT_EQ(maps[0].echo, "Top");
    ASSERT_EQ(maps[0].points.size(), 1u);
    EXPECT_EQ(maps[0].points[0].label, "T");
    // The coordinates have three numbers here and are kept as written.
    EXPECT_EQ(maps[0].points[0].coordinates, "1 1 1");
    ASSERT_EQ(maps[1].points.size(), 1u);
    EXPECT_EQ(maps[1].points[0].label, "M");
    RandomSource random;
    const Script script = renderScript(read.menu, drawScriptNames(read.menu, random));
    // The rendered script must play this same outline, empty-named map included.
    EXPECT_TRUE(playMenu(maps, script.files, read.menu.settings).differences.empty());
}
