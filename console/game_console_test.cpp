// The console model itself, on the cases where the game's console was seen
// to behave so (a dedicated server of the same engine family): what runs,
// what a comment or a NUL byte hides, which variable names it refuses.
#include "console/game_console.h"

#include <gtest/gtest.h>

#include "console/key_names.h"

TEST(GameConsole, RunsWhatTheEnginesConsoleRuns) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> echoes;
    };
    const Case cases[] = {
        {"commands split at \";\" and line ends", "echo a;echo b\necho c", {"a", "b", "c"}},
        {"a quoted \";\" stays in its word", "echo \"a;b\";echo c", {"a;b", "c"}},
        {"\"//\" hides the rest of the line", "echo a//b;echo c\necho d", {"a", "d"}},
        {"\"//\" ends the words even in \"http://\"", "echo http://x;echo c", {"http:"}},
        {"\"/*\" hides every command up to \"*/\"", "echo a;/* echo b\necho c */echo d;echo e", {"a", "d", "e"}},
        {"a quote keeps \"/*\" open past its first \"*/\", which still ends the comment in the words",
         "echo a;/* \" */ echo hi \" */\necho z", {"a", "hi  *", "z"}},
        {"\"set\" with only a name prints the variable, its first value as the default",
         "set v a;set v;set V b;set v;set w\nset",
         {"\"v\" is:\"a^7\", the default", "\"v\" is:\"b^7\" default:\"a^7\"", "Cvar w does not exist.",
          "usage: set <variable> <value>"}},
        {"a value run by vstr is split again", "set v \"echo a;echo b\"\nvstr v", {"a", "b"}},
        {"a comment in a value hides the value's later commands", "set v \"echo a//x;echo b\"\nvstr v", {"a"}},
        {"a NUL byte ends the script", std::string("echo a\n\0echo b\n", 15), {"a"}},
        {"bytes from 128 up are white space", "echo caf\xE9x  y\x7Fz", {"caf x y\x7Fz"}},
        {"a command is cut after 1023 characters, the next one lost",
         "echo " + std::string(1018, 'a') + "bc;echo d", {std::string(1018, 'a'), "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameConsole console;
        console.run(c.script);
        EXPECT_EQ(console.echoes, c.echoes);
    }
}

TEST(GameConsole, EachKeyPressStartsOutsideAComment) {
    // The buffer is run anew for each press: a "/*" that one press leaves
    // open hides nothing of the next.
    GameConsole console;
    console.run("set v \"echo A /* x\"\nbind F5 \"vstr v\"\nbind F6 \"echo B\"");
    console.press("F5");
    console.press("F6");
    console.press("F5");
    EXPECT_EQ(console.echoes, (std::vector<std::string>{"A", "B", "A"}));
    // Within one run the comment goes on past the end of the value.
    console.run("vstr v;echo hidden\necho too");
    EXPECT_EQ(console.echoes.back(), "A");
}

TEST(GameConsole, RefusesBadVariableNamesAndHoldsFewVariables) {
    GameConsole console(4);
    console.run("set a\\b 1;set \"a;b\" 2;set ok 1");
    EXPECT_EQ(console.refusedNames, (std::vector<std::string>{"a\\b", "a;b"}));
    EXPECT_EQ(console.variable("BADNAME"), "2");
    EXPECT_EQ(console.variable("OK"), "1");
    console.run("set two 2;set ok 3;set three 3");  // four variables, the most it holds
    EXPECT_TRUE(console.problems.empty());
    console.run("set four 4;echo after");
    EXPECT_EQ(console.problems, (std::vector<std::string>{"Too many cvars, cannot create a new one!"}));
    EXPECT_TRUE(console.stopped());
    EXPECT_TRUE(console.echoes.empty());
}

TEST(GameConsole, NamesScriptsThatRunOneAnotherWithoutEnd) {
    // Each run queues the loop twice: the buffer stays full, the game prints
    // its overflow line again and again and never comes back.
    GameConsole console;
    console.run("set loop \"vstr loop;vstr loop\";vstr loop");
    EXPECT_EQ(console.problems, (std::vector<std::string>{"Cbuf_InsertText overflowed", "the scripts run one another without end"}));
}

TEST(GameConsole, ExecFindsFilesAsTheGameNamesThem) {
    GameConsole console;
    console.addFile("my tele;x.cfg", "echo chained");
    console.addFile("plain.cfg", "echo plain");
    console.addFile("tele.cfg_1", "echo follow-on");
    console.run("exec \"my tele;x.cfg\";exec plain;exec tele.cfg_1");
    EXPECT_EQ(console.echoes, (std::vector<std::string>{"chained", "plain", "follow-on"}));
    EXPECT_TRUE(console.problems.empty());
    console.run("exec my tele;x.cfg");  // three words: exec only tells how it is used
    console.run("exec missing");
    EXPECT_EQ(console.problems, (std::vector<std::string>{"couldn't exec missing.cfg"}));

    EXPECT_EQ(GameConsole::execFileName("dir.v2/tele"), "dir.v2/tele.cfg");
    EXPECT_EQ(GameConsole::execFileName(std::string(70, 'n') + ".cfg"), std::string(63, 'n'));
    EXPECT_EQ(GameConsole::execFileName(std::string(62, 'n')), std::string(62, 'n') + ".");
}

TEST(GameConsole, AFileTooLargeForTheBufferRunsNotAtAll) {
    // The file, its line end and what is still queued must fit in 131072 bytes.
    const auto runs = [](std::size_t size, const std::string& after) {
        GameConsole console;
        std::string file = "echo start\n";
        file += std::string(size - file.size(), '/');
        console.addFile("big.cfg", file);
        console.run("exec big.cfg" + after);
        return console.echoes.size() == 1 && console.problems.empty();
    };
    EXPECT_TRUE(runs(131071, ""));
    EXPECT_FALSE(runs(131072, ""));
    EXPECT_TRUE(runs(131066, ""));
    EXPECT_FALSE(runs(131066, ";echo 12345"));  // six bytes still queued
}

TEST(GameConsole, BindsOnlyTheKeysTheGameKnows) {
    GameConsole console;
    console.run("bind f5 \"echo five\";bind F55 \"echo none\";bind , \"echo comma\";bind Kp_Enter \"echo enter\"");
    EXPECT_EQ(console.problems, (std::vector<std::string>{"\"F55\" isn't a valid key"}));
    for (const char* key : {"F5", "F55", ",", "KP_ENTER"}) console.press(key);
    EXPECT_EQ(console.echoes, (std::vector<std::string>{"five", "comma", "enter"}));
    EXPECT_EQ(keyOf("SemiColon"), ";");
    // One text for each key, however it is named.
    EXPECT_EQ(keyOf("0x1F"), "\x1F");
    EXPECT_EQ(keyOf("0x61"), "a");
    EXPECT_EQ(keyOf("A"), "a");
    EXPECT_EQ(keyOf("0x41"), "A");  // the key number 65, which no letter key gives
    EXPECT_EQ(keyOf("0x09"), keyOf("tab"));
    EXPECT_EQ(keyOf("0x20"), keyOf("SPACE"));
    EXPECT_EQ(keyOf("0x3b"), keyOf("semicolon"));
    EXPECT_EQ(keyOf("0x9A"), "0x9a");
    EXPECT_EQ(keyOf("0xG1"), "");
    EXPECT_EQ(keyOf("F16"), "");
    for (const char* known : {"world_0", "WORLD_95", "joy32", "aux16", "mouse5", "F15", "pad0_touchpad", "kp_enter"})
        EXPECT_NE(keyOf(known), "") << known;
    for (const char* unknown : {"WORLD_96", "JOY33", "AUX17", "MOUSE6", "F0", "PAD1_A"}) EXPECT_EQ(keyOf(unknown), "") << unknown;
}
