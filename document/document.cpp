#include "document/document.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

Document::Document() : paths_(1) {
    // Room for the whole table at once, so that a row never moves; its
    // memory is touched only as rows are stored.
    entries_.reserve(static_cast<std::size_t>(documentCapacity));
}

namespace {

// Splits a key's last part "name(12)" into "name" and 12, when the index is
// written as a list item's is (decimal, no leading zero) and lies within the
// table's capacity; false for any other key.
bool splitItem(std::string_view key, std::string_view& list, std::uint32_t& index) {
    if (key.size() < 3 || key.back() != ')') return false;
    const std::string_view::size_type open = key.rfind('(');
    const std::string_view::size_type digits = key.size() - 2 - open;
    if (open == std::string_view::npos || digits == 0 || digits > 5 || (digits > 1 && key[open + 1] == '0'))
        return false;
    index = 0;
    for (std::string_view::size_type i = open + 1; i + 1 < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        index = index * 10 + static_cast<std::uint32_t>(key[i] - '0');
    }
    if (index >= static_cast<std::uint32_t>(documentCapacity)) return false;
    list = key.substr(0, open);
    return true;
}

// True when a query's key is a list's name as it is stored: no "." (which
// would name a section) and no blank (which the queries drop).
bool isListName(std::string_view key) {
    return std::none_of(key.begin(), key.end(), [](char c) { return c == '.' || isBlank(c); });
}

}  // namespace

std::string_view Document::keepText(std::string_view text) {
    if (text.empty()) return {};
    constexpr std::size_t blockSize = 1 << 16;
    char* kept;
    if (text.size() > textRoomSize_) {
        // A long text gets a block of its own; the last block keeps its room.
        const bool own = text.size() > blockSize / 4;
        const std::size_t size = own ? text.size() : blockSize;
        textBlocks_.emplace_back(new char[size]);  // not filled: each byte is written before it is read
        kept = textBlocks_.back().get();
        if (!own) {
            textRoom_ = kept + text.size();
            textRoomSize_ = size - text.size();
        }
    } else {
        kept = textRoom_;
        textRoom_ += text.size();
        textRoomSize_ -= text.size();
    }
    std::memcpy(kept, text.data(), text.size());
    return std::string_view(kept, text.size());
}

std::size_t Document::Hash::operator()(const PathAndName& key) const {
    return std::hash<std::string_view>()(key.name) * 31 + static_cast<std::size_t>(key.path);
}

std::int32_t Document::childPath(std::int32_t parent, const std::string& part) {
    const auto [found, made] = children_.emplace(PathAndName{parent, part}, static_cast<std::int32_t>(paths_.size()));
    if (made) paths_.push_back({parent, part, false, false});
    return found->second;
}

std::int32_t Document::findChild(std::int32_t parent, std::string_view part) const {
    const auto found = children_.find(PathAndName{parent, std::string(part)});
    return found == children_.end() ? -1 : found->second;
}

// The path `text` (each part followed by ".") under the path `from`; -1 when none.
std::int32_t Document::findPath(std::string_view text, std::int32_t from) const {
    std::int32_t path = from;
    for (std::string_view::size_type start = 0, dot; path >= 0 && (dot = text.find('.', start)) != std::string_view::npos;
         start = dot + 1)
        path = findChild(path, text.substr(start, dot - start));
    return path;
}

std::string Document::pathText(std::int32_t path) const {
    std::vector<const std::string*> parts;
    for (; path > 0; path = paths_[static_cast<std::size_t>(path)].parent)
        parts.push_back(&paths_[static_cast<std::size_t>(path)].part);
    std::string text;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) text += **part + ".";
    return text;
}

std::string Document::keyOf(const DocumentEntry& entry) const {
    std::string key = pathText(entry.path);
    key += entry.name;
    if (entry.item >= 0) {
        key += '(';
        appendText(key, entry.item);
        key += ')';
    }
    return key;
}

// Takes the next free row for a key of path `path` and `key`, and leaves in
// them the key's own path and its last part.
DocumentEntry* Document::newRow(std::int32_t& path, std::string_view& key, EntryKind kind, bool read) {
    if (entryCount_ >= documentCapacity) return nullptr;
    // Each "." of the key ends a part of its path.
    std::string_view::size_type start = 0;
    if (!read)
        for (std::string_view::size_type dot; (dot = key.find('.', start)) != std::string_view::npos; start = dot + 1)
            path = childPath(path, std::string(key.substr(start, dot - start)));
    key.remove_prefix(start);
    DocumentEntry& entry = entries_.emplace_back();
    ++entryCount_;
    entry.path = path;
    entry.kind = kind;
    for (std::int32_t p = path; p > 0 && !paths_[static_cast<std::size_t>(p)].holdsRows;
         p = paths_[static_cast<std::size_t>(p)].parent)
        paths_[static_cast<std::size_t>(p)].holdsRows = true;
    return &entry;
}

DocumentEntry* Document::store(std::int32_t path, std::string_view key, EntryKind kind) {
    DocumentEntry* entry = newRow(path, key, kind);
    if (entry == nullptr) return nullptr;
    std::string_view list;
    std::uint32_t index = 0;
    const bool item = splitItem(key, list, index);
    if (item) entry->item = static_cast<std::int32_t>(index);
    KeyRows& rows = rowsFor(*entry, item ? list : key);
    if (rows.firstRow < 0) rows.firstRow = entryCount_ - 1;
    (kind == EntryKind::Text ? rows.lastText : rows.lastNumber) = entryCount_ - 1;
    return entry;
}

DocumentEntry* Document::storeItem(std::int32_t path, std::string_view list, std::uint32_t index, EntryKind kind,
                                   bool read) {
    if (index >= static_cast<std::uint32_t>(documentCapacity)) {
        std::string key(list);
        key += '(';
        appendText(key, index);
        key += ')';
        return store(path, key, kind);
    }
    DocumentEntry* entry = newRow(path, list, kind, read);
    if (entry == nullptr) return nullptr;
    entry->item = static_cast<std::int32_t>(index);
    KeyRows& rows = rowsFor(*entry, list);
    if (rows.firstRow < 0) rows.firstRow = entryCount_ - 1;
    (kind == EntryKind::Text ? rows.lastText : rows.lastNumber) = entryCount_ - 1;
    return entry;
}

// The rows of the key of `entry`, whose name is `name`, made when they are
// new; the entry's name becomes a view of the index's own copy.
Document::KeyRows& Document::rowsFor(DocumentEntry& entry, std::string_view name) {
    if (entry.item < 0) {
        const auto found = index_.try_emplace(PathAndName{entry.path, std::string(name)}).first;
        entry.name = found->first.name;  // an element of the index stays where it is
        return found->second;
    }
    // The list stored last, mostly; its own name is the same text.
    const std::string_view stored = storedList_ == nullptr ? std::string_view() : storedListKey_->name;
    if (storedList_ == nullptr || storedListKey_->path != entry.path ||
        ((stored.data() != name.data() || stored.size() != name.size()) && stored != name)) {
        const auto found = lists_.try_emplace(PathAndName{entry.path, std::string(name)}).first;
        storedListKey_ = &found->first;
        storedList_ = &found->second;
    }
    entry.name = storedListKey_->name;
    const auto index = static_cast<std::size_t>(entry.item);
    if (storedList_->size() == index)
        storedList_->emplace_back();  // the next item, as lists mostly come
    else if (storedList_->size() < index)
        storedList_->resize(index + 1);
    return (*storedList_)[index];
}

// The list `name` under the path `path`, or nullptr.
const Document::ListRows* Document::findList(std::int32_t path, std::string_view name) const {
    const auto found = lists_.find(PathAndName{path, std::string(name)});
    return found == lists_.end() ? nullptr : &found->second;
}

// The rows of the key `key` under the path `path`, the key's own "." parts
// included; nullptr when none.
const Document::KeyRows* Document::findKey(std::int32_t path, std::string_view key) const {
    const std::string_view::size_type lastDot = key.rfind('.');
    if (lastDot != std::string_view::npos) {
        path = findPath(key.substr(0, lastDot + 1), path);
        key.remove_prefix(lastDot + 1);
    }
    if (path < 0) return nullptr;
    std::string_view list;
    std::uint32_t index = 0;
    if (splitItem(key, list, index)) {
        const ListRows* rows = findList(path, list);
        return rows == nullptr || rows->size() <= index ? nullptr : &(*rows)[index];
    }
    const auto found = index_.find(PathAndName{path, std::string(key)});
    return found == index_.end() ? nullptr : &found->second;
}

DocumentSection Document::section(const std::string& name) const {
    const std::string trimmed = std::string(trimBlanks(name));
    if (trimmed.empty()) return topLevel();
    return DocumentSection(*this, findPath(std::string_view(trimmed + "."), 0));
}

// The rows that answer a query for `key` and `index` in the section of path
// `path`.
const Document::KeyRows* Document::findQuery(std::int32_t path, const std::string& key, std::int32_t index) const {
    // Every row whose key begins with the section's name runs through its path.
    if (path < 0) return nullptr;
    // The common query, a list item by its index: straight to the list.
    if (index >= 0 && index < documentCapacity && isListName(key)) {
        const ListRows* items = findList(path, key);
        return items == nullptr || items->size() <= static_cast<std::size_t>(index)
                   ? nullptr
                   : &(*items)[static_cast<std::size_t>(index)];
    }
    std::string name;
    for (const char c : key)
        if (c != ' ' && c != '\t') name += c;
    if (index != -1) {
        name += '(';
        appendText(name, static_cast<std::uint32_t>(index));
        name += ')';
    }
    return findKey(path, name);
}

std::vector<DocumentList> Document::lists(bool unreadOnly) const {
    std::vector<DocumentList> lists;
    for (const auto& [key, rows] : lists_) {
        const std::size_t readable = readableItems(rows);
        if (unreadOnly && std::none_of(rows.begin() + static_cast<std::ptrdiff_t>(readable), rows.end(),
                                       [](const KeyRows& item) { return item.firstRow >= 0; }))
            continue;
        DocumentList list{pathText(key.path) + key.name, {}};
        list.items.reserve(rows.size());
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const KeyRows& item = rows[index];
            if (item.firstRow < 0) continue;
            list.items.push_back({static_cast<std::uint32_t>(index),
                                  item.lastText < 0 ? nullptr : &entries_[static_cast<std::size_t>(item.lastText)],
                                  entries_[static_cast<std::size_t>(item.firstRow)].line});
        }
        list.readable = readable;
        lists.push_back(std::move(list));
    }
    return lists;
}

std::size_t Document::readableItems(const ListRows& items) {
    std::size_t count = 0;
    while (count < items.size() && items[count].firstRow >= 0) ++count;
    return count;
}


std::vector<const DocumentEntry*> Document::topLevelRows() const {
    std::vector<const DocumentEntry*> rows;
    for (std::int32_t row = 0; row < entryCount_; ++row)
        if (entries_[static_cast<std::size_t>(row)].path == 0) rows.push_back(&entries_[static_cast<std::size_t>(row)]);
    return rows;
}

std::int32_t DocumentSection::lastIndex(const std::string& name) const {
    // The path of name(0), name(1), ... is the same for every index.
    const std::string::size_type lastDot = name.rfind('.');
    const std::int32_t path =
        lastDot == std::string::npos ? path_ : document_.findPath(std::string_view(name).substr(0, lastDot + 1), path_);
    if (path < 0) return -1;
    // name(0), name(1), ... are the items of the list `name`.
    const Document::ListRows* items =
        document_.findList(path, std::string_view(name).substr(lastDot == std::string::npos ? 0 : lastDot + 1));
    return items == nullptr ? -1 : static_cast<std::int32_t>(Document::readableItems(*items)) - 1;
}

std::vector<const DocumentEntry*> DocumentSection::listTexts(const std::string& name) const {
    std::vector<const DocumentEntry*> texts(static_cast<std::size_t>(lastIndex(name) + 1));
    const Document::ListRows* items = path_ >= 0 && isListName(name) ? document_.findList(path_, name) : nullptr;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        // A plain name straight from its list, as findText reads it.
        const std::int32_t row = items != nullptr ? (*items)[index].lastText : -1;
        texts[index] = items != nullptr ? (row < 0 ? nullptr : &document_.entry(row))
                                        : findText(name, static_cast<std::int32_t>(index));
    }
    return texts;
}

bool DocumentSection::exists() const {
    if (path_ <= 0) return false;
    const DocumentPath& path = document_.paths_[static_cast<std::size_t>(path_)];
    return path.holdsRows || path.opened;
}

const DocumentEntry* DocumentSection::findText(const std::string& key, std::int32_t index) const {
    const Document::KeyRows* rows = document_.findQuery(path_, key, index);
    return rows == nullptr || rows->lastText < 0 ? nullptr : &document_.entry(rows->lastText);
}

std::string DocumentSection::getText(const std::string& key, std::int32_t index) const {
    const DocumentEntry* entry = findText(key, index);
    return entry == nullptr ? std::string() : std::string(entry->text);
}

const DocumentEntry* DocumentSection::findNumber(const std::string& key, std::int32_t index) const {
    const Document::KeyRows* rows = document_.findQuery(path_, key, index);
    return rows == nullptr || rows->lastNumber < 0 ? nullptr : &document_.entry(rows->lastNumber);
}

double DocumentSection::getNumber(const std::string& key, std::int32_t index) const {
    const DocumentEntry* entry = findNumber(key, index);
    return entry == nullptr ? 0 : entry->number;
}
