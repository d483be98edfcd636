// What a run warns of, as a user sees it: each at its line in the words of
// its finding, in line order, the script written all the same.
#include <gtest/gtest.h>

#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

// Turns every line feed into a carriage return, so "a\nb\n" becomes "a\rb\r": a file whose lines
// end in a carriage return alone, as the two cases that use it need. A text already in CR LF would
// come out with two carriage returns at each line end.
std::string withCarriageReturnsOnly(std::string text) {
    // The loop writes through a reference into the copy the parameter took by value, so the
    // caller's string stays as it was.
    for (char& c : text)
        if (c == '\n') c = '\r';
    return text;
}

const std::string head = minimalSettings;

// Lines 1 to 9.
const std::string clean = head +
                          "$() maps = m1\n"
                          "{ m1\n"
                          "$() points = A ; 1 2 3 0\n"
                          "B ; 4 5 6 0\n"
                          "}\n";


}  // namespace

// Each case runs a dirty source and its clean reference apart. The dirty one must add exactly the
// listed warnings, in order, while its errors, standard output, exit status and tele.cfg match the
// reference's.
TEST(Diagnostics, WarnsAtTheLineAndChangesNothingElse) {
    struct Case {
        const char* what;
        std::string dirty;
        std::string clean;  // a source without warnings that gives the same run
        // Starts of the expected warning lines, in the order the run prints them; an empty list
        // means the dirty source must warn of nothing, as with the UTF-8 byte-order mark.
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"a \"$\" line without \"=\"", clean + "$ note\n", clean, {"menu.txt:10: warning: this \"$\" line has no \"=\""}},
        // A comment longer than the reader keeps is passed over as one line.
        {"a line after a comment longer than the reader keeps",
         clean + "// " + std::string(300000, 'x') + "\n$ note\n", clean,
         {"menu.txt:11: warning: this \"$\" line has no \"=\""}},
        {"a \"%()\" line without \"=\"", clean + "%() numbers\n", clean,
         {"menu.txt:10: warning: this \"%()\" line has no \"=\""}},
        {"a continuation line with no list open", clean + "$ note = 1\nstray\nstray too\n", clean + "$ note = 1\n",
         {"menu.txt:11: warning: this line is ignored, and the list items right after it: no list is open"}},
        {"stray lines on both sides of a directive", clean + "$ note = 1\nstray\n# x\nstray\n", clean + "$ note = 1\n# x\n",
         {"menu.txt:11: warning: this line is ignored, and the list items right after it: no list is open",
          "menu.txt:13: warning: this line is ignored, and the list items right after it: no list is open"}},
        {"stray lines on both sides of a section's end",
         head + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\nB ; 4 5 6 0\n{ inner\nstray\n}\nstray\n}\n",
         head + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\nB ; 4 5 6 0\n{ inner\n}\n}\n",
         {"menu.txt:10: warning: this list item is ignored, and the items right after it: the list ended at the \"{\"",
          "menu.txt:12: warning: this list item is ignored, and the items right after it: the list ended at the \"{\""}},
        // A comment or a remark between stray lines does not end their run: one warning.
        {"stray lines around a comment and a remark",
         clean + "% no_popup = 1\nstray\n// a comment\n& a remark\nstray too\n", clean + "% no_popup = 1\n",
         {"menu.txt:11: warning: this line is ignored, and the list items right after it: no list is open"}},
        {"a stray line after a list with no name, the list before ended at a \"{\"",
         head + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\n{ inner\n$() = x\nstray\n}\n}\n",
         head + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\n{ inner\n$() = x\n}\n}\n",
         {"menu.txt:10: warning: this line is ignored, and the list items right after it: no list is open"}},
        {"a list item after a \"{\" line",
         head + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\n{ inner\nB ; 4 5 6 0\n}\n}\n",
         head + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3 0\n{ inner\n}\n}\n",
         {"menu.txt:9: warning: this list item is ignored, and the items right after it: the list ended at the \"{\""}},
        {"a UTF-8 byte-order mark before a setting: skipped without a word", "\xEF\xBB\xBF" + clean, clean, {}},
        {"a block comment never closed", clean + "\n/* notes\n$ x = 1\n", clean,
         {"menu.txt:11: warning: this block comment is never closed"}},
        {"a section still open", clean.substr(0, clean.size() - 2), clean,
         {"menu.txt:6: warning: sections are still open at the end of the file (the path is \"m1.\")"}},
        {"one \"}\" too many", clean + "}\n", clean,
         {"menu.txt:10: warning: more \"}\" than open sections: this one closes nothing"}},
        {"a text setting on a \"%\" line", clean + "% key_previous_map = 6\n", clean,
         {"menu.txt:10: warning: key_previous_map is a text setting, but this \"%\" line gives a number"}},
        {"a number setting on a \"$\" line", clean + "$ max_lines = 2\n", clean,
         {"menu.txt:10: warning: max_lines is a number setting, but this \"$\" line gives a text, so it stays 0"}},
        {"a key close to a setting", clean + "$ key_nxt_map = F6\n% max_line = 3\n", clean,
         {"menu.txt:10: warning: \"key_nxt_map\" is not a setting, so this line is not read: did you mean "
          "\"key_next_map\"?",
          "menu.txt:11: warning: \"max_line\" is not a setting, so this line is not read: did you mean \"max_lines\"?"}},
        {"a key two edits from a setting", clean + "$ key_nx_map = F6\n", clean,
         {"menu.txt:10: warning: \"key_nx_map\" is not a setting, so this line is not read: did you mean "
          "\"key_next_map\"?"}},
        {"a section no map names", clean + "{ m11\n$ name = x\n}\n", clean,
         {"menu.txt:10: warning: no map in the list \"maps\" names the section \"m11\""}},
        {"a section no map names, whose name sorts before a map's, holding what no map section holds",
         clean + "{ l1\n$ colour = x\n}\n", clean,
         {"menu.txt:10: warning: no map in the list \"maps\" names the section \"l1\""}},
        {"a section named as a map, inside a section no map names", clean + "{ x\n{ m1\n$ colour = 1\n}\n}\n", clean,
         {"menu.txt:10: warning: no map in the list \"maps\" names the section \"x\""}},
        {"a map named after a section inside another", head + "$() maps = a.b\n{ a\n{ b\n$() points = A ; 1 2 3\n}\n}\n",
         head + "$() maps = a.b\n{ a\n{ b\n$() points = A ; 1 2 3\n}\n}\n", {}},
        {"a list with a gap", clean.substr(0, clean.size() - 2) + "$ points(3) = D ; 0 0 0 1\n}\n", clean,
         {"menu.txt:9: warning: the list \"m1.points\" has no item 2, so this item and the ones after it are never "
          "read"}},
        {"a source saved as UTF-16 with its byte-order mark", "\xFF\xFE" + utf16(clean), "",
         {"menu.txt:1: warning: this file is saved as UTF-16 (Notepad's \"Unicode\"), which is not read as text: save "
          "it as ANSI or UTF-8"}},
        // Text in UTF-16 holds a NUL byte beside nearly every letter: a third of a line, or more.
        {"a first line a third NUL bytes", std::string("//a\0b\0\n", 7) + clean, clean,
         {"menu.txt:1: warning: this file is saved as UTF-16"}},
        {"a first line less than a third NUL bytes", std::string("//ab\0c\0\n", 8) + clean, clean, {}},
        {"a big-endian byte-order mark on a line of its own", "\xFE\xFF\n" + clean, clean,
         {"menu.txt:1: warning: this file is saved as UTF-16"}},
        {"a little-endian one", "\xFF\xFE\n" + clean, clean, {"menu.txt:1: warning: this file is saved as UTF-16"}},
        {"a source saved as UTF-16 without one", utf16(clean), "",
         {"menu.txt:1: warning: this file is saved as UTF-16"}},
        // The encoding is looked for in the first hundred lines only.
        {"UTF-16 first seen in line 100", repeated("//\n", 99) + "//" + utf16("in the hundredth line") + "\n" + clean,
         clean, {"menu.txt:100: warning: this file is saved as UTF-16"}},
        {"UTF-16 first seen in line 101", repeated("//\n", 100) + "//" + utf16("in the hundredth line") + "\n" + clean,
         clean, {}},
        {"lines that end in a carriage return alone", withCarriageReturnsOnly("// menu\n" + clean), "",
         {"menu.txt:1: warning: the lines of this file end in a carriage return alone, without a line feed, so the "
          "whole file reads as one line"}},
        {"a max_lines beyond a 32-bit count", clean + "% max_lines = 4294967297\n", clean + "% max_lines = 1\n",
         {"menu.txt:10: warning: max_lines 4294967297 lies outside 0 to 4294967295, so the count taken is 1"}},
        {"a text setting read, with a number line beside it", clean + "% output = 5000000000\n", clean, {}},
        {"a negative max_lines", clean + "% max_lines = -1\n", clean + "% max_lines = 4294967295\n",
         {"menu.txt:10: warning: max_lines -1 lies outside 0 to 4294967295, so the count taken is 4294967295"}},
        {"a point without \";\"", head + "$() maps = m1\n{ m1\n$() points = A\n}\n",
         head + "$() maps = m1\n{ m1\n$() points = A ; 0 0 0 0\n}\n",
         {"menu.txt:7: warning: this point has no \";\" between its label and its coordinates"}},
    };
    // Each case has a trace of its own, so a failure names the case it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each SourceRun has a folder of its own, so the two runs' tele.cfg files can be read side
        // by side at the end.
        const SourceRun dirty(c.dirty);
        const SourceRun reference(c.clean);
        // Warnings on the one side only; errors alike on both.
        std::vector<std::string> lines, errors;
        // A line holding ": error: " is an error; every other line is taken as a warning, so a
        // dirty source may also draw errors as long as the reference draws the same ones.
        for (const std::string& line : splitLines(dirty.outcome.err))
            (line.find(": error: ") == std::string::npos ? lines : errors).push_back(line);
        // The reference's whole standard error is compared with the dirty run's errors, so a
        // reference that printed any warning would fail here: each clean twin must draw no
        // warning.
        EXPECT_EQ(errors, splitLines(reference.outcome.err));
        // ASSERT rather than EXPECT stops the case before the loop below could index c.warnings
        // past its end.
        ASSERT_EQ(lines.size(), c.warnings.size()) << dirty.outcome.err;
        // Only the start of each line is compared, so an expected text may stop before the end of
        // its message.
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.warnings[i].size()), c.warnings[i]);
        // The warnings go to standard error only: what the run prints on standard output is the
        // reference's.
        EXPECT_EQ(dirty.outcome.out, reference.outcome.out);
        EXPECT_EQ(dirty.outcome.status, reference.outcome.status);
        // The written scripts must match byte for byte: the dirty source's warnings leave the
        // script as the reference writes it.
        EXPECT_EQ(readFile(dirty.folder / "tele.cfg"), readFile(reference.folder / "tele.cfg"));
    }
}

TEST(Diagnostics, SaysWhereTheTableFilledUp) {
    // The list lies in a section inside the map's, where no map setting is looked for.
    std::string source = clean.substr(0, clean.size() - 2) + "// m1 goes on\n{ inner\n$() big = 0\n";
    for (int i = 1; i < 11000; ++i) source += "x\n";
    const SourceRun run(source);
    EXPECT_EQ(run.outcome.err, "menu.txt:11004: warning: the table is full (11000 entries): this line and every line "
                               "after it are not read; split the maps over several source files\n");
    // A full table is a warning only: the run still succeeds.
    EXPECT_EQ(run.outcome.status, 0);
}

TEST(Diagnostics, AFullTableClosedByItsBracesIsNoFault) {
    // Exactly as many entries as the table holds, then the "}" lines that
    // close the sections, a comment and blank lines: all of it is read.
    std::string source = clean.substr(0, clean.size() - 2) + "// m1 goes on\n//\n{ inner\n$() big = 0\n";
    for (int i = 8; i < 11000; ++i) source += "x\n";  // the 8th entry is big(0)
    const SourceRun full(source + "}\n// the end\n\n}\n");
    EXPECT_EQ(full.outcome.err, "");
    EXPECT_EQ(full.outcome.status, 0);
    // Closing only the inner section leaves a section open, and that warning still comes after the
    // table has filled.
    const SourceRun stillOpen(source + "}\n");
    EXPECT_EQ(stillOpen.outcome.err.substr(0, 57), "menu.txt:11: warning: sections are still open at the end ");
    const SourceRun oneMore(source + "}\nx\n}\n");
    EXPECT_EQ(oneMore.outcome.err.substr(0, 60), "menu.txt:11006: warning: the table is full (11000 entries): ");
}

// Builds a point line of a chosen length in tele.cfg and checks the 1023-character console limit
// on both sides of its edge.
TEST(Diagnostics, ALineOfExactly1023CharactersRunsWhole) {
    // The length of the point line with a label of `length` characters, and
    // the warnings of its run.
    const auto run = [](std::size_t length) {
        const std::string label(length, 'L');
        const SourceRun source(head + "$() maps = m1\n{ m1\n$() points = " + label + " ; 1 2 3 0\n}\n");
        for (const std::string& line : splitLines(readFile(source.folder / "tele.cfg")))
            if (line.find(label) != std::string::npos) return std::make_pair(line.size(), source.outcome.err);
        // When no line holds the label the length is 0, so the expectations below fail on a plain
        // number.
        return std::make_pair(std::size_t{0}, source.outcome.err);
    };
    // rest is what the script line holds beside the label, measured once with a label of 100
    // characters; it is taken as the same for any label length.
    const std::size_t rest = run(100).first - 100;
    // A label of 1023 - rest characters makes the line exactly 1023 long, which must draw no
    // warning.
    const auto longest = run(1023 - rest);
    EXPECT_EQ(longest.first, 1023u);
    EXPECT_EQ(longest.second, "");
    const auto tooLong = run(1024 - rest);
    EXPECT_EQ(tooLong.first, 1024u);
    EXPECT_EQ(tooLong.second.substr(0, 60), "tele.cfg:20: warning: this line is longer than the 1023 char");
}

// Three points: the first two hold "||" breaks, the third a label of 1100 characters.
TEST(Diagnostics, ALineBreakInALabelAddsNoLineToTheScript) {
    // Line breaks given by the line-break token become spaces in the
    // script: the too long line after them is still named by its line.
    const SourceRun run("#CR=||\n" + head + "$() maps = m1\n{ m1\n$() points = A||B ; 1 2 3 0\nC||D||E ; 1 2 3 1\n" +
                        std::string(1100, 'L') + " ; 1 2 3 2\n}\n");
    EXPECT_NE(run.outcome.err.find("tele.cfg:22: warning: this line is longer than the 1023 characters"), std::string::npos)
        << run.outcome.err;
    // The break between A and B is written as a space inside the echo command.
    EXPECT_NE(run.file("tele.cfg").find("\"echo A B;"), std::string::npos);
}

// Each part builds a source at or past one of the console's limits and reads the warnings the run
// gives for it.
TEST(Diagnostics, WarnsOfWhatTheGameConsoleCannotRun) {
    // One label too long for a console line.
    const SourceRun longLine(head + "$() maps = m1\n{ m1\n$() points = " + std::string(1100, 'L') + " ; 1 2 3 0\n}\n");
    // The warning names the script file and its line, not the source's.
    EXPECT_EQ(longLine.outcome.err.substr(0, 75),
              "tele.cfg:20: warning: this line is longer than the 1023 characters the game");
    // A line too long is a warning only: the run still succeeds.
    EXPECT_EQ(longLine.outcome.status, 0);
    // Each file's long lines are its own: the file after it has none.
    const SourceRun chained(head + "% max_lines = 1\n$() maps = m1\n{ m1\n$() points = " + std::string(1100, 'L') +
                            " ; 1 2 3 0\nB ; 4 5 6 0\n}\n");
    EXPECT_TRUE(pathExists(chained.folder / "tele.cfg_1"));
    EXPECT_EQ(splitLines(chained.outcome.err).size(), 1u) << chained.outcome.err;
    EXPECT_EQ(chained.outcome.err.substr(0, 22), "tele.cfg:20: warning: ");
    // Three long lines are each named; past three, the rest are counted.
    for (const int count : {3, 5}) {
        // Each label is 1100 characters plus its index, so the labels differ, and x takes the
        // index, so no two points share a place and draw that warning instead.
        std::string points = "$() points = ";
        for (int i = 0; i < count; ++i) points += std::string(1100, 'L') + std::to_string(i) + " ; " + std::to_string(i) + " 2 3 0\n";
        const SourceRun many(head + "$() maps = m1\n{ m1\n" + points + "}\n");
        const std::vector<std::string> warnings = splitLines(many.outcome.err);
        // Three long lines give three named warnings; five give three named plus one line counting
        // the other two.
        ASSERT_EQ(warnings.size(), count == 3 ? 3u : 4u) << many.outcome.err;
        EXPECT_EQ(warnings[2].substr(0, 22), "tele.cfg:22: warning: ");
        if (count == 5) {
            // Five long lines less the three named: 2 counted.
            EXPECT_EQ(warnings[3], "tele.cfg: warning: 2 more lines are longer than 1023 characters");
        }
    }

    // A thousand console variables are no fault; one more is warned of.
    for (const int count : {996, 997}) {
        // Points P0 to P(count - 1), each at its own x of 1000 + i, so none shares a place.
        std::string points = "$() points = P0 ; 1 2 3 0\n";
        for (int i = 1; i < count; ++i) points += "P" + std::to_string(i) + " ; " + std::to_string(1000 + i) + " 2 3 0\n";
        const SourceRun run(head + "$() maps = m1\n{ m1\n" + points + "}\n");
        EXPECT_EQ(run.outcome.err, count == 996 ? ""
                                                : "menu.txt:5: warning: the script creates 1001 console variables; "
                                                  "engines of the game hold 1024 to 8192 in all, their own several "
                                                  "hundred included: a game that stops with \"Too many cvars\" needs "
                                                  "fewer points per script\n");
    }

    // The buffer's edge: a file that fits in it with one byte more and the
    // queued commands beside it, and a file one byte larger.
    const auto edgeSource = [](std::size_t extra) {
        // The first label gets extra padding bytes, so the script's size can be set to the byte.
        std::string points = "$() points = P0" + std::string(extra, 'x') + " ; 1 2 3 0\n";
        // 711 more points with labels of over 100 characters bring the script near the buffer; the
        // 712 points stay below the 996 that would warn of console variables.
        for (int i = 1; i < 712; ++i) points += "P" + std::to_string(i) + std::string(99, 'L') + " ; " + std::to_string(1000 + i) + " 2 3\n";
        return head + "$() maps = m1\n{ m1\n" + points + "}\n";
    };
    // 131072 less one byte and 256 for the queued commands: 130815, the largest size that draws no
    // warning below.
    const std::size_t fits = 131072 - 1 - 256;
    // Measured with no padding, to learn how many bytes the padding must add.
    const SourceRun measured(edgeSource(0));
    const std::size_t size = readFile(measured.folder / "tele.cfg").size();
    // The unpadded script is under the limit by less than 500 bytes, so padding P0's line alone
    // reaches it, and that line stays well below 1023 characters.
    ASSERT_LT(size, fits);
    ASSERT_GT(size + 500, fits);  // the rest fits in one line
    // Padding by fits - size makes the script exactly 130815 bytes.
    const SourceRun edge(edgeSource(fits - size));
    EXPECT_EQ(readFile(edge.folder / "tele.cfg").size(), fits);
    EXPECT_EQ(edge.outcome.err, "");
    // One byte more, 130816, is warned of with its size.
    const SourceRun past(edgeSource(fits - size + 1));
    EXPECT_EQ(past.outcome.err.substr(0, 52), "tele.cfg: warning: this script file is 130816 bytes,");

    // A script too large for the console's buffer, and the max_lines it suggests.
    // Long labels, so that the file is too large with fewer points than
    // would create too many console variables.
    const std::string label(150, 'L');
    // P0 at 100 200 300 and 899 points whose labels are 150 characters plus their index: 900
    // points, below the count that would warn of console variables.
    std::string points = "$() points = P0 ; 100 200 300 0\n";
    for (int i = 1; i < 900; ++i) points += label + std::to_string(i) + " ; " + std::to_string(100 + i) + " 200 300 0\n";
    const SourceRun large(head + "$() maps = m1\n{ m1\n" + points + "}\n");
    const std::string start = "tele.cfg: warning: this script file is ";
    ASSERT_EQ(large.outcome.err.substr(0, start.size()), start) << large.outcome.err;
    const std::string::size_type at = large.outcome.err.find("set max_lines to ");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of "set max_lines to "; stoi reads the number after it and stops at the
    // first character that is not a digit.
    const int suggested = std::stoi(large.outcome.err.substr(at + 17));
    // The whole message, with the size of 214558 bytes and the suggested 545.
    EXPECT_EQ(large.outcome.err,
              start + "214558 bytes, and the game's console runs a file only when it fits in its 131072-byte buffer "
                      "with one byte more and the commands still queued beside it, so the game may run none of it: set "
                      "max_lines to 545 or less to spread the script over several files\n");
    // Run again with max_lines set to the suggestion: the script is spread into tele.cfg_1 and
    // beyond, and no warning remains.
    const SourceRun split(head + "% max_lines = " + std::to_string(suggested) + "\n$() maps = m1\n{ m1\n" + points + "}\n");
    EXPECT_EQ(split.outcome.err, "");
    EXPECT_TRUE(pathExists(split.folder / "tele.cfg_1"));
}

// Each case asks for the whole first warning line, so a suggestion that should be missing fails as
// surely as one that should be there.
TEST(Diagnostics, SuggestsOnlyANameCloseEnough) {
    // Each warning whole: a suggestion is offered, or none is.
    struct Case {
        const char* what;
        std::string source;
        std::string warning;
    };
    const std::string noSection = "\", so it has no name and no points";
    const std::string noPoints = "menu.txt:5: warning: the map \"m\" has no points, so its keys show its name and "
                                 "teleport nowhere: give its section a list \"$() points = LABEL ; X Y Z\"";
    // Going by the cases: letter case counts as an edit, and one or two edits draw a suggestion
    // while three do not; a two-letter section name one edit away draws none; of two sections
    // equally near, the first is named.
    std::vector<Case> cases = {
        {"one edit from a setting", clean + "$ outpt = x\n",
         "menu.txt:10: warning: \"outpt\" is not a setting, so this line is not read: did you mean \"output\"?"},
        {"three edits from every setting: none", clean + "$ key_n_m = F6\n", ""},
        {"a list one letter from maps", clean + "$() mapz = x\n",
         "menu.txt:10: warning: \"mapz\" is not a setting, so this line is not read: did you mean \"maps\"?"},
        {"two letters more than a setting", clean + "$ outputxy = x\n",
         "menu.txt:10: warning: \"outputxy\" is not a setting, so this line is not read: did you mean \"output\"?"},
        {"a setting in other letters, one edit", clean + "$ Output = x\n",
         "menu.txt:10: warning: \"Output\" is not a setting, so this line is not read: did you mean \"output\"?"},
        {"three letters other: too far", clean + "$ OUTput = x\n", ""},
        {"three edits from a long setting: too far", clean + "$ kez_nexd_mab = F6\n", ""},
        {"two sections one edit from a map: the first", head + "$() maps = arena\n{ arenb\n}\n{ arenc\n}\n",
         "menu.txt:5: warning: the map \"arena\" has no section \"{ arena" + noSection +
             ": did you mean the section \"arenb\"?"},
        {"a key in lower case, one letter short", clean + "$ key_previous_map = backspac\n",
         "menu.txt:10: error: \"backspac\" is no key the game knows, so key_previous_map binds nothing: did you mean "
         "\"BACKSPACE\"?"},
        {"a short section one edit away: too far for its length", head + "$() maps = ab\n{ ac\n$ name = x\n}\n",
         "menu.txt:5: warning: the map \"ab\" has no section \"{ ab" + noSection},
        {"a section one edit from a map", head + "$() maps = arena\n{ arean\n$ name = x\n}\n",
         "menu.txt:5: warning: the map \"arena\" has no section \"{ arena" + noSection +
             ": did you mean the section \"arean\"?"},
        {"no section near a map", head + "$() maps = arena\n{ duel\n$ name = x\n}\n",
         "menu.txt:5: warning: the map \"arena\" has no section \"{ arena" + noSection},
        // Each of these two has a section, so has only no points.
        {"a map given by a key of its section alone", head + "$() maps = m\n$ m.name = x\n", noPoints},
        {"an empty section is a section", head + "$() maps = m\n{ m\n}\n", noPoints},
        {"a section opened inside another is not the map's", head + "$() maps = m\n{ x\n{ m\n}\n}\n",
         "menu.txt:5: warning: the map \"m\" has no section \"{ m" + noSection},
    };
    // A suggestion is looked for among a thousand sections, not among more.
    std::string sections;
    // 999 sections s0 to s998 plus "arean" make a thousand; "one_more" makes 1001, past which no
    // suggestion is looked for.
    for (int i = 0; i < 999; ++i) sections += "{ s" + std::to_string(i) + "\n}\n";
    const std::string among = head + "$() maps = arena\n{ arean\n$ name = x\n}\n" + sections;
    cases.push_back({"a section one edit from a map, among a thousand", among,
                     "menu.txt:5: warning: the map \"arena\" has no section \"{ arena" + noSection +
                         ": did you mean the section \"arean\"?"});
    cases.push_back({"the same among a thousand and one: none", among + "{ one_more\n}\n",
                     "menu.txt:5: warning: the map \"arena\" has no section \"{ arena" + noSection});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceRun run(c.source);
        // Only the first line of standard error is compared, or "" when there is none; lines after
        // it are not checked here.
        const std::vector<std::string> lines = splitLines(run.outcome.err);
        EXPECT_EQ(lines.empty() ? std::string() : lines[0], c.warning) << run.outcome.err;
    }
    // A name given twice is warned of once, at its first line.
    const SourceRun twice(clean + "$ outpt = x\n$ outpt = y\n");
    EXPECT_EQ(twice.outcome.err,
              "menu.txt:10: warning: \"outpt\" is not a setting, so this line is not read: did you mean \"output\"?\n");
}

TEST(Diagnostics, ReadsTheEdgesOfSectionsAndLists) {
    // Where a section or a list opens, ends and opens again: the menu the
    // run writes, as the console shows it.
    struct Case {
        const char* what;
        std::string source;
        std::string shown;  // the maps and points the run deals with, in order
    };
    const Case cases[] = {
        {"a list opened again begins again at its first item",
         head + "$() maps = a\n{ a\n$() points = P0 ; 1\n}\n$() maps = b\n{ b\n$() points = Q0 ; 2\n}\n", "b:Q0|"},
        {"a list item right after its section's last line",
         head + "$() maps = a\n{ a\n$() points = P0 ; 1\nP1 ; 2\n}\nnot an item\n", "a:P0,P1|"},
        {"a section closed and opened again keeps its points",
         head + "$() maps = a\n{ a\n$() points = P0 ; 1\n}\n{ a\n$ points(1) = P1 ; 2\n}\n", "a:P0,P1|"},
        {"a nested section's list is not the map's",
         head + "$() maps = a\n{ a\n{ inner\n$() points = X ; 1\n}\n$() points = P0 ; 1\n}\n", "a:P0|"},
        {"the last line without a line feed", head + "$() maps = a\n{ a\n$() points = P0 ; 1\nP1 ; 2", "a:P0,P1|"},
        {"a list right after another list's items, neither closed",
         head + "$() maps = a\n{ a\n$() other = X\nY\n$() points = P0 ; 1\nP1 ; 2\n}\n", "a:P0,P1|"},
        {"the list of maps as the file's first row, the settings after it",
         "$() maps = a\n{ a\n$() points = P0 ; 1\n}\n" + head, "a:P0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceRun run(c.source);
        std::string shown;
        for (const std::string& line : splitLines(run.outcome.out)) {
            // "Processing map " is 15 characters: the map's name follows it, and is parted from
            // the map before by "|" and from its points by ":".
            if (line.rfind("Processing map ", 0) == 0) shown += (shown.empty() ? "" : "|") + line.substr(15) + ":";
            // "Dealing with point " is 19 characters; a point right after its map's ":" takes no
            // comma, so map a with points P0 and P1 gives "a:P0,P1".
            if (line.rfind("Dealing with point ", 0) == 0) shown += (shown.back() == ':' ? "" : ",") + line.substr(19);
        }
        // The final "|" closes the last map, so each expected string ends in one.
        EXPECT_EQ(shown + "|", c.shown) << run.outcome.out;
    }
}

TEST(Diagnostics, WarnsOfTheMistakesPlayersMake) {
    // Each mistake beside its mended twin, which warns of nothing; --check
    // on the mistake gives its status: 2 for a menu the game still runs as
    // written, 1 where the game would show or teleport otherwise.
    struct Case {
        const char* what;
        std::string dirty;
        std::string twin;
        std::string warning;  // the start of the one warning of the run
        int checkStatus;
        std::string existing = "";  // what tele.cfg holds before the run
        std::size_t count = 1;      // how many warnings the run gives
    };
    const std::string map = head + "$() maps = m1\n{ m1\n";  // lines 1 to 6
    const Case cases[] = {
        {"a map without points", map + "$ name = Arena\n}\n", map + "$ name = Arena\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:5: warning: the map \"m1\" has no points, so its keys show its name and teleport nowhere", 2},
        {"too few coordinates", map + "$() points = Roof ; 10 20\n}\n", map + "$() points = Roof ; 10 20 30\n}\n",
         "menu.txt:7: warning: the coordinates \"10 20\" of point \"Roof\" are not three to five numbers", 2},
        {"a word for a number", map + "$() points = Cellar ; ten 20 30 0\n}\n",
         map + "$() points = Cellar ; 10 20 30 0\n}\n",
         "menu.txt:7: warning: the coordinates \"ten 20 30 0\" of point \"Cellar\" are not three to five numbers", 2},
        {"a map's echo_point_prefix holding a \";\"", map + "$ echo_point_prefix = ^2;\n$() points = A ; 1 2 3\n}\n",
         map + "$ echo_point_prefix = ^2\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:7: warning: the echo_point_prefix \"^2;\" of map \"m1\" is written into the script as \"^2,\"", 2},
        {"a point label the game does not show whole", map + "$() points = Caf\xC3\xA9 ; 1 2 3\n}\n",
         map + "$() points = Cafe ; 1 2 3\n}\n",
         "menu.txt:7: warning: the point label \"Caf\xC3\xA9\" of map \"m1\" holds bytes the game does not show", 2},
        {"a point alone for a number", map + "$() points = A ; 1 2 .\n5 ; 1 2 3\n}\n",
         map + "$() points = A ; 1 2 0.\n5 ; 1 2 3\n}\n",
         "menu.txt:7: warning: the coordinates \"1 2 .\" of point \"A\" are not three to five numbers", 2},
        // The same place, however its numbers are written, and facing another way.
        {"two points of one map at one place", map + "$() points = A ; 1 2 3\nB ; 1.0 2 3 90\n}\n",
         map + "$() points = A ; 1 2 3\nB ; 1 2 4 90\n}\n",
         "menu.txt:8: warning: the point \"B\" of map \"m1\" is at the place of point \"A\" (line 7): one of the two is "
         "likely pasted twice or mistyped",
         2},
        // The game splits coordinates at every byte its console reads as a blank.
        {"two points at one place, one written with no-break spaces",
         map + "$() points = A ; 1\xA0" "2\xA0" "3 0\nB ; 1 2 3 0\n}\n", map + "$() points = A ; 1\xA0" "2\xA0" "3 0\nB ; 1 2 4 0\n}\n",
         "menu.txt:8: warning: the point \"B\" of map \"m1\" is at the place of point \"A\" (line 7): one of the two is "
         "likely pasted twice or mistyped",
         2},
        // Points without coordinates teleport to the default place, which is
        // no place of theirs: no warning of two at one place.
        {"two points without a \";\"", map + "$() points = A\nB\n}\n", map + "$() points = A ; 1 2 3\nB ; 4 5 6\n}\n",
         "menu.txt:7: warning: this point has no \";\" between its label and its coordinates", 2, "", 2},
        {"a coordinate beyond any number", map + "$() points = A ; 1e999 2 3\n}\n", map + "$() points = A ; 1e99 2 3\n}\n",
         "menu.txt:7: warning: the coordinates \"1e999 2 3\" of point \"A\" are not three to five numbers", 2},
        {"no coordinates after the \";\"", map + "$() points = Roof ;\n}\n", map + "$() points = Roof ; 1 2 3 4 5\n}\n",
         "menu.txt:7: warning: the coordinates \"\" of point \"Roof\" are not three to five numbers", 2},
        {"one key for two actions", clean + "$ key_previous_map = f7\n", clean + "$ key_previous_map = F6\n",
         "menu.txt:10: warning: key_next_point (line 3) and key_previous_map are both the key \"f7\", which does one "
         "thing in the game",
         1},
        {"a key the game does not know", clean + "$ key_previous_map = F55\n", clean + "$ key_previous_map = f15\n",
         "menu.txt:10: error: \"F55\" is no key the game knows, so key_previous_map binds nothing: did you mean "
         "\"F15\"?",
         1},
        // The game reads a key number as the key of that number: 0x61 is "a", 0x09 TAB.
        {"a key number that is another setting's key", clean + "$ key_previous_map = a\n$ key_previous_point = 0x61\n",
         clean + "$ key_previous_map = a\n$ key_previous_point = 0x62\n",
         "menu.txt:11: warning: key_previous_map (line 10) and key_previous_point are both the key \"0x61\", which does "
         "one thing in the game",
         1},
        {"the key number of TAB", clean + "$ key_previous_map = Tab\n$ key_previous_point = 0x09\n",
         clean + "$ key_previous_map = Tab\n$ key_previous_point = 0x08\n",
         "menu.txt:11: warning: key_previous_map (line 10) and key_previous_point are both the key \"0x09\"", 1},
        {"a key name in other letters is the same key", clean + "$ key_previous_map = pgup\n",
         clean + "$ key_previous_map = PGUP\n", "", 0},
        {"a misspelt name in a map section", map + "$ nmae = Arena\n$() points = A ; 1 2 3\n}\n",
         map + "$ name = Arena\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:7: warning: \"nmae\" is not a setting of a map section, so this line is not read: did you mean "
         "\"name\"?",
         2},
        // Two names of one length, one row after the other: each its own warning.
        {"two misspelt names in a map section", map + "$ nmae = Arena\n$ naem = Arena\n$() points = A ; 1 2 3\n}\n",
         map + "$ name = Arena\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:7: warning: \"nmae\" is not a setting of a map section, so this line is not read: did you mean "
         "\"name\"?",
         2, "", 2},
        {"a name near no setting of a map section", map + "$ colour = 3\n$() points = A ; 1 2 3\n}\n",
         map + "$() points = A ; 1 2 3\n}\n",
         "menu.txt:7: warning: \"colour\" is not a setting of a map section, so this line is not read (a map section "
         "has name, echo_point_prefix and points)",
         2},
        {"a list started again", map + "$() points = A ; 1 2 3\nB ; 4 5 6\n$() points = C ; 7 8 9\n}\n",
         map + "$() points = C ; 7 8 9\nB ; 4 5 6\n}\n",
         "menu.txt:9: warning: this line starts the list \"points\" again (it was started at line 7): its items replace "
         "the earlier ones from the first on",
         2},
        {"a top-level list started again after a section", map + "$() points = A ; 1 2 3\n}\n$() maps = m1\n",
         map + "$() points = A ; 1 2 3\n}\n",
         "menu.txt:9: warning: this line starts the list \"maps\" again (it was started at line 5)", 2},
        {"a map section given twice", clean + "{ m1\n$() points = C ; 7 8 9\n}\n",
         clean.substr(0, clean.size() - 2) + "C ; 7 8 9\n}\n",
         "menu.txt:10: warning: the section \"m1\" is given again (first at line 6): what it sets again replaces the "
         "first one's",
         2},
        {"two maps whose names differ in letter case only",
         head + "$() maps = mp/Arena\nmp/arena\n{ mp/Arena\n$() points = U1 ; 1 2 3\n}\n{ mp/arena\n$() points = L1 ; 4 "
                "5 6\n}\n",
         head + "$() maps = mp/Arena\nmp/duel\n{ mp/Arena\n$() points = U1 ; 1 2 3\n}\n{ mp/duel\n$() points = L1 ; 4 5 "
                "6\n}\n",
         "menu.txt:6: warning: the maps \"mp/Arena\" (line 5) and \"mp/arena\" would share their console variables "
         "(\"*mp/arena_...\"), whose names the game compares without letter case: this map's get the tail \"_2\"",
         2},
        {"two maps that are one once rewritten",
         head + "$() maps = mp/a_b\nmp/a b\n{ mp/a_b\n$() points = U1 ; 1 2 3\n}\n{ mp/a b\n$() points = L1 ; 4 5 "
                "6\n}\n",
         head + "$() maps = mp/a_b\nmp/a_c\n{ mp/a_b\n$() points = U1 ; 1 2 3\n}\n{ mp/a_c\n$() points = L1 ; 4 5 "
                "6\n}\n",
         // The rewriting's own warning follows, at the same line.
         "menu.txt:6: warning: the maps \"mp/a_b\" (line 5) and \"mp/a b\" would share their console variables", 2, "",
         2},
        {"a map name with a byte the game reads as a blank", head + "$() maps = mp/caf\xE9\n{ mp/caf\xE9\n$() points = A ; 1 2 "
                                                                "3\n}\n",
         head + "$() maps = mp/cafe\n{ mp/cafe\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:5: warning: the map name \"mp/caf\xE9\" is written into the script as \"mp/caf_\"", 2},
        {"a display name the game does not show whole", map + "$ name = Caf\xC3\xA9 one\n$() points = A ; 1 2 3\n}\n",
         map + "$ name = Cafe one\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:7: warning: the display name \"Caf\xC3\xA9 one\" of map \"m1\" holds bytes the game does not show (it "
         "shows ASCII letters, digits and signs only), so it shows as \"Caf one\"",
         2},
        {"a map's echo_point_prefix the game does not show whole",
         map + "$ echo_point_prefix = ^2\xE9\n$() points = A ; 1 2 3\n}\n", map + "$ echo_point_prefix = ^2\n$() points = A ; 1 2 3\n}\n",
         "menu.txt:7: warning: the echo_point_prefix \"^2\xE9\" of map \"m1\" holds bytes the game does not show", 2},
        // The game's console shows the byte 127 and reads no blank in it.
        {"a display name holding the byte 127", map + "$ name = Caf\x7F one\n$() points = A ; 1 2 3\n}\n",
         map + "$ name = Caf\x7F one\n$() points = A ; 1 2 3\n}\n", "", 0},
        {"a map name holding the byte 127", head + "$() maps = mp/caf\x7F\n{ mp/caf\x7F\n$() points = A ; 1 2 3\n}\n",
         head + "$() maps = mp/caf\x7F\n{ mp/caf\x7F\n$() points = A ; 1 2 3\n}\n", "", 0},
        {"a misspelt name in the section of a map with a dot in its name",
         head + "$() maps = x.y\n{ x.y\n$ nmae = Arena\n$() points = A ; 1 2 3\n}\n}\n",
         head + "$() maps = x.y\n{ x.y\n$ name = Arena\n$() points = A ; 1 2 3\n}\n}\n",
         "menu.txt:7: warning: \"nmae\" is not a setting of a map section, so this line is not read: did you mean "
         "\"name\"?",
         2},
        {"an output without an extension", "$ output = tele\n" + clean.substr(clean.find('\n') + 1),
         "$ output = tele.cfg\n" + clean.substr(clean.find('\n') + 1),
         "menu.txt:1: error: the output file \"tele\" has no extension, and the game's exec adds \".cfg\" to a name "
         "without one, so it runs neither this file nor its follow-on files: name it \"tele.cfg\"",
         1},
        {"an output name longer than exec keeps", "$ output = " + std::string(60, 'x') + ".cfg\n" + clean.substr(clean.find('\n') + 1),
         "$ output = " + std::string(59, 'x') + ".cfg\n" + clean.substr(clean.find('\n') + 1),
         "menu.txt:1: error: the script file name \"" + std::string(60, 'x') + ".cfg\" is 64 characters long, and the "
         "game's exec keeps 63",
         1},
        {"a chain whose follow-on names are longer than exec keeps",
         "% max_lines = 1\n$ output = " + std::string(58, 'x') + ".cfg\n" + clean.substr(clean.find('\n') + 1),
         "% max_lines = 1\n$ output = " + std::string(56, 'x') + ".cfg\n" + clean.substr(clean.find('\n') + 1),
         "menu.txt:2: error: the script file name \"" + std::string(58, 'x') + ".cfg_1\" is 64 characters long", 1},
        {"an output name the game's file system refuses", "$ output = tele..cfg\n" + clean.substr(clean.find('\n') + 1),
         "$ output = tele.cfg\n" + clean.substr(clean.find('\n') + 1),
         "menu.txt:1: error: the output file name \"tele..cfg\" holds \"..\", which the game's file system refuses", 1},
        {"an output that is the player's own file", clean, clean,
         "menu.txt:1: warning: the file tele.cfg exists and does not look like a script Telvorin wrote: the run keeps it "
         "as tele.cfg.bak",
         2, "bind F1 \"say hello\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dirty, twin;
        // A tele.cfg the player keeps is written only when the case gives one.
        if (!c.existing.empty()) writeFile(dirty / "tele.cfg", c.existing);
        writeFile(dirty / "menu.txt", c.dirty);
        writeFile(twin / "menu.txt", c.twin);
        // The check comes before the run, while tele.cfg still holds what existing put there; the
        // run after it writes its own files.
        const Outcome checked = runIn(dirty.path(), {"--check", "menu.txt"});
        EXPECT_EQ(checked.status, c.checkStatus) << checked.out;
        const Outcome run = runIn(dirty.path(), {"menu.txt"});
        // An error the game will not run past is the run's error too: its
        // files are not written, and its status is 1.
        const bool error = c.warning.find(": error: ") != std::string::npos;
        EXPECT_EQ(run.status, error ? 1 : 0);
        // The summary says either what was written or why nothing was, and the two can be told
        // apart by these texts.
        EXPECT_EQ(run.summary.find(error ? "\n  not written, because of " : "\n  written: ") != std::string::npos, true)
            << run.summary;
        const std::vector<std::string> warnings = splitLines(run.err);
        if (c.warning.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            // ASSERT keeps warnings[0] and the loop below within the lines the case expects.
            ASSERT_EQ(warnings.size(), c.count) << run.err;
            EXPECT_EQ(warnings[0].substr(0, c.warning.size()), c.warning);
            // The check says each as the run does, in the same words and
            // with the same severity (and names on standard error each step
            // the game would show otherwise).
            for (const std::string& line : warnings)
                EXPECT_NE(checked.err.find(line + "\n"), std::string::npos) << line << "\n" << checked.err;
        }
        // The twin, run over a script of its own, warns of nothing.
        EXPECT_EQ(runIn(twin.path(), {"menu.txt"}).status, 0);
        // The twin's check is warning-free: status 0 and nothing on standard error.
        const Outcome twinChecked = runIn(twin.path(), {"--check", "menu.txt"});
        EXPECT_EQ(twinChecked.err, "");
        EXPECT_EQ(twinChecked.status, 0) << twinChecked.out;
    }
}

// A dump whose points could be wrong is run with status 0 and one warning and checked with status
// 2, while its mended twin warns of nothing and checks with 0.
TEST(Diagnostics, WarnsOfADumpThatGivesNoPointOrAPointAtZero) {
    struct Case {
        const char* what;
        std::string dirty;
        std::string twin;
        std::string warning;
    };
    const Case cases[] = {
        {"a name before any marker", "$$$ Roof\nTELEPORT MARKER : (1 2 3)\n$$$ Hall\n",
         "TELEPORT MARKER : (4 5 6)\n$$$ Roof\nTELEPORT MARKER : (1 2 3)\n$$$ Hall\n",
         "condump.txt:1: warning: this name comes before any marker line (\"TELEPORT MARKER : (...)\"), so its point is "
         "\"0 0 0 0\": mark the point in the game before naming it"},
        {"lines that end in a carriage return alone", withCarriageReturnsOnly("TELEPORT MARKER : (1 2 3)\n$$$ Hall\n"),
         "TELEPORT MARKER : (1 2 3)\r\n$$$ Hall\r\n",
         "condump.txt:1: warning: the lines of this file end in a carriage return alone, without a line feed, so the "
         "whole file reads as one line, in which no marker or name is found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dirty, twin;
        writeFile(dirty / "condump.txt", c.dirty);
        writeFile(twin / "condump.txt", c.twin);
        const Outcome run = runIn(dirty.path(), {"condump.txt"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err.substr(0, c.warning.size()), c.warning);
        // Exactly one warning line, so no second finding hides behind the first.
        EXPECT_EQ(splitLines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(runIn(dirty.path(), {"--check", "condump.txt"}).status, 2);
        // The twin's run prints nothing on standard error.
        const Outcome mended = runIn(twin.path(), {"condump.txt"});
        EXPECT_EQ(mended.err, "");
        EXPECT_EQ(runIn(twin.path(), {"--check", "condump.txt"}).status, 0);
    }
}

TEST(Diagnostics, AKeyIsBoundAsTheGameNamesItOrNotAtAll) {
    // ";" has the console's name SEMICOLON; a double quote would bind the
    // apostrophe; a key name the console splits at a byte it reads as a
    // blank (as an ANSI-encoded "\xE9" is) binds nothing; one followed only
    // by such bytes (a UTF-8 no-break space) binds the key before them. A
    // key refused writes nothing.
    struct Case {
        const char* what;
        std::string key;   // as the source file's line gives it
        std::string bind;  // the bind line written, or "" when refused
        std::string error;  // the start of the refusal on the console
    };
    const Case cases[] = {
        {"a semicolon", ";", "\nbind SEMICOLON \"vstr *prev_map\"", ""},
        {"a double quote", "\"\"\"",  // the value is the quote in the middle
         "", "\nERROR : The key \"\"\" of key_previous_map cannot be bound in the game's console, which would bind "
             "the key \"'\" instead: choose another key.\n"},
        {"a byte the console reads as a blank", "\xE9", "",
         "\nERROR : The key \"\xE9\" of key_previous_map cannot be bound in the game's console, which reads a blank "
         "in it"},
        {"a key followed by such bytes", "F6\xC2\xA0", "\nbind F6 \"vstr *prev_map\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceRun run(clean + "$ key_previous_map = " + c.key + "\n");
        // An empty bind marks a refused key: status 1, the refusal on standard output, and no
        // tele.cfg written.
        if (c.bind.empty()) {
            EXPECT_EQ(run.outcome.status, 1);
            EXPECT_NE(run.outcome.out.find(c.error), std::string::npos) << run.outcome.out;
            EXPECT_FALSE(pathExists(run.folder / "tele.cfg"));
        } else {
            EXPECT_EQ(run.outcome.status, 0);
            EXPECT_EQ(run.outcome.err, "");
            EXPECT_NE(run.file("tele.cfg").find(c.bind), std::string::npos);
            EXPECT_EQ(runIn(run.folder.path(), {"--check", "menu.txt"}).status, 0);
        }
    }
}

TEST(Diagnostics, WarningsOfEveryStageComeInLineOrderThenTheScripts) {
    // A warning from each step: the reader (line 11), the source checks (line
    // 8), the texts written made console-safe (line 7), the files (line 1),
    // and the script's own (a line the console cuts), which comes last.
    const std::string source = "$ output = tele\n" + requiredKeys +
                               "$() maps = m1\n{ m1\n$() points = A\" ; 1 2 3 0\nB\n" +
                               std::string(1100, 'L') + " ; 4 5 6 0\n}\n}\n";
    const SourceRun run(source);
    EXPECT_EQ(run.outcome.status, 1);  // the output's name is an error
    std::vector<std::string> places;
    for (const std::string& line : splitLines(run.outcome.err))
        places.push_back(line.substr(0, line.find(' ', line.find(": ") + 1)));
    // "tele:22:" is the script file, named by the source's output line, and its warning comes
    // after all of the source's.
    EXPECT_EQ(places, (std::vector<std::string>{"menu.txt:1:", "menu.txt:7:", "menu.txt:8:", "menu.txt:11:", "tele:22:"}))
        << run.outcome.err;
}

TEST(Diagnostics, TheSummaryNamesTwentyOfEachAndCountsTheRest) {
    // 23 warnings: the summary counts them all, names the first twenty by
    // their lines, and says how many more it does not name.
    std::string source = minimalSettings;
    for (int i = 0; i < 23; ++i) source += "$ stray" + std::to_string(i) + "\n";
    source += "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
    for (const std::size_t more : {0, 3}) {
        SCOPED_TRACE(more);
        std::string cut = source;
        // With more at 0, stray20 to stray22 are cut, leaving 20 warnings; with more at 3, none
        // are cut, leaving 23.
        for (std::size_t i = 0; i < 3 - more; ++i) {
            const std::string stray = "$ stray" + std::to_string(20 + i) + "\n";
            cut.erase(cut.find(stray), stray.size());
        }
        const SourceRun run(cut, {"--batch", "menu.txt"});
        const std::string& summary = run.outcome.summary;
        std::string named;
        for (int line = 5; line < 25; ++line)
            named += "    menu.txt:" + std::to_string(line) + ": this \"$\" line has no \"=\": it sets nothing; write \"$ name = "
                     "value\"\n";
        const std::string count = std::to_string(20 + more) + " warnings:\n";
        // With 23 warnings the three past twenty are only counted, as "and 3 more"; with 20 that
        // line is left out.
        EXPECT_NE(summary.find(count + named + (more > 0 ? "    and 3 more\n" : "") + "  0 errors\n"), std::string::npos)
            << summary;
    }
}
