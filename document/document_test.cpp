#include "document/document.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Stores rows as the reader would, for the queries alone.
void add(DocumentBuilder& builder, const std::string& key, EntryKind kind, const std::string& text, double number = 0) {
    DocumentEntry& entry = *builder.store(0, key, kind);
    entry.text = builder.keepText(text);
    entry.number = number;
}

}  // namespace

TEST(Document, StartsEmptyAndItsRowsStayWhereTheyAreUpToAFullTable) {
    DocumentBuilder builder;
    const Document& document = builder.document();
    EXPECT_EQ(document.entryCount(), 0);
    EXPECT_EQ(document.crToken(), "");
    EXPECT_EQ(document.getText("output"), "");
    EXPECT_EQ(document.getNumber("max_lines"), 0);
    EXPECT_EQ(document.lastIndex("maps"), -1);
    EXPECT_TRUE(document.lists().empty());
    // The menu keeps pointers to rows: storing more never moves them.
    DocumentEntry* first = builder.store(0, "first", EntryKind::Text);
    first->text = builder.keepText("kept");
    for (std::int32_t row = 1; row < documentCapacity; ++row) ASSERT_NE(builder.store(0, "e", EntryKind::Number), nullptr);
    EXPECT_EQ(builder.store(0, "late", EntryKind::Number), nullptr);
    EXPECT_EQ(document.entryCount(), documentCapacity);
    EXPECT_EQ(&document.entry(0), first);
    EXPECT_EQ(document.findText("first"), first);
    EXPECT_EQ(first->text, "kept");
    EXPECT_EQ(document.entry(documentCapacity - 1).kind, EntryKind::Number);
}

TEST(Document, LastDefinitionWinsAndKindsStayApart) {
    DocumentBuilder builder;
    const Document& document = builder.document();
    add(builder, "output", EntryKind::Text, "first.cfg");
    add(builder, "max_lines", EntryKind::Number, "", 400);
    add(builder, "output", EntryKind::Text, "final.cfg");
    add(builder, "mixed", EntryKind::Number, "", 5);
    add(builder, "mixed", EntryKind::Text, "text");
    EXPECT_EQ(document.getText("output"), "final.cfg");
    EXPECT_EQ(document.getNumber("output"), 0);
    EXPECT_EQ(document.getNumber("max_lines"), 400);
    EXPECT_EQ(document.getText("max_lines"), "");
    EXPECT_EQ(document.getText("mixed"), "text");
    EXPECT_EQ(document.getNumber("mixed"), 5);
    EXPECT_EQ(document.getText(" out\tput "), "final.cfg");  // blanks in the key argument are ignored
}

TEST(Document, ListsCountConsecutiveIndicesOfEitherKind) {
    DocumentBuilder builder;
    const Document& document = builder.document();
    add(builder, "gap(1)", EntryKind::Text, "first stored row");
    add(builder, "gap(0)", EntryKind::Text, "a");
    add(builder, "gap(3)", EntryKind::Text, "after the gap");
    add(builder, "mix(2)", EntryKind::Text, "c");
    add(builder, "mix(0)", EntryKind::Number, "", 1);
    add(builder, "mix(1)", EntryKind::Text, "b");
    add(builder, "only(1)", EntryKind::Text, "x");
    add(builder, "sp ace(0)", EntryKind::Text, "kept");
    EXPECT_EQ(document.lastIndex("gap"), 1);
    EXPECT_EQ(document.lastIndex("mix"), 2);
    EXPECT_EQ(document.lastIndex("only"), -1);
    EXPECT_EQ(document.lastIndex("sp ace"), 0);  // lastIndex keeps blanks...
    EXPECT_EQ(document.getText("sp ace", 0), "");  // ...the getters drop them
    EXPECT_EQ(document.section("").listTexts("sp ace"), std::vector<const DocumentEntry*>{nullptr});  // as getText
    EXPECT_EQ(document.getText("gap", 1), document.getText("gap(1)"));
    EXPECT_EQ(document.getText("gap", 7), "");  // past the list's end
    EXPECT_EQ(document.getText("gap", 4), "");  // just past it: the list holds room for items 0 to 3
    EXPECT_EQ(document.getText("gap", 3), "after the gap");
    EXPECT_EQ(document.getNumber("mix", 9), 0);
    EXPECT_EQ(document.getText("nothing", 0), "");  // no such list
    // Item keys written out, with every digit, count like items read from a list.
    for (int i = 0; i <= 10; ++i) add(builder, "long(" + std::to_string(i) + ")", EntryKind::Text, std::to_string(i));
    EXPECT_EQ(document.lastIndex("long"), 10);
    EXPECT_EQ(document.getText("long(9)"), "9");
    EXPECT_EQ(document.getText("long", 9), "9");
    EXPECT_EQ(document.getText("long(11)"), "");  // just past the end, asked by its key
    // An index the table cannot hold is no item: a key of its own.
    add(builder, "huge(11000)", EntryKind::Text, "a key");
    EXPECT_EQ(document.getText("huge", documentCapacity), "a key");
    EXPECT_EQ(document.lastIndex("huge"), -1);
    builder.storeItem(0, "far", documentCapacity + 1, EntryKind::Text)->text = builder.keepText("an item past the table");
    EXPECT_EQ(document.getText("far(11001)"), "an item past the table");
    add(builder, "zero(00)", EntryKind::Text, "no item 0");  // "00" is no index the queries write
    EXPECT_EQ(document.lastIndex("zero"), -1);
    EXPECT_EQ(document.getText("zero(00)"), "no item 0");
    add(builder, "empty()", EntryKind::Text, "no item either");
    add(builder, "wrap(4294967296)", EntryKind::Text, "an index past 32 bits");
    add(builder, "letter(1x)", EntryKind::Text, "a letter in the index");
    add(builder, "open(0", EntryKind::Text, "no closing bracket");
    EXPECT_EQ(document.getText("open(0"), "no closing bracket");
    EXPECT_EQ(document.lastIndex("open"), -1);
    EXPECT_EQ(document.getText("empty()"), "no item either");
    EXPECT_EQ(document.getText("letter(1x)"), "a letter in the index");
    EXPECT_EQ(document.lastIndex("empty"), -1);
    EXPECT_EQ(document.lastIndex("wrap"), -1);
    std::vector<std::string> lists;
    for (const DocumentList& list : document.lists()) lists.push_back(list.key);
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(lists, (std::vector<std::string>{"gap", "long", "mix", "only", "sp ace"}));
}

TEST(Document, SectionsPrefixEveryQuery) {
    DocumentBuilder builder;
    add(builder, "greeting", EntryKind::Text, "top");
    add(builder, "base/arena1.name", EntryKind::Text, "First arena");
    add(builder, "base/arena1..name", EntryKind::Text, "double dot");
    add(builder, "base/arena1.points(0)", EntryKind::Text, "Spawn");
    builder.childPath(builder.childPath(0, "outer"), "inner");  // a section named, with no row in it
    const Document document = builder.finish();
    const DocumentSection arena = document.section("  base/arena1\t");
    EXPECT_EQ(arena.getText("name"), "First arena");
    EXPECT_EQ(arena.getText("na me"), "First arena");
    EXPECT_EQ(arena.lastIndex("points"), 0);
    EXPECT_EQ(arena.getText("greeting"), "");
    EXPECT_TRUE(arena.exists());
    EXPECT_EQ(document.section("base/arena1.").getText("name"), "double dot");
    EXPECT_EQ(document.section(" \t ").getText("greeting"), "top");
    EXPECT_FALSE(document.section("base/arena2").exists());
    EXPECT_FALSE(document.section("outer").exists());
    EXPECT_FALSE(document.section("outer.inner").exists());
    // A key may name the section itself: the same rows answer.
    EXPECT_EQ(document.getText("base/arena1.name"), "First arena");
    EXPECT_EQ(document.getText("base/arena1.points", 0), "Spawn");
    EXPECT_EQ(document.lastIndex("base/arena1.points"), 0);
    EXPECT_EQ(document.getText("base/arena2.name"), "");
    // A query answers the same whatever was asked before it.
    EXPECT_EQ(document.getText("name"), "");
    EXPECT_EQ(arena.getText("name"), "First arena");
    EXPECT_EQ(document.getText("name"), "");
}

TEST(Document, ListsTellTheirItemsAndGaps) {
    DocumentBuilder builder;
    add(builder, "m.points(2)", EntryKind::Text, "c");
    add(builder, "m.points(0)", EntryKind::Number, "", 1);
    add(builder, "m.points(0)", EntryKind::Text, "a");
    add(builder, "m.points(0)", EntryKind::Text, "a again");
    const Document document = builder.finish();
    const std::vector<DocumentList> lists = document.lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].key, "m.points");
    ASSERT_EQ(lists[0].items.size(), 2u);  // 0 and 2: 1 is missing
    EXPECT_EQ(lists[0].items[0].index, 0u);
    EXPECT_EQ(lists[0].items[0].text->text, "a again");  // the last text row
    EXPECT_EQ(lists[0].items[1].index, 2u);
    EXPECT_EQ(lists[0].readable, 1u);
    // Of the lists whose items are not all read: this one, not a whole one.
    DocumentBuilder withWhole;
    add(withWhole, "m.points(2)", EntryKind::Text, "c");
    add(withWhole, "m.points(0)", EntryKind::Text, "a");
    add(withWhole, "whole(0)", EntryKind::Text, "a");
    add(withWhole, "whole(1)", EntryKind::Text, "b");
    const Document both = withWhole.finish();
    EXPECT_EQ(both.lists().size(), 2u);
    const std::vector<DocumentList> unread = both.lists(true);
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].key, "m.points");
    EXPECT_EQ(unread[0].readable, 1u);
    const std::vector<const DocumentEntry*> texts = document.section("m").listTexts("points");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "a again");
}

TEST(Document, KeptTextsStayAsTheyWereAcrossItsStorage) {
    // Texts of every size, some longer than a quarter of a block, many
    // blocks in all: each reads back as it was given, NUL bytes included.
    DocumentBuilder builder;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 3000; ++i) {
        const std::size_t size = i % 7 == 0 ? 20000 + i : i % 300;
        texts.push_back(std::string(size, static_cast<char>('a' + i % 26)) + std::string(1, '\0') + std::to_string(i));
    }
    std::vector<std::string_view> kept;
    for (const std::string& text : texts) kept.push_back(builder.keepText(text));
    const Document document = builder.finish();  // the texts go with it
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(kept[i], texts[i]) << "text " << i;
    EXPECT_TRUE(builder.keepText("").empty());
}
