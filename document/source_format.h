// The signs of the source format: which first byte makes a line of which
// kind, and the blanks a line begins with. The reader, --into and the
// extract writer all ask here, so a line is read as it was written.
#pragma once

#include <string_view>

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
