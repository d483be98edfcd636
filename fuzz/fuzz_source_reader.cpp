// Fuzzes the source-file reader, its queries and the source checks; the
// queries, which go through the document's index, must answer exactly as a
// plain scan of the rows' full keys does.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "document/diagnostics.h"
#include "document/document.h"
#include "fuzz/fuzz_files.h"
#include "generator/source_checks.h"
#include "toolkit/console.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"

namespace {

// The answers of a plain backward scan over every row, by full key.
class PlainScan {
public:
    explicit PlainScan(const Document& document) : document_(document) {
        for (std::int32_t row = 0; row < document.entryCount; ++row)
            keys_.push_back(document.keyOf(document.entries[static_cast<std::size_t>(row)]));
    }

    const DocumentEntry* last(const std::string& key, EntryKind kind) const {
        for (std::size_t row = keys_.size(); row-- > 0;)
            if (keys_[row] == key && document_.entries[row].kind == kind) return &document_.entries[row];
        return nullptr;
    }

    bool has(const std::string& key) const {
        for (const std::string& k : keys_)
            if (k == key) return true;
        return false;
    }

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
void compareQueries(Document& document, const PlainScan& plain, const std::string& section, const std::string& key) {
    document.setSection(section);
    const std::string trimmed = globalToolkit.removeBlanks(section, true);
    const std::string prefix = trimmed.empty() ? std::string() : trimmed + ".";
    const std::string full = prefix + globalToolkit.removeBlanks(key, false);
    const DocumentEntry* text = plain.last(full, EntryKind::Text);
    const DocumentEntry* number = plain.last(full, EntryKind::Number);
    if (document.findText(key) != text) __builtin_trap();
    if (document.getText(key) != (text == nullptr ? std::string() : std::string(text->text))) __builtin_trap();
    const double expected = number == nullptr ? 0 : number->number;
    const double got = document.getNumber(key);
    if (!(got == expected || (got != got && expected != expected))) __builtin_trap();
    // The key as a list: name(0), name(1), ...
    const std::string::size_type open = key.rfind('(');
    if (open != std::string::npos && document.lastIndex(key.substr(0, open)) != plain.lastIndex(prefix + key.substr(0, open)))
        __builtin_trap();
    if (document.lastIndex(key) != plain.lastIndex(prefix + key)) __builtin_trap();
    document.setSection("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("source.txt", data, size);
    Document document;
    std::ostringstream messages, warnings;
    Console console(messages, warnings);
    Diagnostics diagnostics("source.txt", console);
    if (!document.load(path, &diagnostics).ok()) __builtin_trap();
    // The same file through a small buffer reads the same.
    {
        LineReader whole(path);
        LineReader small(path, 1 + size % 61);
        std::string a, b;
        for (;;) {
            const bool more = whole.next(a);
            if (more != small.next(b) || a != b) __builtin_trap();
            if (!more) break;
        }
    }
    {
        const PlainScan plain(document);
        for (std::size_t row = 0; row < plain.keys().size() && row < 200; ++row) {
            const std::string& key = plain.keys()[row];
            compareQueries(document, plain, "", key);
            const std::string::size_type dot = key.find('.');
            if (dot != std::string::npos) compareQueries(document, plain, key.substr(0, dot), key.substr(dot + 1));
            compareQueries(document, plain, "", key + "x");
        }
    }
    checkSource(document, diagnostics);
    diagnostics.flush();
    const std::int32_t lastMap = document.lastIndex("maps");
    for (std::int32_t map = 0; map <= lastMap && map < 50; ++map) {
        document.setSection(document.getText("maps", map));
        const std::int32_t lastPoint = document.lastIndex("points");
        for (std::int32_t point = 0; point <= lastPoint && point < 50; ++point) document.getText("points", point);
        document.getNumber("name");
        document.setSection("");
    }
    return 0;
}
