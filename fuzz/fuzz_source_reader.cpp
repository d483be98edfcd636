// Fuzzes the source-file reader, its queries and the source checks; the
// queries, which go through the document's index, must answer exactly as a
// plain scan of the rows' full keys does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>

#include "document/document.h"
#include "fuzz/fuzz_files.h"
#include "platform/files.h"
#include "menu/menu.h"
#include "generator/source_checks.h"
#include "toolkit/report.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"
#include "toolkit/finding_list.h"

namespace {

// The answers of a plain backward scan over every row, by full key.
class PlainScan {
public:
    // Takes each row's full key once, in row order, so that keys_[row] pairs with
    // document.entry(row); it keeps a reference, so the document must outlive the scan.
    explicit PlainScan(const Document& document) : document_(document) {
        for (std::int32_t row = 0; row < document.entryCount(); ++row) keys_.push_back(document.keyOf(document.entry(row)));
    }

    // Walks the rows from last to first, so among rows with the same full key and kind the one
    // nearest the end answers; nullptr when none matches. `row-- > 0` tests before it decrements,
    // so row 0 is visited and the unsigned count never wraps.
    const DocumentEntry* last(const std::string& key, EntryKind kind) const {
        for (std::size_t row = keys_.size(); row-- > 0;)
            if (keys_[row] == key && document_.entry(static_cast<std::int32_t>(row)).kind == kind)
                return &document_.entry(static_cast<std::int32_t>(row));
        return nullptr;
    }

    // Any kind of row counts; the key must match whole.
    bool has(const std::string& key) const {
        for (const std::string& k : keys_)
            if (k == key) return true;
        return false;
    }

    // Counts up from base(0) while each key exists, so the result ends an unbroken run: with
    // name(0), name(1) and name(3) it returns 1, and without name(0) it returns -1.
    std::int32_t lastIndex(const std::string& base) const {
        std::int32_t index = 0;
        while (has(base + "(" + std::to_string(index) + ")")) ++index;
        return index - 1;
    }

    const std::vector<std::string>& keys() const { return keys_; }

private:
    const Document& document_;
    std::vector<std::string> keys_;
};

// Asks `document` for `key` in the section `section` and compares each
// answer with the plain scan's.
void compareQueries(const Document& document, const PlainScan& plain, const std::string& section, const std::string& key) {
    // The section's trimmed name and a dot go before the key without its blanks, as in the full
    // keys: section " a " and key "b c" give "a.bc"; the empty section adds no prefix.
    const DocumentSection queries = document.section(section);
    const std::string trimmed = std::string(trimBlanks(section));
    const std::string prefix = trimmed.empty() ? std::string() : trimmed + ".";
    const std::string full = prefix + withoutBlanks(key);
    const DocumentEntry* text = plain.last(full, EntryKind::Text);
    const DocumentEntry* number = plain.last(full, EntryKind::Number);
    // The index must give the very entry pointer the backward scan finds, not just an equal one,
    // so the last of repeated keys wins in both.
    if (queries.findText(key) != text || queries.findNumber(key) != number) __builtin_trap();
    if (queries.getText(key) != (text == nullptr ? std::string() : std::string(text->text))) __builtin_trap();
    const double expected = number == nullptr ? 0 : number->number;
    const double got = queries.getNumber(key);
    // A NaN never equals itself, so two NaNs count as the same answer.
    if (!(got == expected || (got != got && expected != expected))) __builtin_trap();
    // The key as a list: name(0), name(1), ...
    const std::string::size_type open = key.rfind('(');
    // For a key such as "name(2)", the text before its last "(" is asked as a list base too.
    if (open != std::string::npos && queries.lastIndex(key.substr(0, open)) != plain.lastIndex(prefix + key.substr(0, open)))
        __builtin_trap();
    if (queries.lastIndex(key) != plain.lastIndex(prefix + key)) __builtin_trap();
    // listTexts holds one text per index of the unbroken run: lastIndex + 1, so none when base(0)
    // is missing.
    if (queries.listTexts(key).size() != static_cast<std::size_t>(plain.lastIndex(prefix + key) + 1)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("source.txt", data, size);
    Diagnostics diagnostics("source.txt");
    const LoadedDocument loaded = loadDocument(path, &diagnostics);
    // Any bytes must load with an ok status.
    if (!loaded.status.ok()) __builtin_trap();
    const Document& document = loaded.document;
    // The same file through a small buffer reads the same.
    {
        const std::unique_ptr<LineReader> wholeFile = openLines(path);
        // A buffer of 1 to 61 bytes, taken from the size, so lines span several fills; both
        // readers must give the same lines and end on the same call.
        const std::unique_ptr<LineReader> smallFile = openLines(path, 1 + size % 61);
        LineReader& whole = *wholeFile;
        LineReader& small = *smallFile;
        std::string a, b;
        for (;;) {
            const bool more = whole.next(a);
            if (more != small.next(b) || a != b) __builtin_trap();
            if (!more) break;
        }
    }
    {
        const PlainScan plain(document);
        // At most 200 rows, since each plain query walks every row.
        for (std::size_t row = 0; row < plain.keys().size() && row < 200; ++row) {
            const std::string& key = plain.keys()[row];
            // Each key asked whole with no section, split at its first dot into section and rest,
            // and with "x" added, which may miss.
            compareQueries(document, plain, "", key);
            const std::string::size_type dot = key.find('.');
            if (dot != std::string::npos) compareQueries(document, plain, key.substr(0, dot), key.substr(dot + 1));
            compareQueries(document, plain, "", key + "x");
        }
    }
    // The menu is read and checked only so that neither may crash; the check's result is dropped.
    const Menu menu = readMenu(document);
    (void)checkSource(document, menu, path);
    // The menu holds what the queries give.
    if (static_cast<std::int32_t>(menu.maps.size()) != document.lastIndex("maps") + 1) __builtin_trap();
    for (std::size_t map = 0; map < menu.maps.size() && map < 50; ++map) {
        const DocumentSection section = document.section(menu.maps[map].name);
        // Each of the first 50 maps holds as many points as its section's unbroken "points" list.
        if (static_cast<std::int32_t>(menu.maps[map].points.size()) != section.lastIndex("points") + 1) __builtin_trap();
        // Each point keeps the very entry findText gives for its index.
        for (std::size_t point = 0; point < menu.maps[map].points.size() && point < 50; ++point)
            if (menu.maps[map].points[point].entry != section.findText("points", static_cast<std::int32_t>(point)))
                __builtin_trap();
    }
    return 0;
}
