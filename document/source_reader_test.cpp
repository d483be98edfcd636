/*
 * Checks the source reader by feeding it source text, either through a temporary file and
 * loadDocument or from memory with readDocument, and comparing the stored table against expected
 * rows. Rows are compared in the order they were stored, by key, kind, text and number. The cases
 * cover the example file, one case per reading rule, the table's capacity, files that cannot be
 * opened, and the cleaning of the line-break sign. They also cover inputs that are not source
 * files at all, and items written by itemAsWritten that must read back unchanged.
 */
#include <gtest/gtest.h>

#include "document/document.h"
#include "document/source_format.h"
#include "toolkit/toolkit.h"
#include "tests/process.h"

namespace {

// One expected row; the tests give a number row an empty text and a text row the number 0, since
// fill sets only the one its kind uses.
struct Row {
    std::string key;
    EntryKind kind;
    std::string text;
    double number;
};

// Loads `content` as a source file.
LoadedDocument loadSource(const std::string& content) {
    // Writing the text to a real file makes loadDocument read it through its line reader rather
    // than from bytes held in memory.
    TempFolder folder;
    writeFile(folder / "source.txt", content);
    return loadDocument(folder / "source.txt");
}

void expectRows(const Document& document, const std::vector<Row>& rows) {
    // ASSERT stops the test on a wrong count, so the loop below never asks for an entry past the
    // table's end.
    ASSERT_EQ(document.entryCount(), static_cast<std::int32_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DocumentEntry& entry = document.entry(i);
        EXPECT_EQ(document.keyOf(entry), rows[i].key) << "row " << i;
        EXPECT_EQ(entry.kind, rows[i].kind) << "row " << i;
        EXPECT_EQ(entry.text, rows[i].text) << "row " << i;
        EXPECT_DOUBLE_EQ(entry.number, rows[i].number) << "row " << i;
    }
}

// Short names that keep the tables of expected rows one row to a line.
constexpr EntryKind T = EntryKind::Text;
constexpr EntryKind N = EntryKind::Number;

// The example file of the format's reference, with CR LF line ends and one
// TAB-indented line.
const std::string exampleMenu =
    "// Example source file\r\n"
    "/* block comment\r\n"
    "   $ ignored = yes\r\n"
    "*/\r\n"
    "$ output = teleport.cfg\r\n"
    "% max_lines = 400\r\n"
    "% no_popup =\r\n"
    "#CR = ||\r\n"
    "$ greeting = \"  Hello||world \"\r\n"
    "$() maps = base/arena1\r\n"
    "\tbase/duel2\r\n"
    "& a remark line\r\n"
    "{ base/arena1\r\n"
    "  $ name = First arena\r\n"
    "  $() points = Spawn ; 100 200 30 90\r\n"
    "  Bridge ; -50 10 30 180\r\n"
    "  { lights\r\n"
    "    %() levels = 1.5\r\n"
    "    2 5\r\n"
    "    -3e2\r\n"
    "  }\r\n"
    "}\r\n"
    "{ base/duel2\r\n"
    "  $ name = Duel\r\n"
    "  }#\r\n"
    "$ output = final.cfg\r\n";

}  // namespace

// A trace of the greeting: "#CR = ||" makes "||" the line-break sign, and the value "\"
// Hello||world \"" loses its outer blanks and its one pair of quotes before "||" becomes a line
// feed. The "}#" line closes both open sections, so the last "output" is stored at the top level.
TEST(SourceReader, ReadsTheExampleMenu) {
    const LoadedDocument documentLoaded = loadSource(exampleMenu);
    ASSERT_TRUE(documentLoaded.status.ok());
    const Document& document = documentLoaded.document;
    EXPECT_EQ(document.crToken(), "||");
    expectRows(document, {
                             {"output", T, "teleport.cfg", 0},
                             {"max_lines", N, "", 400},
                             {"no_popup", N, "", 0},
                             {"greeting", T, "  Hello\nworld ", 0},
                             {"maps(0)", T, "base/arena1", 0},
                             {"maps(1)", T, "base/duel2", 0},
                             {"base/arena1.name", T, "First arena", 0},
                             {"base/arena1.points(0)", T, "Spawn ; 100 200 30 90", 0},
                             {"base/arena1.points(1)", T, "Bridge ; -50 10 30 180", 0},
                             {"base/arena1.lights.levels(0)", N, "", 1.5},
                             {"base/arena1.lights.levels(1)", N, "", 25},
                             {"base/arena1.lights.levels(2)", N, "", -300},
                             {"base/duel2.name", T, "Duel", 0},
                             {"output", T, "final.cfg", 0},
                         });
    // "  Hello\nworld " holds 2 + 5 + 1 + 5 + 1 = 14 bytes; the count shows the quoted blanks
    // survived.
    EXPECT_EQ(document.entry(3).text.size(), 14u);
    EXPECT_EQ(document.entry(0).line, 5);
    EXPECT_EQ(document.entry(13).line, 26);

    // The same file with LF line ends gives the same table.
    std::string lf = exampleMenu;
    // Erasing one byte where each "\r\n" begins removes the carriage return; equal texts show no
    // CR from a CR LF ending leaks into a value.
    for (std::string::size_type at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    const LoadedDocument againLoaded = loadSource(lf);
    ASSERT_TRUE(againLoaded.status.ok());
    const Document& again = againLoaded.document;
    ASSERT_EQ(again.entryCount(), document.entryCount());
    for (std::int32_t i = 0; i < again.entryCount(); ++i) EXPECT_EQ(again.entry(i).text, document.entry(i).text);
}

// The test expects the later of the two "output" rows to answer, a number asked of a text entry to
// give 0, and a text asked of a number entry to give "". It also expects the blank in "na me" and
// a section path of blanks alone to be ignored.
TEST(SourceReader, AnswersTheQueryExamples) {
    const LoadedDocument documentLoaded = loadSource(exampleMenu);
    ASSERT_TRUE(documentLoaded.status.ok());
    const Document& document = documentLoaded.document;
    EXPECT_EQ(document.getText("output"), "final.cfg");
    EXPECT_EQ(document.getNumber("output"), 0);
    EXPECT_EQ(document.getNumber("max_lines"), 400);
    EXPECT_EQ(document.getText("max_lines"), "");
    EXPECT_EQ(document.lastIndex("maps"), 1);
    EXPECT_EQ(document.getText("maps", 1), "base/duel2");
    const DocumentSection arena = document.section("base/arena1");
    EXPECT_EQ(arena.lastIndex("points"), 1);
    EXPECT_EQ(arena.getText("points", 1), "Bridge ; -50 10 30 180");
    EXPECT_EQ(arena.getText("name"), "First arena");
    EXPECT_EQ(arena.getText("na me"), "First arena");
    EXPECT_EQ(document.section("base/arena1.lights").getNumber("levels", 2), -300);
    EXPECT_EQ(document.section("  ").getText("greeting"), "  Hello\nworld ");
}

TEST(SourceReader, ReadsEachRuleWhereFaultsHide) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<Row> rows;
    };
    // Number list trace: "abc" and "\"9\"" cannot be read, so each repeats listNumber_ (4), while
    // "1 000" loses its blanks to give 1000. Next, "%() m = \"5\"" is read unquoted, fails, and
    // keeps 1000. Path trace: after "}", section_ differs from listSection_, so storeItem stores
    // "points(1)" by name under the top level rather than beside m.points(0).
    const Case cases[] = {
        {"a list stays open across remarks, comments, blank lines and \"}\"",
         "{ a\n$() l = x\n& remark\n\xA7 remark\n// comment\n\n}\ny\n",
         {{"a.l(0)", T, "x", 0}, {"l(1)", T, "y", 0}}},
        {"a \"{\" line closes the list",
         "$() l = x\n{ s\ny\n$ v = 1\n",
         {{"l(0)", T, "x", 0}, {"s.v", T, "1", 0}}},
        {"a \"$()\" line without \"=\" restarts the open list at 0 with its own kind",
         "$() l = x\ny\n%()\n7\n",
         {{"l(0)", T, "x", 0}, {"l(1)", T, "y", 0}, {"l(0)", N, "", 7}}},
        {"a \"$()\" line without \"=\" opens nothing",
         "$() nothing\ny\n",
         {}},
        {"a block comment closes only at a line that is exactly \"*/\"",
         "/* one */\n$ hidden = 1\n  */  \n$ seen = 2\n*/\n$ after = 3\n",
         {{"seen", T, "2", 0}, {"after", T, "3", 0}}},
        {"\"/\" and blanks before \"*\" open a block comment",
         "/ \t* x\n$ hidden = 1\n*/\n/\n$ v = 2\n",
         {{"v", T, "2", 0}}},
        {"an empty section name at the top level is never closed by \"}\"",
         "{\n$ a = 1\n}\n}}\n$ b = 2\n}#\n$ c = 3\n",
         {{".a", T, "1", 0}, {".b", T, "2", 0}, {"c", T, "3", 0}}},
        {"several \"}\" on one line close as many sections, more close nothing",
         "{ a\n{ b\n$ x = 1\n}}\n$ y = 2\n{ c\n}}}\n$ z = 3\n",
         {{"a.b.x", T, "1", 0}, {"y", T, "2", 0}, {"z", T, "3", 0}}},
        {"each \"}\" closes a section whatever stands between, a \"#\" anywhere on the line closes all",
         "{ a\n{ b\n{ c\n} x }\n$ v = 1\n{ d\n}  # done\n$ w = 2\n",
         {{"a.v", T, "1", 0}, {"w", T, "2", 0}}},
        {"one \"}\" closes the innermost section",
         "{ a\n{ b\n}\n$ x = 1\n",
         {{"a.x", T, "1", 0}}},
        {"number list items reuse the previous number when none can be read",
         "%() n = 4\nabc\n\"9\"\n1 000\n%() m = \"5\"\n",
         {{"n(0)", N, "", 4}, {"n(1)", N, "", 4}, {"n(2)", N, "", 4}, {"n(3)", N, "", 1000}, {"m(0)", N, "", 1000}}},
        {"a \"%()\" in quotes before any number list item gives 0, a plain \"%\" reads through quotes",
         "%() m = \"5\"\n% q = \"6\"\n% s = 1 000\n% e =\n% t = abc\n",
         {{"m(0)", N, "", 0}, {"q", N, "", 6}, {"s", N, "", 1}, {"e", N, "", 0}, {"t", N, "", 0}}},
        {"quotes: one outer pair goes, inner quotes stay",
         "$ a = \"  kept  \"\n$ b = \"\"\n$ c = \"\n$ d = say \"hi\" now\n$ e = \"x\" y\n",
         {{"a", T, "  kept  ", 0}, {"b", T, "", 0}, {"c", T, "", 0}, {"d", T, "say \"hi\" now", 0},
          {"e", T, "\"x\" y", 0}}},
        {"the value runs from the first \"=\", the name may be empty or hold blanks",
         "$ a = b = c\n$ = bare\n$ two words = x\n$ maps(3) = direct\n",
         {{"a", T, "b = c", 0}, {"", T, "bare", 0}, {"two words", T, "x", 0}, {"maps(3)", T, "direct", 0}}},
        {"the line-break token: text values and items, not keys or numbers; an empty CR= ends it",
         "# C R = ~~\n$ k~~ey = a~~b\n$() l = x~~y\nz~~\n%() n = 1~~2\n#CR=\n$ after = a~~b\n",
         {{"k~~ey", T, "a\nb", 0}, {"l(0)", T, "x\ny", 0}, {"l(1)", T, "z\n", 0}, {"n(0)", N, "", 1},
          {"after", T, "a~~b", 0}}},
        {"other directives are ignored and close the list",
         "$() l = x\n#include y\nz\n#xxx\n$ t = axxxb\n",
         {{"l(0)", T, "x", 0}, {"t", T, "axxxb", 0}}},
        {"a byte-order mark at the start is skipped: the first line is read",
         "\xEF\xBB\xBF$ output = a\n$ b = 1\n",
         {{"output", T, "a", 0}, {"b", T, "1", 0}}},
        {"a byte-order mark elsewhere is text", "$ a = \xEF\xBB\xBFx\n\xEF\xBB\xBF$ b = 1\n", {{"a", T, "\xEF\xBB\xBFx", 0}}},
        {"a line longer than the reader's buffer is read whole", "$ a = " + std::string(300000, 'x') + "\n$ b = 1\n",
         {{"a", T, std::string(300000, 'x'), 0}, {"b", T, "1", 0}}},
        {"a carriage return inside a line is an ordinary character; the last line needs no line feed",
         "$ a = x\ry\n$ b = last",
         {{"a", T, "x\ry", 0}, {"b", T, "last", 0}}},
        {"a list continues under the path left by a \"}\"",
         "{ m\n$() points = a\n}\nb\n",
         {{"m.points(0)", T, "a", 0}, {"points(1)", T, "b", 0}}},
    };
    // SCOPED_TRACE puts each case's description on any failure inside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedDocument documentLoaded = loadSource(c.source);
        ASSERT_TRUE(documentLoaded.status.ok());
        const Document& document = documentLoaded.document;
        expectRows(document, c.rows);
    }
}

// The first 10002 items (indices 0 through 10001) come from continuation lines. "$ l(10002) =
// direct" names its index, so fill marks it Indexed. The test expects lastIndex to stay 10002 even
// though l(99999) is stored, and an index never stored to give "".
TEST(SourceReader, NumbersListItemsPastTenThousand) {
    // Items of five-digit indices, read and asked for like the first; a
    // "$" line that names an index stores that item directly.
    std::string source = "$() l = i0\n";
    for (int i = 1; i <= 10001; ++i) source += "i" + std::to_string(i) + "\n";
    source += "$ l(10002) = direct\n$ l(99999) = far\n";
    const LoadedDocument loaded = loadSource(source);
    ASSERT_TRUE(loaded.status.ok());
    const Document& document = loaded.document;
    EXPECT_EQ(document.lastIndex("l"), 10002);
    EXPECT_EQ(document.getText("l", 9999), "i9999");
    EXPECT_EQ(document.getText("l", 10000), "i10000");
    EXPECT_EQ(document.getText("l", 10001), "i10001");
    EXPECT_EQ(document.getText("l", 10002), "direct");
    EXPECT_EQ(document.getText("l", 99999), "far");
    EXPECT_EQ(document.getText("l", 1000), "i1000");
    EXPECT_EQ(document.getText("l", 100000), "");
}

// The read loop stops once entryCount reaches documentCapacity. The lines after that are never
// handled, so "#CR=x" sets no sign. The last key, "points(10999)", holds index documentCapacity -
// 1, so the capacity here is 11000.
TEST(SourceReader, StopsAtTheCapacity) {
    std::string source = "$() points = p0\n";
    for (int i = 1; i < documentCapacity + 5; ++i) source += "p" + std::to_string(i) + "\n";
    source += "}#\n#CR=x\n";
    const LoadedDocument documentLoaded = loadSource(source);
    ASSERT_TRUE(documentLoaded.status.ok());
    const Document& document = documentLoaded.document;
    EXPECT_EQ(document.entryCount(), documentCapacity);
    EXPECT_EQ(document.keyOf(document.entry(documentCapacity - 1)), "points(10999)");
    EXPECT_EQ(document.crToken(), "");  // lines after the full table are not read
    EXPECT_EQ(document.lastIndex("points"), documentCapacity - 1);
}

// Opening fails before any line is read, so the document is empty and the status carries the
// system's text for the failure.
TEST(SourceReader, ReportsWhatItCannotOpen) {
    // The failure of opening, with the system's reason.
    const LoadedDocument loaded = loadDocument("/nonexistent/telvorin/source.txt");
    const Document& document = loaded.document;
    const Status& missing = loaded.status;
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.id(), FindingId::CannotOpenSource);
    EXPECT_EQ(missing.path(), "/nonexistent/telvorin/source.txt");
    EXPECT_EQ(missing.reason(), "No such file or directory");
    EXPECT_EQ(document.entryCount(), 0);

    // A folder is no source file.
    TempFolder folder;
    // A folder's path is refused with the system's "Is a directory" reason.
    const LoadedDocument fromFolder = loadDocument(folder.path());
    EXPECT_EQ(fromFolder.status.reason(), "Is a directory");
    EXPECT_EQ(fromFolder.document.entryCount(), 0);
}

// The second directive's sign "\"xaby\"" is cleaned with the sign set before it, "ab". Its quotes
// go and "ab" becomes a line feed, giving "x\ny".
TEST(SourceReader, CleansATokenWithTheTokenBefore) {
    const LoadedDocument documentLoaded = loadSource("#CR=ab\n# CR = \"xaby\"\n");
    ASSERT_TRUE(documentLoaded.status.ok());
    const Document& document = documentLoaded.document;
    EXPECT_EQ(document.crToken(), "x\ny");
}

// These cases check only that reading ends with a good status and within capacity. The 20000
// nested sections run into sectionCapacity, after which roomForSection fails and nothing more is
// read.
TEST(SourceReader, EndsCleanlyOnGarbage) {
    struct Case {
        const char* what;
        std::string source;
    };
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
    std::string nested, closing;
    for (int i = 0; i < 20000; ++i) nested += "{ s\n$ v = 1\n";
    for (int i = 0; i < 20000; ++i) closing += "}\n";
    // The lengths 21 and 15 count the literals' bytes, so the strings keep everything after the
    // embedded NUL.
    const Case cases[] = {
        {"binary", binary},
        {"a 2 MB line", "$ v = " + std::string(2 << 20, 'x') + "\n"},
        {"a 2 MB list item of braces", "$() l = a\n" + std::string(2 << 20, '}') + "\n"},
        {"NUL bytes", std::string("$ output = a\0b\n%\0= 1\n", 21)},
        {"20000 nested sections", nested},
        {"20000 closing lines", closing},
        {"overflowing numbers", "% a = 1e400\n%() l = -1e400\n1e999999999999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedDocument documentLoaded = loadSource(c.source);
        EXPECT_TRUE(documentLoaded.status.ok());
        const Document& document = documentLoaded.document;
        EXPECT_LE(document.entryCount(), documentCapacity);
    }
    const LoadedDocument nulLoaded = loadSource(std::string("$ output = a\0b\n", 15));
    const Document& nul = nulLoaded.document;
    // The NUL inside a value is kept as an ordinary byte of the stored text.
    EXPECT_EQ(nul.getText("output"), std::string("a\0b", 3));
}

// Each item goes through itemAsWritten and is placed as the list's second line, which the reader
// takes as a continuation item. readDocument then reads it from memory. Items that begin with a
// line sign, have blanks at their ends or are wrapped in quotes test the quoting.
TEST(SourceReader, ReadsAnItemBackAsItWasWritten) {
    // Each item, written as a list's second line, reads back as itself:
    // quoted where its first byte is a line sign, it has blanks at its ends
    // (which the reader takes off) or it is itself in quotes.
    const char* items[] = {"Roof ; 1 2 3 0", "\"Roof\"", "\"Roof", "Roof\"", "/* not a comment", "$cash", "%top",
                           "&more", "#1 spot", "{odd}", "}", "\xA7 para", "  padded  ", "\"\"", "\""};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        const std::string written = itemAsWritten(item);
        const Document document = readDocument("$() list = first\n" + written + "\n");
        EXPECT_EQ(document.getText("list", 1), item) << written;
    }
    // An item with no line sign, outer blanks or surrounding quotes is written unchanged.
    EXPECT_EQ(itemAsWritten("Roof ; 1 2 3 0"), "Roof ; 1 2 3 0");  // quoted only where it must be
}
