// Putting a dump's points into a source file's bytes: the proof that
// refuses an edit that loses or moves a point, and the most a source holds.
// (Runs of --into are in tests/into_test.cpp.)
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <sys/stat.h>

#include "document/document.h"
#include "extractor/point_insertion.h"
#include "tests/fixtures.h"
#include "tests/process.h"

TEST(Into, TheProofRefusesAnEditThatLosesAPointOrPutsOneElsewhere) {
    // The proof on its own, given edits that go wrong as a splice could: a
    // point overwritten, a point put into the wrong list, coordinates lost.
    const std::string before = "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 4 5 6\n}\n{ m2\n}\n";
    const Document document = readDocument(before);
    const std::vector<ExtractedPoint> points = {{"C", "7 8 9 0", 4}, {"B", "1 1 1 0", 6}};
    const std::string right = "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 1 1 1 0\n\tC ; 7 8 9 0\n}\n{ m2\n}\n";
    EXPECT_TRUE(proveInsertion(document, "m1", points, right).ok());
    // Each says what would go wrong, and which point of the dump alone is
    // at fault, where one is (noPoint where the source's own would be).
    const struct {
        const char* what;
        std::string after;
        std::string says;
        std::size_t refused;
    } wrong[] = {
        {"an earlier point overwritten", "$() maps = m1\nm2\n{ m1\n$() points = C ; 7 8 9 0\nB ; 1 1 1 0\n}\n{ m2\n}\n",
         "point \"A\" (line 4 of the source file) would be lost from map \"m1\"", noPoint},
        {"a point in the wrong map", "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 1 1 1 0\n}\n{ m2\n$() points = C ; 7 8 9 0\n}\n",
         "point \"C\" (line 4 of the dump) would be lost from map \"m1\"", 0},
        {"a point not moved", "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 4 5 6\n\tC ; 7 8 9 0\n}\n{ m2\n}\n",
         "point \"B\" (line 5 of the source file) of map \"m1\" would be at \"4 5 6\" instead of \"1 1 1 0\"", 1},
        {"a map lost", "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\nB ; 1 1 1 0\n\tC ; 7 8 9 0\n}\n{ m2\n}\n",
         "map \"m2\" would be lost from the list maps", noPoint},
        {"a setting changed", "$ output = x.cfg\n" + right, "the setting output would change", noPoint},
        // What a splice meant to write is no measure: the dump's own label is.
        {"one byte of a label written wrong", "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 1 1 1 0\n\tc ; 7 8 9 0\n}\n{ m2\n}\n",
         "point \"C\" (line 4 of the dump) would be lost from map \"m1\"", 0},
        {"a label that reads back as another", "# CR = C\n" + right,
         "point \"C\" (line 4 of the dump) would be lost from map \"m1\"", 0},
        {"view angles lost", "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 1 1 1\n\tC ; 7 8 9 0\n}\n{ m2\n}\n",
         "point \"B\" (line 5 of the source file) of map \"m1\" would be at \"1 1 1\" instead of \"1 1 1 0\"", 1},
        {"a point too many", "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\nB ; 1 1 1 0\n\tC ; 7 8 9 0\n\tC ; 7 8 9 0\n}\n{ m2\n}\n",
         "map \"m1\" would gain a point \"C\" the dump does not hold", noPoint},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.what);
        std::size_t refused = 7;
        const Status proved = proveInsertion(document, "m1", points, w.after, &refused);
        EXPECT_FALSE(proved.ok());
        EXPECT_EQ(proved.finding().consoleText(),
                  "ERROR : --into cannot put the points into the source file safely: " + w.says +
                      ". The source file stays as it was.\n");
        EXPECT_EQ(refused, w.refused);
    }
}

TEST(Into, RefusesPointsPastWhatASourceFileHolds) {
    // The table holds documentCapacity entries: points past it would not be
    // read back, and the refusal says why.
    std::string source = "$() maps = m\n{ m\n$() points = P0 ; 0 0 0\n";
    for (int i = 1; i < documentCapacity - 3; ++i) source += "P" + std::to_string(i) + " ; 0 0 0\n";
    source += "}\n";
    const Document document = readDocument(source);
    ASSERT_EQ(document.entryCount(), documentCapacity - 2);
    const std::vector<ExtractedPoint> points = {{"A", "1 1 1 0", 1}, {"B", "2 2 2 0", 2}, {"C", "3 3 3 0", 3}};
    Insertion insertion;
    const Status put = insertPoints(source, document, "m", points, insertion);
    EXPECT_EQ(put.finding().consoleText(), "ERROR : --into cannot put the points into the source file safely: the source would hold "
                             "more than the 11000 entries a source file can; split its maps over several source "
                             "files. The source file stays as it was.\n");
    // Two fit.
    EXPECT_TRUE(insertPoints(source, document, "m", {points[0], points[1]}, insertion).ok());
}

TEST(Into, SaysWhatKeepsAPointOrAMapOutInWordsThatCanHelp) {
    // A label the file would read as two lines: rename it, or give the file
    // another line-break sign; a NUL byte no sign helps with: rename it. A
    // map in other letters asks "did you mean", once.
    const std::string source = "# CR = ||\n$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
    const Document document = readDocument(source);
    Insertion insertion;
    const Status sign = insertPoints(source, document, "m", {{"a||b", "1 1 1 0", 4}}, insertion);
    EXPECT_EQ(sign.finding().words(),
              "the point \"a||b\" (line 4 of the dump) cannot be written into the source file: in its label, it holds "
              "\"||\", which the source file reads as a line break; rename the point, or give the file another "
              "line-break sign");
    EXPECT_EQ(insertion.refused, 0u);
    const Status nul = insertPoints(source, document, "m", {{"A", "1 1 1 0", 2}, {std::string("a\0b", 3), "1 1 1 0", 4}},
                                    insertion);
    EXPECT_EQ(nul.finding().words(), std::string("the point \"a\0b", 14) +
                                         "\" (line 4 of the dump) cannot be written into the source file: in its label, "
                                         "it holds a line break, a carriage return or a NUL byte; rename the point");
    EXPECT_EQ(insertion.refused, 1u);
    const Status letters = insertPoints(source, document, "M", {{"B", "1 1 1 0", 2}}, insertion);
    EXPECT_EQ(letters.finding().consoleText(),
              "ERROR : The map \"M\" differs from the map \"m\" of the source file in letter case only, and the game would "
              "give both one set of console variables: did you mean \"m\"?\n");
}
