// The document store: a source file read into a fixed table of typed
// entries under dotted key paths, and the queries that read it back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/status.h"

class Diagnostics;  // toolkit/finding_list.h

/// How many entries a Document holds at the most.
constexpr std::int32_t documentCapacity = 11000;

/// How many sections a Document holds at the most: the parts of the key
/// paths, and the sections opened at the top level, each.
constexpr std::int32_t sectionCapacity = 4 * documentCapacity;

/// The kind of a DocumentEntry.
enum class EntryKind : std::uint8_t {
    Text = 0,    ///< made by a "$" line or a text list item
    Number = 1,  ///< made by a "%" line or a number list item
};

/// How the line that made a DocumentEntry wrote it: what an edit of the
/// source must write to give the same kind of row again.
enum class EntryForm : std::uint8_t {
    Plain = 0,         ///< a "$" or "%" line: "$ name = value"
    Indexed = 1,       ///< a "$" or "%" line whose key names an item: "$ points(2) = value"
    ListStart = 2,     ///< the first item of a list, on its "$()" or "%()" line
    Continuation = 3,  ///< a later item of a list, on a line of its own
};

/// One row of the table. Its full key, such as base/arena1.points(2), is the
/// text of its path (every part up to and with the key's last ".") followed
/// by `name` and, for a list item, "(" `item` ")"; Document::keyOf spells it
/// out.
struct DocumentEntry {
    // The fields in the order that packs a row into 56 bytes, a page for
    // every 73 rows.
    std::string_view name;  ///< the key after its last ".": points for points(2), output for output; kept by its Document
    std::string_view text;  ///< the value of a text entry, kept by its Document (Document::keepText); empty for a number
    double number = 0;      ///< the value of a number entry; 0 for a text
    std::int32_t path = 0;  ///< the shared path of its key, an index of Document::paths; 0: none
    std::int32_t item = -1; ///< a list item's index (2 for points(2)); -1 for any other key
    std::int32_t line = 0;  ///< the source-file line that made it, from 1
    EntryKind kind = EntryKind::Text;
    EntryForm form = EntryForm::Plain;
};

/// What the reader had still open when the file ended: what a line added at
/// the end of the file is read inside.
struct SourceEnd {
    bool inComment = false;         ///< a block comment runs to the end
    std::int32_t openSections = 0;  ///< how many "}" lines would close every open section
};

/// One part of a key path, stored once for every row whose key runs
/// through it: the path "base/arena1.lights." is the part "lights" under the
/// part "base/arena1" under the top level.
struct DocumentPath {
    std::int32_t parent = -1;  ///< the path it extends; -1 for the top level itself
    std::string part;          ///< the text between its two "."
    bool holdsRows = false;    ///< a row's key runs through it
    bool opened = false;       ///< a "{" line at the top level opened it
};

/// A section opened at the top level of a source file.
struct TopLevelSection {
    std::string name;
    std::int32_t line = 0;  ///< the line of its "{", from 1
};

/// One list of a Document: its items in index order, as the reader stored
/// them (the generator reads items 0 up to the first missing index).
struct DocumentList {
    std::string key;  ///< the full key of its items without "(index)", such as base/arena1.points
    /// The items, each its index, its last text row (null when it has none)
    /// and the line of its first row.
    struct Item {
        std::uint32_t index = 0;
        const DocumentEntry* text = nullptr;
        std::int32_t line = 0;
    };
    std::vector<Item> items;
    /// How many items a reader of the list reads: those numbered from 0 up
    /// to the first missing index (Document's one rule for it).
    std::size_t readable = 0;
};

class Document;

/// The queries of a Document in one of its sections: each key is looked
/// for under the section's name and ".". A small view, valid as long as its
/// Document; every query answers the same whatever was asked before it.
class DocumentSection {
public:
    /// Returns the highest n such that name(0) to name(n) are all stored in
    /// the section, of either kind; -1 when name(0) is not.
    std::int32_t lastIndex(const std::string& name) const;

    /// Returns the text of the last text entry stored under `key` (blanks
    /// removed), with "(index)" added unless `index` is -1; empty when none.
    std::string getText(const std::string& key, std::int32_t index = -1) const;

    /// Returns the number of the last number entry stored under `key`, as
    /// getText finds it; 0 when none.
    double getNumber(const std::string& key, std::int32_t index = -1) const;

    /// Returns the last text entry that getText would read, or nullptr.
    const DocumentEntry* findText(const std::string& key, std::int32_t index = -1) const;

    /// Returns the last number entry that getNumber would read, or nullptr.
    const DocumentEntry* findNumber(const std::string& key, std::int32_t index = -1) const;

    /// Returns the last text entry of each item name(0) to name(lastIndex),
    /// null for an item that has only numbers: the list as the generator
    /// reads it, in one look-up.
    std::vector<const DocumentEntry*> listTexts(const std::string& name) const;

    /// Returns true when the source file has this section: a "{" line opened
    /// it at the top level, or a row's key runs through it.
    bool exists() const;

    /// The Document's path of this section (a DocumentEntry::path); -1 when
    /// no row or section made it, 0 for the top level.
    std::int32_t path() const { return path_; }

private:
    friend class Document;
    DocumentSection(const Document& document, std::int32_t path) : document_(document), path_(path) {}
    const Document& document_;
    std::int32_t path_;  // -1 when no row or section made it
};

/// One source file after it has been read. The table's rows are allocated
/// once, at full capacity, when the Document is made; the queries find rows
/// through an index built as the rows are stored. Only a DocumentBuilder
/// (the reader) fills it; afterwards it does not change.
class Document {
public:
    /// An empty Document: no entries, no line-break token, no section.
    Document();
    /// Its rows' texts point into its own storage: a copy would share it.
    /// A move takes the storage along; nothing replaces a Document's content.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = delete;

    /// The line-break token: while not empty, each occurrence in a cleaned
    /// value becomes a line feed.
    const std::string& crToken() const { return crToken_; }

    /// How many rows hold stored entries.
    std::int32_t entryCount() const { return entryCount_; }

    /// Row `row` of the table, one of the entryCount() stored rows.
    const DocumentEntry& entry(std::int32_t row) const { return entries_[static_cast<std::size_t>(row)]; }

    /// What was still open when the file ended.
    const SourceEnd& end() const { return end_; }

    /// The sections the reader saw opened at the top level, in file order.
    const std::vector<TopLevelSection>& topLevelSections() const { return topLevelSections_; }

    /// How many key paths it holds, the top level included.
    std::int32_t pathCount() const { return static_cast<std::int32_t>(paths_.size()); }

    /// Returns the queries of the section `name` (trimmed); of the top level
    /// for an empty or blank name.
    DocumentSection section(const std::string& name) const;

    /// The queries of the top level: as section("") answers them.
    std::int32_t lastIndex(const std::string& name) const { return topLevel().lastIndex(name); }
    std::string getText(const std::string& key, std::int32_t index = -1) const { return topLevel().getText(key, index); }
    double getNumber(const std::string& key, std::int32_t index = -1) const { return topLevel().getNumber(key, index); }
    const DocumentEntry* findText(const std::string& key, std::int32_t index = -1) const {
        return topLevel().findText(key, index);
    }
    const DocumentEntry* findNumber(const std::string& key, std::int32_t index = -1) const {
        return topLevel().findNumber(key, index);
    }

    /// Every list of the document, in no particular order; with
    /// `unreadOnly`, only those that hold an item a reader never reads (one
    /// past their first missing index).
    std::vector<DocumentList> lists(bool unreadOnly = false) const;

    /// The rows whose key names no section (settings, and the items of
    /// top-level lists), in the order of the file.
    std::vector<const DocumentEntry*> topLevelRows() const;

    /// Returns the full key of `entry`.
    std::string keyOf(const DocumentEntry& entry) const;
    /// Returns the key path `path` (an entry's DocumentEntry::path).
    const DocumentPath& path(std::int32_t path) const { return paths_[static_cast<std::size_t>(path)]; }

private:
    friend class DocumentBuilder;
    friend class DocumentSection;
    DocumentSection topLevel() const { return DocumentSection(*this, 0); }

    // The builders, for DocumentBuilder.
    DocumentEntry* store(std::int32_t path, std::string_view key, EntryKind kind);
    // `read`: `list` is a row's own name under `path`, with no "." to read.
    DocumentEntry* storeItem(std::int32_t path, std::string_view list, std::uint32_t index, EntryKind kind,
                             bool read = false);
    std::string_view keepText(std::string_view text);
    std::int32_t childPath(std::int32_t parent, const std::string& part);
    std::string pathText(std::int32_t path) const;

    std::string crToken_;
    SourceEnd end_;
    std::int32_t entryCount_ = 0;
    std::vector<DocumentEntry> entries_;  // room for documentCapacity rows, made once
    std::vector<TopLevelSection> topLevelSections_;
    std::vector<DocumentPath> paths_;  // every key path of the rows, each once; path 0 is the top level

    // The rows that answer for one full key.
    struct KeyRows {
        std::int32_t firstRow = -1;
        std::int32_t lastText = -1;
        std::int32_t lastNumber = -1;
    };
    // A path and a name under it: a key of the index, or a path's part.
    struct PathAndName {
        std::int32_t path;
        std::string name;
        bool operator==(const PathAndName& other) const { return path == other.path && name == other.name; }
    };
    struct Hash {
        std::size_t operator()(const PathAndName& key) const;
    };
    using ListRows = std::vector<KeyRows>;  // a list's items by index
    // How many items of `items` are read: from 0 up to the first gap.
    static std::size_t readableItems(const ListRows& items);
    std::int32_t findChild(std::int32_t parent, std::string_view part) const;
    std::int32_t findPath(std::string_view text, std::int32_t from) const;
    const KeyRows* findKey(std::int32_t path, std::string_view key) const;
    const KeyRows* findQuery(std::int32_t path, const std::string& key, std::int32_t index) const;
    const ListRows* findList(std::int32_t path, std::string_view name) const;
    KeyRows& rowsFor(DocumentEntry& entry, std::string_view name);
    DocumentEntry* newRow(std::int32_t& path, std::string_view& key, EntryKind kind, bool read = false);

    // The texts of the rows, packed into large blocks: one allocation for
    // many rows, not one a row.
    std::vector<std::unique_ptr<char[]>> textBlocks_;
    char* textRoom_ = nullptr;  // the free part of the last block
    std::size_t textRoomSize_ = 0;

    std::unordered_map<PathAndName, std::int32_t, Hash> children_;  // a path's parent and part -> the path
    // The rows of each key: list items, the most of them, by their list's
    // path and name and their index; every other key by its path and name.
    std::unordered_map<PathAndName, ListRows, Hash> lists_;
    std::unordered_map<PathAndName, KeyRows, Hash> index_;
    // The list stored into last, which the next item most likely belongs to.
    const PathAndName* storedListKey_ = nullptr;  // the list an item was last stored in
    ListRows* storedList_ = nullptr;
};

/// Builds a Document row by row, as the source-file reader does, and hands
/// it over finished.
class DocumentBuilder {
public:
    /// Stores an entry of `kind` in the next free row, under the key made of
    /// path `path` and `key` (which may hold "." of its own), and indexes it.
    /// Returns the row, or nullptr when the table is full.
    DocumentEntry* store(std::int32_t path, std::string_view key, EntryKind kind) {
        return document_.store(path, key, kind);
    }

    /// The same for the key `list` + "(" + `index` + ")".
    DocumentEntry* storeItem(std::int32_t path, std::string_view list, std::uint32_t index, EntryKind kind) {
        return document_.storeItem(path, list, index, kind);
    }

    /// The same for item `index` of the list of `item`, a row that
    /// storeItem returned: under the path and the name it was stored under,
    /// which need not be read again.
    DocumentEntry* storeItemBeside(const DocumentEntry& item, std::uint32_t index, EntryKind kind) {
        return document_.storeItem(item.path, item.name, index, kind, true);
    }

    /// Copies `text` into the Document's own storage, where it stays as long
    /// as the Document does, and returns the copy.
    std::string_view keepText(std::string_view text) { return document_.keepText(text); }

    /// Returns the path `parent` followed by `part` and ".", made when it is new.
    std::int32_t childPath(std::int32_t parent, const std::string& part) { return document_.childPath(parent, part); }

    /// Returns the path `path`.
    const DocumentPath& path(std::int32_t path) const { return document_.paths_[static_cast<std::size_t>(path)]; }

    /// Returns the text of path `path`: each part followed by ".".
    std::string pathText(std::int32_t path) const { return document_.pathText(path); }

    /// Sets the line-break token.
    void setCrToken(std::string token) { document_.crToken_ = std::move(token); }

    /// Records a section opened at the top level.
    void addTopLevelSection(std::string name, std::int32_t line) {
        document_.topLevelSections_.push_back({std::move(name), line});
    }

    /// Records what was still open at the end of the file.
    void setEnd(const SourceEnd& end) { document_.end_ = end; }

    /// Records that a "{" line at the top level opened the path `path`.
    void markOpened(std::int32_t path) { document_.paths_[static_cast<std::size_t>(path)].opened = true; }

    /// The Document so far.
    const Document& document() const { return document_; }

    /// Hands the Document over; the builder is then empty.
    Document finish() { return std::move(document_); }

private:
    Document document_;
};

/// A source file read into a Document, and how the reading went.
struct LoadedDocument {
    Document document;
    /// Ok when the file was read (also when it held nothing usable). When
    /// it cannot be opened, FindingId::CannotOpenSource with the system's
    /// reason (the document is empty); when reading it broke off,
    /// FindingId::CannotReadToTheEnd.
    Status status;
};

/// Reads the source file at `path`, opened for reading only, into a new
/// Document: the one reading of a source file. Adds what the reader had to
/// skip to `diagnostics` when given, in the order of the lines. With
/// `bytes`, the file is read whole into it first (for an edit of the very
/// bytes read), else line by line.
LoadedDocument loadDocument(const std::string& path, Diagnostics* diagnostics = nullptr, std::string* bytes = nullptr);

/// Returns the Document of a source file whose bytes are `bytes` (read
/// already), read line by line exactly as loadDocument reads a file; the
/// rows' lines number the lines of `bytes`. Adds warnings to `diagnostics`
/// when given. Never fails.
Document readDocument(std::string_view bytes, Diagnostics* diagnostics = nullptr);
