// The table of findings itself: a row for every finding, in its place, and
// how a row's words are filled and shown.
#include "toolkit/findings.h"
#include "toolkit/finding_list.h"

#include <gtest/gtest.h>

TEST(FindingTable, HoldsEachFindingInItsPlaceWithWordsOfItsOwn) {
    for (std::size_t id = 0; id < static_cast<std::size_t>(FindingId::Count); ++id) {
        const FindingRow& row = findingRow(static_cast<FindingId>(id));
        EXPECT_EQ(static_cast<std::size_t>(row.id), id);
        ASSERT_NE(row.words, nullptr);
        EXPECT_NE(std::string(row.words), "") << id;
        // A compiler's line begins in lower case (or with a subject or an
        // option); a part stands inside other words.
        if (row.severity != Severity::Part) {
            EXPECT_TRUE(row.words[0] == '{' || row.words[0] == '-' || row.words[0] == '"' ||
                        (row.words[0] >= 'a' && row.words[0] <= 'z'))
                << row.words;
        }
        // Only an error has a line of the console's transcript.
        if (row.console != nullptr) {
            EXPECT_EQ(row.severity, Severity::Error) << row.words;
        }
    }
}

TEST(FindingTable, FillsSubjectsChoicesAndTheReason) {
    const struct {
        const char* text;
        std::vector<std::string> subjects;
        const char* reason;
        const char* words;
        std::string filled;
    } cases[] = {
        {"the map \"{1}\" has no section \"{ {1}\"", {"m"}, "", "", "the map \"m\" has no section \"{ m\""},
        {"a{2?: did you mean \"{2}\"?}", {"x", "y"}, "", "", "a: did you mean \"y\"?"},
        {"a{2?: did you mean \"{2}\"?}", {"x", ""}, "", "", "a"},
        {"a{2?: did you mean \"{2}\"?}", {"x"}, "", "", "a"},  // a subject not given is empty
        {"n{1?, near {1}| (none near)}.", {""}, "", "", "n (none near)."},
        {"n{1?, near {1}| (none near)}.", {"k"}, "", "", "n, near k."},
        {"cannot write {1}: {reason}", {"a.cfg"}, "the folder does not exist", "",
         "cannot write a.cfg: the folder does not exist"},
        {"ERROR : {Words}.\n", {}, "", "the output file", "ERROR : The output file.\n"},
        {"ERROR : {words}.\n", {}, "", "random_suffix_length", "ERROR : random_suffix_length.\n"},
        {"a \"}\" line, {10}, {x}", {"1"}, "", "", "a \"}\" line, , {x}"},  // braces of the words stay
        {"{1}{1}", {"{2}"}, "", "", "{2}{2}"},  // a subject is never filled again
    };
    for (const auto& c : cases) EXPECT_EQ(fillPlaceholders(c.text, c.subjects, c.reason, c.words), c.filled) << c.text;
}

TEST(FindingTable, ShowsAFindingAsACompilerDoesAndShortInTheSummary) {
    Finding warning{FindingId::NotASetting, "menu.txt", 12, {"outptu", "output"}, {}};
    EXPECT_EQ(findingLine(warning),
              "menu.txt:12: warning: \"outptu\" is not a setting, so this line is not read: did you mean \"output\"?");
    EXPECT_EQ(summaryLine(warning), "menu.txt:12: \"outptu\" is not a setting, so this line is not read: did you mean "
                                    "\"output\"?");
    EXPECT_EQ(warning.consoleText(), "");
    // The call itself is "telvorin"; a control byte in a subject is shown as "?", the line feeds of
    // the console's line kept.
    Finding error{FindingId::CannotWriteScript, "", 0, {"a\x1B[2J.cfg"}, "No space left on device"};
    EXPECT_EQ(findingLine(error), "telvorin: error: cannot write a?[2J.cfg: No space left on device");
    EXPECT_EQ(error.consoleText(), "ERROR : Cannot write the script file a?[2J.cfg\n");
    EXPECT_EQ(errorListingLine(error), "ERROR : Cannot write the script file a?[2J.cfg\n");
    const Finding unknown{FindingId::UnknownKey, "m.txt", 3, {"F77", "key_go", "F7"}, {}};
    EXPECT_EQ(errorListingLine(unknown), "ERROR : \"F77\" is no key the game knows, so key_go binds nothing: did you mean "
                                         "\"F7\"?\n");
    // A long line is cut between two letters, "..." at its end.
    const Finding label{FindingId::MapWithoutPoints, "m.txt", 1, {std::string(178, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9"}, {}};
    const std::string cut = summaryLine(label);
    EXPECT_EQ(cut.size(), summaryLineLength - 1);
    EXPECT_EQ(cut.substr(cut.size() - 5), "aa...");  // not half of the "\xC3\xA9" that stood there
    // A finding quotes the first kilobyte of a text, shown and kept alike.
    const std::string huge = std::string(quotedLength - 4, 'b') + "\xC3\xA9" + std::string(5000, 'c');
    const Finding quoting{FindingId::MapWithoutPoints, "m.txt", 1, {huge}, {}};
    const std::string line = findingLine(quoting);
    EXPECT_NE(line.find("\"" + std::string(quotedLength - 4, 'b') + "...\""), std::string::npos) << line;
    Findings kept;
    kept.add(quoting);
    EXPECT_EQ(kept.kept().front().subjects.front(), std::string(quotedLength - 4, 'b') + "...");
    EXPECT_EQ(findingLine(kept.kept().front()), line);
    for (const std::size_t length : {quotedLength - 1, quotedLength}) {
        const std::string whole(length, 'd');
        EXPECT_EQ(cutText(whole, quotedLength), whole);
    }
    EXPECT_EQ(cutText(std::string(quotedLength + 1, 'd'), quotedLength), std::string(quotedLength - 3, 'd') + "...");
}
