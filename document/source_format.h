// The source format's own bytes, owned here for reading and writing alike
// (as a log format's header is shared by its reader and its writer): how a
// file splits into lines, the byte-order mark, which first byte makes a
// line of which kind, comments and block comments, the line-break sign, what
// a value reads as, and how a text is written so that it reads back as
// itself. The reader, --into's edit and the extract writer ask here; nothing
// else looks at those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/toolkit.h"

/// What a line of a source file is, by its first byte after blanks.
enum class LineKind {
    Other,         ///< no line sign: inside a list, one of its items
    Comment,       ///< "/": a comment; "/*" opens a block comment
    TextEntry,     ///< "$": a text entry, "$()" a text list
    NumberEntry,   ///< "%": a number entry, "%()" a number list
    Remark,        ///< "&" or the section sign (byte 0xA7)
    Directive,     ///< "#": the line-break sign
    SectionStart,  ///< "{"
    SectionEnd,    ///< "}"
};

/// The section sign (byte 0xA7), which begins a remark as "&" does.
constexpr char sectionSign = '\xA7';

/// Returns the kind of line whose first byte after blanks is `first`;
/// LineKind::Other for a byte that is no line sign.
constexpr LineKind lineKindOf(char first) {
    switch (first) {
        case '/': return LineKind::Comment;
        case '$': return LineKind::TextEntry;
        case '%': return LineKind::NumberEntry;
        case '&': case sectionSign: return LineKind::Remark;
        case '#': return LineKind::Directive;
        case '{': return LineKind::SectionStart;
        case '}': return LineKind::SectionEnd;
        default: return LineKind::Other;
    }
}

/// Returns true when the reader reads a line by `first`, its first byte
/// after blanks; false for any other byte, which inside a list makes the
/// line one of its items.
constexpr bool isLineSign(char first) { return lineKindOf(first) != LineKind::Other; }

/// Returns true when a line of kind `kind` is only passed over, whatever
/// follows its sign: a comment or a remark.
constexpr bool isPassedOver(LineKind kind) { return kind == LineKind::Comment || kind == LineKind::Remark; }

/// Returns the blanks (isBlank: TAB and space, the only blanks of the
/// format) that `line` begins with.
inline std::string_view indentOf(std::string_view line) {
    std::string_view::size_type end = 0;
    while (end < line.size() && isBlank(line[end])) ++end;
    return line.substr(0, end);
}

/// The byte-order mark of UTF-8, which Notepad's "UTF-8 with BOM" begins a
/// file with: not part of the first line.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

/// Returns `line`, the first line of a file, without its byte-order mark.
inline std::string_view withoutByteOrderMark(std::string_view line) {
    return line.substr(0, byteOrderMark.size()) == byteOrderMark ? line.substr(byteOrderMark.size()) : line;
}

/// The line that ends a block comment, and nothing else, after blanks.
constexpr std::string_view blockCommentEnd = "*/";

/// Returns true when the comment line `trimmed` (its first byte "/", no
/// blanks at its ends) opens a block comment: "/*", blanks allowed between.
/// Text after the "*", a "*/" included, does not close it.
inline bool opensBlockComment(std::string_view trimmed) {
    const std::string_view rest = trimBlanks(trimmed.substr(1));
    return !rest.empty() && rest.front() == '*';
}

/// Returns true when `trimmed` (a line without blanks at its ends) ends a
/// block comment.
inline bool closesBlockComment(std::string_view trimmed) { return trimmed == blockCommentEnd; }

/// The directive that sets the line-break sign ("# CR = ||"), once its
/// blanks are taken out: the sign is what follows, read as a value.
constexpr std::string_view lineBreakDirective = "CR=";

/// What a "$" or "%" line (`trimmed`: without blanks at its ends, its sign
/// first) says: "$ name = value", or "$() name = first item" that starts a
/// list. A name is what stands before the first "=", without blanks at its
/// ends; a value all that follows it, as written (not yet read).
struct EntryLine {
    bool listStart = false;  ///< "$()" or "%()"
    bool hasEquals = false;  ///< without its "=", the line gives nothing
    std::string_view name;
    std::string_view value;
};

/// Returns what the entry line `trimmed` says.
EntryLine readEntryLine(std::string_view trimmed);

/// Returns the line-break sign a directive line (`trimmed`, its "#" first)
/// sets, as written (blanks taken out, not yet read as a value), and true;
/// false for a directive of any other kind.
bool lineBreakSignOf(std::string_view trimmed, std::string& sign);

/// Returns the name of the section a "{" line (`trimmed`) opens: all that
/// follows the "{", without blanks at its ends (it may be empty).
std::string_view sectionNameOf(std::string_view trimmed);

/// Returns the parts of a section's name: "base/arena1.lights" opens the
/// section "lights" in "base/arena1"; each "." ends a part, and an empty
/// part stays one.
std::vector<std::string_view> sectionParts(std::string_view name);

/// Returns how many parts sectionParts gives `name`, without making them.
std::size_t sectionPartCount(std::string_view name);

/// What a "}" line (`trimmed`) closes: every open section when it holds a
/// "#" anywhere, else one for each "}" it holds.
struct SectionClose {
    bool all = false;
    std::size_t count = 0;
};

/// Returns what the "}" line `trimmed` closes.
SectionClose readSectionEnd(std::string_view trimmed);

/// One line of a source file's bytes: where its text lies (its line end
/// not included) and the line end after it ("\n", "\r\n", or "" for a last
/// line without one).
struct SourceLine {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view lineEnd;
};

/// Returns the lines of `bytes` as the reader numbers and reads them: a line
/// feed ends a line, a carriage return right before it is part of the line
/// end, the last line needs none, and the first begins after a byte-order
/// mark.
std::vector<SourceLine> sourceLines(std::string_view bytes);

/// Returns the line end a line added to the file of `lines` gets: "\r\n"
/// when any of its lines ends so, else "\n".
std::string_view lineEndOf(const std::vector<SourceLine>& lines);

/// Returns what a text value `value` (the text after "=", or a list item's
/// line) reads as: without its blanks at both ends and its one pair of
/// double quotes around it, each `crToken` (when not empty) a line feed.
std::string cleanedValue(std::string_view value, const std::string& crToken);

/// Returns `value` without its blanks at both ends and its one pair of
/// double quotes around it (a double quote alone reads as nothing): a view
/// of `value`.
std::string_view unquoted(std::string_view value);

/// Returns `item` as a list item's line (or an entry's value) gives it so
/// that the reader reads it back as itself: as it stands when it begins
/// with no line sign, has no blanks at its ends and is not one pair of
/// double quotes around a text, otherwise in one pair of double quotes,
/// which the reader removes. (An item with a line break or
/// the line-break sign in it has no such line: see unwritableText.)
std::string itemAsWritten(std::string_view item);

/// Returns what the text `text`, written as a list item (itemAsWritten),
/// reads back as in a source file whose line-break sign is `crToken`.
std::string readBackAs(std::string_view text, const std::string& crToken);

/// Returns why the text `text` cannot be written as a value of a source
/// file whose line-break sign is `crToken` so that it reads back as
/// itself: it holds a line break, a carriage return or a NUL byte, or the
/// sign, which reads as a line break. Empty when it can.
std::string unwritableText(std::string_view text, const std::string& crToken);

/// Returns true when what keeps `text` from being written (unwritableText)
/// is the line-break sign alone: another sign would let it be written.
bool holdsLineBreakSign(std::string_view text, const std::string& crToken);

/// What separates a point's label from its coordinates in a point value.
constexpr char pointSeparator = ';';

/// A point value split into its label and its coordinates.
struct PointView {
    std::string_view label;
    std::string_view coordinates;
    bool separated = false;  ///< the value holds the ";" between the two
};

/// Returns the text before the first ";" of `value` as the label and the
/// text after it as the coordinates, both trimmed; without ";", the whole
/// value trimmed and defaultCoordinates, not separated.
PointView splitPointView(std::string_view value);

/// Returns the point value of a point labelled `label` at `coordinates`, as
/// a list of points holds it: "LABEL ; COORDINATES" (itemAsWritten makes
/// the line of it).
std::string pointValue(std::string_view label, std::string_view coordinates);

/// The sign of a line that gives a text, and of one that gives a number.
constexpr char textSign = '$';
constexpr char numberSign = '%';

/// Returns the line "INDENT$ NAME = VALUE" (with `sign` for "$").
std::string entryLine(std::string_view indent, char sign, std::string_view name, std::string_view value);

/// Returns the line "INDENT$() NAME = FIRST" that starts a list.
std::string listStartLine(std::string_view indent, char sign, std::string_view name, std::string_view first);

/// Returns the line "{ NAME" that opens a section.
std::string sectionStartLine(std::string_view name);

/// The line that closes a section.
constexpr std::string_view sectionEndLine = "}";

/// Returns the line `line` of a list item given by its index ("$
/// points(4) = ...") with the index `index` and the value `value`; empty
/// when `line` is not of that form.
std::string indexedItemLine(std::string_view line, std::int32_t index, std::string_view value);

/// Returns the line `line` of a list item giving `value` instead: an item
/// on a line of its own (`ownLine`) keeps its indentation, any other keeps
/// what comes before its "=".
std::string itemLineWithValue(std::string_view line, bool ownLine, std::string_view value);

/// Returns the text after the first "=" of the entry line `line`, as it
/// stands (the value, not yet read); `line` itself for a line without one.
std::string_view valueAfterEquals(std::string_view line);
