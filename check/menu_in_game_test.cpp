// The menu as the game shows it, on scripts written by hand: what a broken
// script shows is named step by step, and a sound one shows the menu.
#include "check/menu_in_game.h"

#include <gtest/gtest.h>

#include "generator/script_output.h"
#include "menu/settings.h"
#include "tests/finding_words.h"

namespace {

// Only the next map, next point and go keys are set, to F5, F7 and F9, the keys the `binds` text
// binds; the previous keys stay empty, so the menu has none unless a case adds one.
GeneratorSettings keys() {
    GeneratorSettings settings;
    settings.key_next_map = "F5";
    settings.key_next_point = "F7";
    settings.key_go = "F9";
    return settings;
}

// A script of hand-written files, and the menu it should show: one map
// "m" shown as "Arena" with the points A and B.
struct HandScript {
    // The script's files, the first of them the one the player's exec runs.
    std::vector<ScriptFile> files;
    // The menu the files should show, which the check compares with what the modelled console
    // prints and teleports to.
    std::vector<OutlineMap> expected;
};

// The first text becomes out/tele.cfg; a non-empty `followOn` becomes out/tele.cfg_1, which only
// loads if the first text execs it. The expected menu never depends on the texts, so cases differ
// only in their script.
HandScript script(const std::string& first, const std::string& followOn = "") {
    HandScript hand;
    hand.files.push_back({"out/tele.cfg", first, 0, 0, {}});
    if (!followOn.empty()) hand.files.push_back({"out/tele.cfg_1", followOn, 0, 0, {}});
    hand.expected = {{"m", "Arena", {{"A", "1 2 3 0", "A"}, {"B", "4 5 6 0", "B"}}}};
    return hand;
}

MenuInGame playMenu(const HandScript& hand, const GeneratorSettings& settings) {
    return playMenu(hand.expected, hand.files, settings);
}

// *next_map starts as a vstr of *map0, so the first F5 runs the map line; F7 and F9 run
// *next_point and *goto, which stay unset until a map or point line sets them.
const std::string binds = "seta *next_map \"vstr *map0\"\nbind F5 \"vstr *next_map\"\nbind F7 \"vstr *next_point\"\n"
                          "bind F9 \"vstr *goto\"\n";
// The one map echoes Arena, keeps *next_map on itself, and points *next_point at the first point.
const std::string mapLine = "seta *map0 \"echo Arena;set *next_map vstr *map0;set *next_point vstr *m_0\"\n";
// The two points chain round, each setting *next_point to the other and *goto to its own teleport,
// with the same coordinates as the expected menu.
const std::string pointLines = "seta *m_0 \"echo A;set *next_point vstr *m_1;set *goto amtele 1 2 3 0\"\n"
                               "seta *m_1 \"echo B;set *next_point vstr *m_0;set *goto amtele 4 5 6 0\"\n";

}  // namespace

TEST(MenuInGame, ASoundScriptShowsTheMenu) {
    // The map line execs tele.cfg_1, so the points load only through the chain.
    const MenuInGame game = playMenu(script(binds + mapLine + "exec tele.cfg_1\n", pointLines), keys());
    EXPECT_EQ(wordsOf(game.differences), std::vector<std::string>());
    ASSERT_EQ(game.shown.size(), 1u);
    EXPECT_EQ(game.shown[0].echo, "Arena");
    ASSERT_EQ(game.shown[0].points.size(), 2u);
    EXPECT_EQ(game.shown[0].points[1].echo, "B");
    EXPECT_EQ(game.shown[0].points[1].coordinates, "4 5 6 0");
    // `script("")` serves only for its file list: the exec names the first file without its out/
    // folder.
    EXPECT_EQ(playerExecCommand(script("").files), "exec tele.cfg");
}

TEST(MenuInGame, NamesEachStepOfABrokenScript) {
    struct Case {
        const char* what;
        HandScript script;
        std::vector<std::string> differences;
        GeneratorSettings settings = keys();
    };
    // A previous-point key and no previous-map key.
    GeneratorSettings previousPoint = keys();
    previousPoint.key_previous_point = "F8";
    const std::string previousBinds = binds + "bind F8 \"vstr *prev_point\"\n";
    // Entering the map sets *prev_point to the last point, so F8 from the map goes round back to
    // B.
    const std::string previousMapLine =
        "seta *map0 \"echo Arena;set *next_map vstr *map0;set *next_point vstr *m_0;set *prev_point vstr *m_1\"\n";
    const std::string previousPointLine =
        "seta *m_0 \"echo A;set *next_point vstr *m_1;set *prev_point vstr *m_1;set *goto amtele 1 2 3 0\"\n";
    // When the point lines never load, each F7 and F9 reaches nothing; one difference for each key
    // on each of the two points, shared by the first two cases.
    const std::string noPoints[] = {
        "in the game, F7 to point \"A\" of map \"m\" shows nothing where the menu shows \"A\"",
        "in the game, F9 on point \"A\" of map \"m\" teleports nowhere where the menu teleports to \"1 2 3 0\"",
        "in the game, F7 to point \"B\" of map \"m\" shows nothing where the menu shows \"B\"",
        "in the game, F9 on point \"B\" of map \"m\" teleports nowhere where the menu teleports to \"4 5 6 0\"",
    };
    // In order: an exec of tele.cfg_2, which no file provides; a *next_map that runs itself, with
    // the binds' first line dropped so nothing resets it; a later seta of *m_1 that replaces the
    // one in pointLines; a point with an extra echo and three coordinates; B's *prev_point naming
    // itself, so F8 from B shows B again; and a sound previous-point chain, which must show no
    // difference.
    const Case cases[] = {
        {"a chain whose exec names a missing file", script(binds + mapLine + "exec tele.cfg_2\n", pointLines),
         {"in the game, the console prints: couldn't exec tele.cfg_2", noPoints[0], noPoints[1], noPoints[2],
          noPoints[3]}},
        {"a variable that runs itself",
         script("seta *next_map \"vstr *next_map\"\n" + binds.substr(binds.find('\n') + 1) + mapLine + pointLines),
         {"in the game, the console prints: Cbuf_InsertText overflowed",
          "in the game, F5 to map \"m\" shows nothing where the menu shows \"Arena\"", noPoints[0], noPoints[1],
          noPoints[2], noPoints[3], "in the game, F5 round to map \"m\" shows nothing where the menu shows \"Arena\""}},
        {"a point that shows another label",
         script(binds + mapLine + pointLines + "seta *m_1 \"echo C;set *next_point vstr *m_0;set *goto amtele 4 5 6 0\"\n"),
         {"in the game, F7 to point \"B\" of map \"m\" shows \"C\" where the menu shows \"B\""}},
        {"a point that teleports elsewhere and says more",
         script(binds + mapLine + pointLines + "seta *m_1 \"echo B;echo again;set *next_point vstr *m_0;set *goto "
                                               "amtele 4 5 6\"\n"),
         {"in the game, F7 to point \"B\" of map \"m\" shows \"B\" and 1 more lines where the menu shows \"B\"",
          "in the game, F9 on point \"B\" of map \"m\" teleports to \"4 5 6\" where the menu teleports to \"4 5 6 0\""}},
        {"a previous-point key that stays on its point",
         script(previousBinds + previousMapLine + previousPointLine +
                "seta *m_1 \"echo B;set *next_point vstr *m_0;set *prev_point vstr *m_1;set *goto amtele 4 5 6 0\"\n"),
         {"in the game, F8 back to point \"A\" of map \"m\" shows \"B\" where the menu shows \"A\""}, previousPoint},
        {"a sound previous-point key",
         script(previousBinds + previousMapLine + previousPointLine +
                "seta *m_1 \"echo B;set *next_point vstr *m_0;set *prev_point vstr *m_0;set *goto amtele 4 5 6 0\"\n"),
         {}, previousPoint},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, since every case is checked in one loop.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wordsOf(playMenu(c.script, c.settings).differences), c.differences);
    }
}
