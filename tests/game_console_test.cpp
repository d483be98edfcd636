// The console model itself, on the cases where the game's console was seen
// to behave so (a dedicated server of the same engine family): what runs,
// what a comment or a NUL byte hides, which variable names it refuses.
#include "tests/game_console.h"

#include <gtest/gtest.h>

#include "tests/process.h"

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
        {"\"/*\" hides every command up to \"*/\"", "echo a;/* echo b\necho c */echo d", {"a", "d"}},
        {"a value run by vstr is split again", "set v \"echo a;echo b\"\nvstr v", {"a", "b"}},
        {"a comment in a value hides the value's later commands", "set v \"echo a//x;echo b\"\nvstr v", {"a"}},
        {"a NUL byte ends the script", std::string("echo a\n\0echo b\n", 15), {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        GameConsole console(folder.path());
        console.run(c.script);
        EXPECT_EQ(console.echoes, c.echoes);
    }
}

TEST(GameConsole, RefusesBadVariableNamesAndHoldsFewVariables) {
    TempFolder folder;
    GameConsole console(folder.path(), 3);
    console.run("set a\\b 1;set \"a;b\" 1;set ok 1");
    EXPECT_EQ(console.refusedNames, (std::vector<std::string>{"a\\b", "a;b"}));
    EXPECT_EQ(console.variable("OK"), "1");
    console.run("set two 2;set ok 3;set three 3");  // three variables, the most it holds
    EXPECT_THROW(console.run("set four 4"), std::runtime_error);
}

TEST(GameConsole, ExecRunsTheNamedFileQuotedOrNot) {
    TempFolder folder;
    writeFile(folder / "my tele;x.cfg", "echo chained");
    writeFile(folder / "plain.cfg", "echo plain");
    GameConsole console(folder.path());
    console.run("exec \"my tele;x.cfg\";exec plain.cfg");
    EXPECT_EQ(console.echoes, (std::vector<std::string>{"chained", "plain"}));
    EXPECT_THROW(console.run("exec my tele;x.cfg"), std::runtime_error);  // "my" alone does not exist
}
