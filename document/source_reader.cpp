// Document::load: reads a source file, one line at a time, into the table.
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "toolkit/finding_list.h"
#include "document/document.h"
#include "document/source_format.h"
#include "platform/files.h"
#include "toolkit/line_reader.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

namespace {


bool beginsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }


// The state of one reading of a source file.
class SourceReader {
public:
    SourceReader(DocumentBuilder& document, Diagnostics* diagnostics)
        : document_(document), diagnostics_(diagnostics) {}

    /// Reads every line `file` hands over (a LineReader, or TextLines).
    template <typename Lines>
    void read(Lines& file);

    /// True when a line that begins with `start` is only passed over.
    bool passedOver(std::string_view start) const;

private:
    void handle(std::string_view line);
    void entryLine(const std::string& trimmed, EntryKind kind);
    void directive(const std::string& trimmed);
    void sectionStart(const std::string& trimmed);
    void sectionEnd(const std::string& trimmed);
    void continuation(std::string_view line);
    void closeList(bool byBrace = false);
    void store(const std::string& key, EntryKind kind, std::string_view text, double number);
    void storeItem(std::uint32_t index, std::string_view text, double number);
    void fill(DocumentEntry& entry, std::string_view text, double number);
    // The path "." alone: a section with an empty name at the top level,
    // which "}" lines do not close.
    bool isLoneEmptySection() const { return isLoneEmptySectionAt(section_); }
    bool isLoneEmptySectionAt(std::int32_t section) const {
        const DocumentPath& path = document_.path(section);
        return path.parent == 0 && path.part.empty();
    }
    // Returns `value` cleaned: a view of `value`, or of cleaned_ when the
    // line-break token changed it, valid until the next call.
    std::string_view cleanValue(std::string_view value);
    void warn(FindingId id, std::vector<std::string> subjects = {}) {
        if (diagnostics_ != nullptr && !utf16_) diagnostics_->add(id, lineNumber_, std::move(subjects));
    }
    void warnAtEnd();
    void recordEnd();
    void warnIfStartedAgain();
    void noticeEncoding(std::string_view line);
    bool roomForSection(const std::string& name) const;

    DocumentBuilder& document_;
    Diagnostics* diagnostics_;
    std::int32_t section_ = 0;  // the path of the open sections
    std::string listName_;
    std::int32_t listIndex_ = -1;
    const DocumentEntry* listFirst_ = nullptr;  // the open list's first item, once stored
    std::int32_t listSection_ = 0;              // the path it was stored under
    EntryKind listKind_ = EntryKind::Text;
    bool inComment_ = false;
    double listNumber_ = 0;
    std::string cleaned_;

    // Only for the warnings.
    std::int32_t lineNumber_ = 0;
    std::int32_t commentLine_ = 0;
    std::int32_t lastSectionLine_ = 0;
    bool listClosedByBrace_ = false;
    bool inIgnoredRun_ = false;
    bool utf16_ = false;
    bool carriageReturnInside_ = false;  // in the first line
    bool sectionsFull_ = false;  // no more sections: nothing more is read
    EntryForm form_ = EntryForm::Plain;  // of the row being stored
    // Where each list was started first, by its section's path, the line
    // that opened the section at the top level (0 for the top level), and
    // its name.
    std::map<std::pair<std::pair<std::int32_t, std::int32_t>, std::string>, std::int32_t> listStarts_;
    std::int32_t openedAt_ = 0;
};

// The lines of a source file held in memory, handed over as LineReader
// hands over those of a file.
class TextLines {
public:
    explicit TextLines(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) { return takeLine(rest_, line); }

private:
    std::string_view rest_;
};

void SourceReader::warnIfStartedAgain() {
    if (diagnostics_ == nullptr) return;
    // A section given again is warned of as a whole: its lists are its own.
    const auto [first, fresh] = listStarts_.try_emplace({{section_, openedAt_}, listName_}, lineNumber_);
    if (fresh) return;
    warn(FindingId::ListStartedAgain, {listName_, toText(first->second)});
}

void SourceReader::recordEnd() {
    SourceEnd end;
    end.inComment = inComment_;
    for (std::int32_t path = section_; path > 0 && !isLoneEmptySectionAt(path);
         path = document_.path(path).parent)
        ++end.openSections;
    document_.setEnd(end);
}

template <typename Lines>
void SourceReader::read(Lines& file) {
    std::string_view line;
    while (document_.document().entryCount() < documentCapacity && !sectionsFull_ && file.next(line)) {
        ++lineNumber_;
        // Notepad's "UTF-8 with BOM" begins the file with a byte-order mark:
        // not part of the first line.
        if (lineNumber_ == 1) line = withoutByteOrderMark(line);
        // A file in UTF-16 shows it from its first lines on.
        if (diagnostics_ != nullptr && lineNumber_ <= 100) noticeEncoding(line);
        handle(trimBlanks(line));
    }
    recordEnd();
    if (diagnostics_ == nullptr) return;
    if (lineNumber_ == 1 && carriageReturnInside_)
        warn(FindingId::CarriageReturnsAlone);
    if (sectionsFull_) return;
    // Past a full table, only lines that would store nothing may follow
    // (the "}" lines that close the last sections, comments); the lines are
    // read for the warnings alone.
    while (document_.document().entryCount() >= documentCapacity && file.next(line)) {
        ++lineNumber_;
        const std::string_view text = trimBlanks(line);
        const bool storesNothing = inComment_ || text.empty() || isPassedOver(lineKindOf(text[0])) ||
                                   lineKindOf(text[0]) == LineKind::SectionEnd;
        if (!storesNothing) {
            warn(FindingId::TableFull, {toText(documentCapacity)});
            return;
        }
        handle(text);
    }
    recordEnd();
    warnAtEnd();  // what is still open at the end
}

bool SourceReader::passedOver(std::string_view start) const {
    // Past a full table a line is looked at for its first byte alone.
    if (inComment_ || document_.document().entryCount() >= documentCapacity) return true;
    const std::string_view text = trimBlanks(start);
    // A comment, a remark, or a line of blanks alone.
    return text.empty() || isPassedOver(lineKindOf(text[0]));
}

bool SourceReader::roomForSection(const std::string& name) const {
    const Document& document = document_.document();
    const auto parts = static_cast<std::int64_t>(sectionPartCount(name));
    return document.pathCount() + parts <= sectionCapacity &&
           document.topLevelSections().size() < static_cast<std::size_t>(sectionCapacity);
}

void SourceReader::noticeEncoding(std::string_view line) {
    if (lineNumber_ == 1) carriageReturnInside_ = endsLinesInCarriageReturns(line);
    if (utf16_) return;
    const bool utf16Mark = lineNumber_ == 1 && line.size() >= 2 &&
                               (beginsWith(line, "\xFF\xFE") || beginsWith(line, "\xFE\xFF"));
    // Text in UTF-16 holds a NUL byte beside nearly every letter.
    const auto nuls = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\0'));
    if (!utf16Mark && (nuls < 2 || nuls * 3 < line.size())) return;
    warn(FindingId::SavedAsUtf16);
    utf16_ = true;  // what is read of it from here on is no use to warn about
}

void SourceReader::warnAtEnd() {
    if (utf16_) return;
    if (inComment_)
        diagnostics_->add(FindingId::BlockCommentOpen, commentLine_);
    if (section_ != 0 && !isLoneEmptySection())
        diagnostics_->add(FindingId::SectionsStillOpen, lastSectionLine_, {document_.pathText(section_)});
}

}  // namespace

namespace {

void SourceReader::handle(std::string_view line) {
    if (line.empty()) return;
    if (closesBlockComment(line)) {
        inComment_ = false;
        return;
    }
    if (inComment_) return;
    const LineKind kind = lineKindOf(line[0]);
    if (kind == LineKind::Other) return continuation(line);
    if (!isPassedOver(kind)) inIgnoredRun_ = false;
    switch (kind) {
        case LineKind::Comment:
            if (opensBlockComment(line)) {
                inComment_ = true;
                commentLine_ = lineNumber_;
            }
            return;
        case LineKind::TextEntry: entryLine(std::string(line), EntryKind::Text); return;
        case LineKind::NumberEntry: entryLine(std::string(line), EntryKind::Number); return;
        case LineKind::Directive: directive(std::string(line)); return;
        case LineKind::SectionStart: sectionStart(std::string(line)); return;
        case LineKind::SectionEnd: sectionEnd(std::string(line)); return;
        case LineKind::Remark: case LineKind::Other: return;
    }
}

void SourceReader::closeList(bool byBrace) {
    listClosedByBrace_ = byBrace && (listClosedByBrace_ || !listName_.empty());
    listName_.clear();
    listIndex_ = -1;
    listFirst_ = nullptr;
}

void SourceReader::store(const std::string& key, EntryKind kind, std::string_view text, double number) {
    fill(*document_.store(section_, key, kind), text, number);
}

// Stores item `index` of the open list.
void SourceReader::storeItem(std::uint32_t index, std::string_view text, double number) {
    // An item after the first: stored beside it, its list's name read once.
    DocumentEntry* const entry = index != 0 && listFirst_ != nullptr && listSection_ == section_
                                     ? document_.storeItemBeside(*listFirst_, index, listKind_)
                                     : document_.storeItem(section_, listName_, index, listKind_);
    if (index == 0) {
        listFirst_ = entry;
        listSection_ = section_;
    }
    fill(*entry, text, number);
}

void SourceReader::fill(DocumentEntry& entry, std::string_view text, double number) {
    if (entry.kind == EntryKind::Text)
        entry.text = document_.keepText(text);
    else
        entry.number = number;
    entry.line = lineNumber_;
    // A "$" line whose key names an item is a list item all the same.
    entry.form = form_ == EntryForm::Plain && entry.item >= 0 ? EntryForm::Indexed : form_;
}

std::string_view SourceReader::cleanValue(std::string_view value) {
    // Most files have no line-break token: the value is a view, no copy.
    if (document_.document().crToken().empty()) return unquoted(value);
    cleaned_ = cleanedValue(value, document_.document().crToken());
    return cleaned_;
}

void SourceReader::entryLine(const std::string& trimmed, EntryKind kind) {
    const bool text = kind == EntryKind::Text;
    const std::string sign(1, text ? textSign : numberSign);
    const EntryLine entry = readEntryLine(trimmed);
    if (entry.listStart) {
        listIndex_ = 0;
        listKind_ = kind;
    } else {
        closeList();
    }
    if (!entry.hasEquals) {
        warn(entry.listStart ? FindingId::ListStartWithoutEquals : FindingId::EntryWithoutEquals, {sign});
        return;
    }
    const std::string name(entry.name);
    if (entry.listStart) {
        listName_ = name;
        listClosedByBrace_ = false;
        warnIfStartedAgain();
        // A number list's first item is read as it stands, not cleaned.
        if (!text) toNumber(std::string(entry.value), listNumber_);
        form_ = EntryForm::ListStart;
        storeItem(0, text ? cleanValue(entry.value) : std::string_view(), listNumber_);
        listIndex_ = 1;
        return;
    }
    form_ = EntryForm::Plain;
    if (text) {
        store(name, kind, cleanValue(entry.value), 0);
    } else {
        double number = 0;  // an empty value too
        toNumber(std::string(cleanValue(entry.value)), number);
        store(name, kind, std::string_view(), number);
    }
}

void SourceReader::directive(const std::string& trimmed) {
    closeList();
    std::string sign;
    if (lineBreakSignOf(trimmed, sign)) document_.setCrToken(std::string(cleanValue(sign)));
}

void SourceReader::sectionStart(const std::string& trimmed) {
    closeList(true);
    const std::string name(sectionNameOf(trimmed));
    if (!roomForSection(name)) {
        warn(FindingId::TooManySections, {toText(sectionCapacity)});
        sectionsFull_ = true;
        return;
    }
    const bool topLevel = section_ == 0;
    if (topLevel) {
        document_.addTopLevelSection(name, lineNumber_);
        openedAt_ = lineNumber_;
    }
    for (const std::string_view part : sectionParts(name)) section_ = document_.childPath(section_, std::string(part));
    if (topLevel) document_.markOpened(section_);
    lastSectionLine_ = lineNumber_;
}

void SourceReader::sectionEnd(const std::string& trimmed) {
    const SectionClose close = readSectionEnd(trimmed);
    if (close.all) {
        section_ = 0;
        openedAt_ = 0;
        return;
    }
    for (std::size_t i = 0; i < close.count; ++i) {
        if (section_ == 0) {
            warn(FindingId::BraceClosesNothing);
            return;  // an empty path stays empty
        }
        // A "}" takes the last part and its "." off the path, except from
        // the path "." alone.
        if (!isLoneEmptySection()) section_ = document_.path(section_).parent;
        if (section_ == 0) openedAt_ = 0;
    }
}

void SourceReader::continuation(std::string_view line) {
    if (listName_.empty()) {
        if (inIgnoredRun_) return;
        inIgnoredRun_ = true;
        if (listClosedByBrace_)
            warn(FindingId::ItemAfterSectionStart);
        else
            warn(FindingId::LineOutsideAnyList);
        return;
    }
    const auto index = static_cast<std::uint32_t>(listIndex_);
    form_ = EntryForm::Continuation;
    if (listKind_ == EntryKind::Text) {
        storeItem(index, cleanValue(line), 0);
    } else {
        toNumber(withoutBlanks(std::string(line)), listNumber_);
        storeItem(index, std::string_view(), listNumber_);
    }
    ++listIndex_;
}

}  // namespace

LoadedDocument loadDocument(const std::string& path, Diagnostics* diagnostics, std::string* bytes) {
    if (bytes != nullptr) {
        // Read whole first: the bytes an edit changes are the bytes read.
        bool opened = false;
        const std::string reason = readWholeFile(path, *bytes, &opened);
        if (!opened) return {Document(), Status::failure(FindingId::CannotOpenSource).because(reason).at(path)};
        if (!reason.empty()) return {Document(), cannotRead(path, reason)};
        return {readDocument(*bytes, diagnostics), Status()};
    }
    const std::unique_ptr<LineReader> opened = openLines(path);
    LineReader& file = *opened;
    if (!file.isOpen())
        return {Document(), Status::failure(FindingId::CannotOpenSource).because(file.failure()).at(path)};
    DocumentBuilder builder;
    SourceReader reader(builder, diagnostics);
    // A line longer than the reader's buffer that is only passed over is
    // not kept whole: a source of any size is read in the memory of its
    // table and of its longest line that stores something.
    file.passOverLongLines([&reader](std::string_view start) { return reader.passedOver(start); });
    reader.read(file);
    if (!file.failure().empty()) return {builder.finish(), cannotRead(path, file.failure())};
    return {builder.finish(), Status()};
}

Document readDocument(std::string_view bytes, Diagnostics* diagnostics) {
    DocumentBuilder builder;
    SourceReader reader(builder, diagnostics);
    TextLines lines(bytes);
    reader.read(lines);
    return builder.finish();
}
