// What the console does to an inserted text, and the texts made safe for it.
#include "console/console_text.h"
#include "console/game_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

TEST(ConsoleText, RewritesWhatTheConsoleWouldReadAsCommandsOrComments) {
    struct Case {
        std::string text, value, variableName, keyName;
    };
    const Case cases[] = {
        {"F5", "F5", "F5", "F5"},  // a plain text stays as it is
        {"a \"b\";c", "a 'b',c", "a_'b',c", "a_'b',c"},
        {std::string("a\rb\nc\0d", 7), "a b c d", "a_b_c_d", "a_b_c_d"},
        {"http://x", "http:/ /x", "http:/_/x", "http:/_/x"},
        {"a/*b*/", "a/ *b*/", "a/_*b*/", "a/_*b*/"},
        {"//*", "/ / *", "/_/_*", "/_/_*"},
        {"/a/ *b", "/a/ *b", "/a/_*b", "/a/_*b"},
        {"maps\\dm1", "maps\\dm1", "maps_dm1", "maps\\dm1"},
        {"F6\tkill", "F6\tkill", "F6_kill", "F6_kill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(consoleSafe(c.text), c.value);
        EXPECT_EQ(consoleSafe(c.text, ConsoleTextUse::VariableName), c.variableName);
        EXPECT_EQ(consoleSafe(c.text, ConsoleTextUse::KeyName), c.keyName);
    }
}

TEST(ConsoleText, QuotesAnExecNameOnlyWhenTheConsoleWouldSplitIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"tele.cfg_1", "exec tele.cfg_1"},
        {"scripts/tele.cfg_1", "exec scripts/tele.cfg_1"},
        {"my tele.cfg_1", "exec \"my tele.cfg_1\""},
        {"my\ttele.cfg_1", "exec \"my\ttele.cfg_1\""},
        {"a;b.cfg_1", "exec \"a;b.cfg_1\""},
        {"a//b.cfg_1", "exec \"a//b.cfg_1\""},
        {"a/*b.cfg_1", "exec \"a/*b.cfg_1\""},
        // Bytes the console reads as blanks; "!", "~" and 127 are no blanks.
        {"t\xE9le.cfg_1", "exec \"t\xE9le.cfg_1\""},
        {"t\x7Fle.cfg_1", "exec t\x7Fle.cfg_1"},
        {"t\x01le.cfg_1", "exec \"t\x01le.cfg_1\""},
        {"wow!~.cfg_1", "exec wow!~.cfg_1"},
    };
    for (const auto& [name, command] : cases) EXPECT_EQ(execCommand(name), command);
}

TEST(ConsoleText, LooksAtATextOnceAsTheTwoQuestionsWouldEach) {
    // lookAt answers isConsoleSafe and isShownWhole in one look, and
    // whether a terminal shows the text as it is: for texts of every byte
    // and every pair of bytes, and longer ones whose odd byte is past the
    // first eight.
    std::vector<std::string> texts = {"", "Roof", "a//b", "a/*b", "/", "*", "*/", "a/ /b", "x\"y", "x;y", "caf\xE9",
                                      "tab\tline\nnul", std::string("a\0b", 3), "\x7F", "^1red",
                                      "Point 83 of map 0", "Point 83 of map\x7F", "Point 83 of map \x1F", "Point 83 of m\xE9p"};
    for (int c = 0; c < 256; ++c) {
        texts.push_back(std::string(1, static_cast<char>(c)));
        for (const char other : {'/', '*', 'a', ' ', '\xE9'}) {
            texts.push_back(std::string(1, static_cast<char>(c)) + other);
            texts.push_back(std::string(1, other) + static_cast<char>(c));
        }
    }
    for (const std::string& text : texts) {
        const TextLook look = lookAt(text);
        EXPECT_EQ(look.safe, isConsoleSafe(text)) << text;
        EXPECT_EQ(look.shown, isShownWhole(text)) << text;
        const bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
        EXPECT_EQ(look.printable, printable) << text;
    }
}

TEST(GameRules, FoldsTheAsciiLettersAndNothingElse) {
    // The letters' edges and their neighbours in the table: "@" before "A",
    // "[" after "Z", "`" before "a", "{" after "z"; bytes from 128 up stay.
    EXPECT_EQ(caseFolded("@AZ[`az{"), "@az[`az{");
    EXPECT_EQ(caseFolded("MiXeD_Case9"), "mixed_case9");
    EXPECT_EQ(caseFolded("\xC0\xC9\xDE\xE9"), "\xC0\xC9\xDE\xE9");
    EXPECT_EQ(caseFolded(std::string("A\0B", 3)), std::string("a\0b", 3));
}
