/*
 * Splits source bytes into lines and builds the text of source lines for edits. sourceLines
 * records each line's byte range and line end, and lineEndOf picks the line end that edits use.
 * The value helpers repeat the reader's cleaning: unquoted, then cleanedValue with the line-break
 * token. The writing helpers go the other way: itemAsWritten quotes a text only when the reader
 * would otherwise change it, and readBackAs shows what the reader gets back. The line parsers take
 * a trimmed line whose first character is its sign.
 */
#include "document/source_format.h"

#include <algorithm>
#include <cstring>

#include "toolkit/findings.h"
#include "toolkit/line_reader.h"

// The start and end of each line are byte offsets into `bytes`. The byte-order mark is removed
// from the first line only, so that line's start can be past 0. The last line's lineEnd runs to
// the end of `bytes`.
std::vector<SourceLine> sourceLines(std::string_view bytes) {
    std::vector<SourceLine> lines;
    std::string_view rest = bytes;
    for (std::string_view line; takeLine(rest, line);) {
        SourceLine& added = lines.emplace_back();
        if (lines.size() == 1) line = withoutByteOrderMark(line);
        added.start = static_cast<std::size_t>(line.data() - bytes.data());
        added.end = added.start + line.size();
        // What lies between the line and the next: its line end.
        const std::size_t next = rest.empty() ? bytes.size() : static_cast<std::size_t>(rest.data() - bytes.data());
        added.lineEnd = bytes.substr(added.end, next - added.end);
    }
    return lines;
}

// Returns "\r\n" as soon as any line ends with it; otherwise, and also for no lines at all, it
// returns "\n".
std::string_view lineEndOf(const std::vector<SourceLine>& lines) {
    for (const SourceLine& line : lines)
        if (line.lineEnd == "\r\n") return "\r\n";
    return "\n";
}

std::string_view unquoted(std::string_view value) {
    std::string_view v = trimBlanks(value);
    // A single '"' is both the front and the back, so the size check turns it into an empty value.
    // For example, `  "ab"  ` gives ab.
    if (!v.empty() && v.front() == '"' && v.back() == '"') v = v.size() < 2 ? std::string_view() : v.substr(1, v.size() - 2);
    return v;
}

std::string cleanedValue(std::string_view value, const std::string& crToken) {
    const std::string_view v = unquoted(value);
    // With the token "<br>", the value "a<br>b" becomes "a", a line feed, then "b". An empty token
    // leaves the value as it is.
    return crToken.empty() ? std::string(v) : replaceAll(std::string(v), crToken, "\n");
}

std::string itemAsWritten(std::string_view item) {
    const std::string_view trimmed = trimBlanks(item);
    // The reader takes a pair of quotes off, or a quote alone.
    const bool quoted = !trimmed.empty() && trimmed.front() == '"' && trimmed.back() == '"';
    // The reader takes blanks off its ends too.
    if (!trimmed.empty() && trimmed.size() == item.size() && !isLineSign(trimmed.front()) && !quoted)
        return std::string(item);
    return "\"" + std::string(item) + "\"";
}

std::string readBackAs(std::string_view text, const std::string& crToken) {
    return cleanedValue(itemAsWritten(text), crToken);
}

std::string unwritableText(std::string_view text, const std::string& crToken) {
    // The view is given a length of 3 so that the NUL character is searched for too.
    if (text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return partWords(FindingId::TextHoldsLineBreak);
    if (!crToken.empty() && text.find(crToken) != std::string_view::npos)
        return partWords(FindingId::TextHoldsLineBreakSign, {crToken});
    return std::string();
}

bool holdsLineBreakSign(std::string_view text, const std::string& crToken) {
    // True only when the token appears and there is no real line break. This is the case that
    // unwritableText reports second.
    return !crToken.empty() && text.find(crToken) != std::string_view::npos &&
           text.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

PointView splitPointView(std::string_view value) {
    const char* const begin = value.data();
    const char* const end = begin + value.size();
    const auto* const separator =
        value.empty() ? nullptr : static_cast<const char*>(std::memchr(begin, pointSeparator, value.size()));
    if (separator == nullptr) return {trimBlanks(value), defaultCoordinates};
    return {trimBlanks(std::string_view(begin, static_cast<std::size_t>(separator - begin))),
            trimBlanks(std::string_view(separator + 1, static_cast<std::size_t>(end - separator - 1))), true};
}

std::string pointValue(std::string_view label, std::string_view coordinates) {
    std::string value(label);
    value += " ";
    value += pointSeparator;
    value += " ";
    value += coordinates;
    return value;
}

std::string entryLine(std::string_view indent, char sign, std::string_view name, std::string_view value) {
    return std::string(indent) + sign + " " + std::string(name) + " = " + std::string(value);
}

std::string listStartLine(std::string_view indent, char sign, std::string_view name, std::string_view first) {
    return std::string(indent) + sign + "() " + std::string(name) + " = " + std::string(first);
}

std::string sectionStartLine(std::string_view name) { return "{ " + std::string(name); }

// The index is replaced in the last "(" ... ")" pair before "=". "$ points(2) = x" with index 5
// and value y gives "$ points(5) = y". The result is empty when "=", ")" or "(" is missing.
std::string indexedItemLine(std::string_view line, std::int32_t index, std::string_view value) {
    const std::string_view::size_type equals = line.find('=');
    if (equals == std::string_view::npos) return std::string();
    const std::string_view::size_type close = line.rfind(')', equals);
    if (close == std::string_view::npos) return std::string();
    const std::string_view::size_type open = line.rfind('(', close);
    if (open == std::string_view::npos) return std::string();
    return std::string(line.substr(0, open + 1)) + std::to_string(index) +
           std::string(line.substr(close, equals + 1 - close)) + " " + std::string(value);
}

// A line of its own keeps only its indent. When another kind of line has no "=", npos + 1 wraps to
// 0 and only " " plus the value remains.
std::string itemLineWithValue(std::string_view line, bool ownLine, std::string_view value) {
    if (ownLine) return std::string(indentOf(line)) + std::string(value);
    const std::string_view::size_type equals = line.find('=');
    return std::string(line.substr(0, equals + 1)) + " " + std::string(value);
}

std::string_view valueAfterEquals(std::string_view line) {
    const std::string_view::size_type equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

// `trimmed` must not be empty: substr(1) skips the sign. The name is trimmed but the value is kept
// raw, so "$() points = a" gives listStart, points and " a".
EntryLine readEntryLine(std::string_view trimmed) {
    EntryLine entry;
    std::string_view rest = trimBlanks(trimmed.substr(1));
    entry.listStart = rest.substr(0, 2) == "()";
    if (entry.listStart) rest = trimBlanks(rest.substr(2));
    const std::string_view::size_type equals = rest.find('=');
    entry.hasEquals = equals != std::string_view::npos;
    if (!entry.hasEquals) return entry;
    entry.name = trimBlanks(rest.substr(0, equals));
    entry.value = rest.substr(equals + 1);
    return entry;
}

bool lineBreakSignOf(std::string_view trimmed, std::string& sign) {
    // Blanks are removed from the whole directive before it is matched, so the sign comes back
    // with no blanks in it.
    const std::string directive = withoutBlanks(trimmed.substr(1));
    if (directive.compare(0, lineBreakDirective.size(), lineBreakDirective) != 0) return false;
    sign = directive.substr(lineBreakDirective.size());
    return true;
}

std::string_view sectionNameOf(std::string_view trimmed) { return trimBlanks(trimmed.substr(1)); }

std::vector<std::string_view> sectionParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::string_view::size_type start = 0;
    // The parts are split at each "." with empty parts kept: "a..b" gives a, "" and b, and an
    // empty name gives one empty part. sectionPartCount agrees with this count.
    for (std::string_view::size_type dot; (dot = name.find('.', start)) != std::string_view::npos; start = dot + 1)
        parts.push_back(name.substr(start, dot - start));
    parts.push_back(name.substr(start));
    return parts;
}

std::size_t sectionPartCount(std::string_view name) {
    return static_cast<std::size_t>(std::count(name.begin(), name.end(), '.')) + 1;
}

SectionClose readSectionEnd(std::string_view trimmed) {
    SectionClose close;
    // A '#' anywhere on the line sets all. count is the number of '}' characters on the line.
    close.all = trimmed.find('#') != std::string_view::npos;
    close.count = countOccurrences("}", trimmed);
    return close;
}
