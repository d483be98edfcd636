// The document store: a source file read into a fixed table of typed
// entries under dotted key paths, and the queries that read it back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/status.h"

class Diagnostics;

/// How many entries a Document holds at the most.
constexpr std::int32_t documentCapacity = 11000;

/// The kind of a DocumentEntry.
enum class EntryKind : std::int32_t {
    Text = 0,    ///< made by a "$" line or a text list item
    Number = 1,  ///< made by a "%" line or a number list item
};

/// One row of the table. Its full key, such as base/arena1.points(2), is the
/// text of its path (every part up to and with the key's last ".") followed
/// by `name` and, for a list item, "(" `item` ")"; Document::keyOf spells it
/// out.
struct DocumentEntry {
    std::int32_t path = 0;  ///< the shared path of its key, an index of Document::paths; 0: none
    std::string name;       ///< the key after its last ".": points for points(2), output for output
    std::int32_t item = -1; ///< a list item's index (2 for points(2)); -1 for any other key
    std::string_view text;  ///< the value of a text entry, kept by its Document (Document::keepText); empty for a number
    double number = 0;      ///< the value of a number entry; 0 for a text
    EntryKind kind = EntryKind::Text;
    std::int32_t line = 0;  ///< the source-file line that made it, from 1
};

/// One part of a key path, stored once for every row whose key runs
/// through it: the path "base/arena1.lights." is the part "lights" under the
/// part "base/arena1" under the top level.
struct DocumentPath {
    std::int32_t parent = -1;  ///< the path it extends; -1 for the top level itself
    std::string part;          ///< the text between its two "."
    bool holdsRows = false;    ///< a row's key runs through it
};

/// A section opened at the top level of a source file.
struct DocumentSection {
    std::string name;
    std::int32_t line = 0;  ///< the line of its "{", from 1
};

/// One source file after it has been read. The table's rows are allocated
/// once, at full capacity, when the Document is made; the queries find rows
/// through an index built as the rows are stored.
class Document {
public:
    /// An empty Document: no entries, no line-break token, no section.
    Document();
    /// Its rows' texts point into its own storage: a copy would share it.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// The line-break token: while not empty, each occurrence in a cleaned
    /// value becomes a line feed.
    std::string crToken;
    /// How many rows of `entries` hold stored entries.
    std::int32_t entryCount = 0;
    /// The table, `documentCapacity` rows; rows from `entryCount` on are empty.
    std::vector<DocumentEntry> entries;
    /// What every query puts before its key: empty, or ending in ".".
    std::string sectionPrefix;
    /// The sections the reader saw opened at the top level, in file order.
    std::vector<DocumentSection> topLevelSections;
    /// Every key path of the rows, each once; path 0 is the top level.
    std::vector<DocumentPath> paths;

    /// Reads the source file at `path` into the table, opened for reading
    /// only. Ok when the file was read (also when it held nothing usable).
    /// When it cannot be opened, fails with only the system's reason (the
    /// table stays empty: a run goes on as for an empty file); when reading
    /// it broke off, fails with the "ERROR : Cannot read" message. Reports
    /// what the reader had to skip to `diagnostics` when given, at once.
    Status load(const std::string& path, Diagnostics* diagnostics = nullptr);

    /// Makes later queries look in the section `name` (trimmed); the top
    /// level for an empty or blank name.
    void setSection(const std::string& name);

    /// Returns the highest n such that name(0) to name(n) are all stored in
    /// the current section, of either kind; -1 when name(0) is not.
    std::int32_t lastIndex(const std::string& name) const;

    /// Returns the text of the last text entry stored under `key` (blanks
    /// removed), with "(index)" added unless `index` is -1; empty when none.
    std::string getText(const std::string& key, std::int32_t index = -1) const;

    /// Returns the number of the last number entry stored under `key`, as
    /// getText finds it; 0 when none.
    double getNumber(const std::string& key, std::int32_t index = -1) const;

    /// Returns the last text entry that getText would read, or nullptr.
    const DocumentEntry* findText(const std::string& key, std::int32_t index = -1) const;

    /// Stores an entry of `kind` in the next free row, under the key made of
    /// path `path` and `key` (which may hold "." of its own), and indexes it.
    /// Returns the row, or nullptr when the table is full.
    DocumentEntry* store(std::int32_t path, std::string_view key, EntryKind kind);

    /// The same for the key `list` + "(" + `index` + ")".
    DocumentEntry* storeItem(std::int32_t path, std::string_view list, std::uint32_t index, EntryKind kind);

    /// Copies `text` into the Document's own storage, where it stays as long
    /// as the Document does, and returns the copy.
    std::string_view keepText(std::string_view text);

    /// Returns the path `parent` followed by `part` and ".", made when it is new.
    std::int32_t childPath(std::int32_t parent, const std::string& part);

    /// Returns the path whose text is `pathText` (empty or ending in "."),
    /// or -1 when no row or section made it.
    std::int32_t findPath(const std::string& pathText) const;

    /// Returns the text of path `path`: each part followed by ".".
    std::string pathText(std::int32_t path) const;

    /// Returns the full key of `entry`.
    std::string keyOf(const DocumentEntry& entry) const;

private:
    // The rows that answer for one full key.
    struct KeyRows {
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
    std::int32_t findChild(std::int32_t parent, std::string_view part) const;
    std::int32_t findPath(std::string_view text, std::int32_t from) const;
    const KeyRows* findKey(std::int32_t path, std::string_view key) const;
    const KeyRows* findQuery(const std::string& key, std::int32_t index) const;
    const ListRows* findList(std::int32_t path, std::string_view name) const;
    KeyRows& rowsFor(const DocumentEntry& entry);
    DocumentEntry* newRow(std::int32_t& path, std::string_view& key, EntryKind kind);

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
    mutable std::string cachedPrefix_;    // the section prefix whose path is cachedPath_
    mutable std::int32_t cachedPath_ = 0;
    mutable PathAndName probe_{0, {}};    // a key looked for, kept to reuse its memory
    // The lists stored into and looked up last, which the next item most
    // likely belongs to.
    PathAndName storedListKey_{-1, {}};
    ListRows* storedList_ = nullptr;
    mutable PathAndName foundListKey_{-1, {}};
    mutable const ListRows* foundList_ = nullptr;
};
