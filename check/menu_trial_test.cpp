// A menu tried key by key: what each key shows and where the go key goes,
// as the check's walk through every key says the game does.
#include "check/menu_trial.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "check/menu_in_game.h"
#include "document/document.h"
#include "menu/menu.h"
#include "generator/script.h"
#include "generator/script_names.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/toolkit.h"
#include "toolkit/random.h"

namespace {

// A source text read, its menu and its script, for as long as this lives.
struct Played {
    Document document;
    Menu menu;
    Script script;
    explicit Played(const std::string& source) : document(readDocument(source)), menu(readMenu(document)) {
        RandomSource random;
        script = renderScript(menu, drawScriptNames(menu, random));
    }
};

// A chained menu: one line to a file, a map without points, no previous
// keys, prefixes repeated after each space, one place in two maps.
const std::string chained = minimalSettings +
                            "% max_lines = 1\n% repeat_prefixes = 1\n$ global_echo_point_prefix = ^2>\n"
                            "$() maps = m1\nempty\nm3\n"
                            "{ m1\n$ name = First map\n$() points = A one ; 1 2 3 0\nB two ; 4 5 6 0\nC ; 7 8 9 0\n}\n"
                            "{ empty\n$ name = Nothing here\n}\n"
                            "{ m3\n$ name = Third\n$() points = D ; 1 2 3 0\nE e ; -10 -20 -30 90\n}\n";

}  // namespace

TEST(MenuTrial, GoesWhereTheCheckSaysThePointShownLastGoes) {
    struct Case {
        const char* what;
        std::string source;
        std::string keys;
    };
    const std::string example = readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/menu.txt");
    const Case cases[] = {
        {"the example, each point", example, "F5 F7 F9 F7 F9 F5 F7 F9 F7 F9"},
        {"the example, backwards", example, "F6 F8 F9 F8 F9 F8 F9 F6 F8 F9"},
        {"the example, go before a point", example, "F9 F5 F9 F7 F9 F9"},
        {"a chained menu, each point", chained, "F5 F7 F9 F7 F9 F7 F9 F7 F9 F5 F7 F9 F5 F7 F9 F7 F9 F7 F9"},
        {"a chained menu, round the maps", chained, "F5 F5 F5 F5 F7 F9 F5 F5 F7 F9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played(c.source);
        // Where the check's walk says each point's go key teleports.
        const MenuInGame walked = playMenu(expectedMenu(played.menu), played.script.files, played.menu.settings);
        ASSERT_TRUE(walked.differences.empty());
        std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> shown;  // echo, teleport
        std::set<std::string> mapEchoes;
        for (const OutlineMap& map : walked.shown) mapEchoes.insert(map.echo);
        for (const OutlineMap& map : walked.shown)
            for (const OutlinePoint& point : map.points)
                shown[{map.name, std::string(point.label)}] = {point.echo, point.coordinates};
        MenuTrial trial(played.menu, played.script.files);
        std::string lastEcho;  // of the point shown last: a map's echo leaves the go key as it was
        std::size_t teleports = 0;
        for (const std::string& key : keyList(c.keys)) {
            const KeyPress press = trial.press(key);
            EXPECT_TRUE(press.bound) << key;
            for (const KeyPress::Teleport& teleport : press.teleports) {
                ++teleports;
                const auto found = shown.find({teleport.map, teleport.point});
                ASSERT_NE(found, shown.end()) << teleport.command;
                EXPECT_EQ(teleport.command, "amtele " + found->second.second);
                EXPECT_EQ(lastEcho, found->second.first) << teleport.point;
            }
            for (const std::string& line : press.printed)
                if (mapEchoes.count(line) == 0) lastEcho = line;
        }
        EXPECT_GE(teleports, 2u);
    }
}

TEST(MenuTrial, PrintsEachPressAsAPlayerReadsIt) {
    const Played played(chained);
    MenuTrial trial(played.menu, played.script.files);
    EXPECT_EQ(keyLine(menuKeys(played.menu), "q quit"), "F5 next map, F7 next point, F9 go, q quit");
    const std::pair<const char*, std::string> presses[] = {
        {"F9", "F9: does nothing yet: no map is chosen; press F5\n"},  // the next map key first
        {"f5", "f5: First map\n"},  // any letter case, named as pressed
        {"F7", "F7: >A >one\n"},
        {"F9", "F9: teleport: amtele 1 2 3 0 (map m1, point A one)\n"},
        {"F6", "F6: binds nothing in this menu\n"},
        {"MOUSE9", "MOUSE9: is no key the game knows\n"},
        {"F5", "F5: Nothing here\n"},
        {"F7", "F7: does nothing\n"},
        {"F5", "F5: Third\n"},
        {"F7", "F7: >D\n"},
        {"F9", "F9: teleport: amtele 1 2 3 0 (map m3, point D)\n"},  // the place of A, the point of this map
    };
    for (const auto& [key, lines] : presses) EXPECT_EQ(pressLines(key, trial.press(key), false), lines) << key;
    // With colours, the game's colour codes are the terminal's.
    MenuTrial coloured(played.menu, played.script.files);
    coloured.press("F5");
    EXPECT_EQ(pressLines("F7", coloured.press("F7"), true), "F7: \033[32m>A \033[32m>one\033[0m\n");
    // Blanks part the keys, and only blanks: "," is the comma key.
    EXPECT_EQ(keyList(" F7 ,F7  F9\t, "), (std::vector<std::string>{"F7", ",F7", "F9", ","}));
}
