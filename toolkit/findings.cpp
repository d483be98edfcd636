#include "toolkit/findings.h"

#include <array>
#include <cstdlib>

#include "toolkit/terminal_text.h"

namespace {

// The console line of an error that the transcript says in its own words,
// as a sentence.
constexpr const char* said = "ERROR : {Words}.\n";

// The rows, in the order of FindingId.
const FindingRow rows[] = {
#define FINDING(name, severity, words, console) {FindingId::name, Severity::severity, words, console},
#include "toolkit/findings.def"
#undef FINDING
};

// The name of each row, as the table gives it, for a row that quotes another.
const char* const names[] = {
#define FINDING(name, severity, words, console) #name,
#include "toolkit/findings.def"
#undef FINDING
};

const char* nameOf(FindingId id) { return names[static_cast<std::size_t>(id)]; }

// The text from `at` (just after a "{") to its matching "}", and where
// it ends; npos when it does not end.
std::size_t matchingBrace(const std::string& text, std::size_t at) {
    int depth = 1;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return i;
    }
    return std::string::npos;
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string fill(const std::string& text, const std::vector<std::string>& subjects, const std::string& reason,
                 const std::string& words) {
    std::string filled;
    filled.reserve(text.size() + 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            filled += text[i];
            continue;
        }
        const std::size_t end = matchingBrace(text, i + 1);
        const std::string inside = end == std::string::npos ? std::string() : text.substr(i + 1, end - i - 1);
        std::size_t digits = 0;
        while (digits < inside.size() && inside[digits] >= '0' && inside[digits] <= '9') ++digits;
        const auto subject = [&subjects, &inside, digits]() -> const std::string& {
            static const std::string none;
            const auto n = static_cast<std::size_t>(std::atoi(inside.substr(0, digits).c_str()));
            return n >= 1 && n <= subjects.size() ? subjects[n - 1] : none;
        };
        if (digits > 0 && digits == inside.size()) {
            filled += subject();
        } else if (digits > 0 && inside[digits] == '?') {
            // "{N?A|B}": the bar at the top level of the inside parts them.
            std::size_t bar = std::string::npos;
            int depth = 0;
            for (std::size_t k = digits + 1; k < inside.size() && bar == std::string::npos; ++k) {
                if (inside[k] == '{') ++depth;
                if (inside[k] == '}') --depth;
                if (inside[k] == '|' && depth == 0) bar = k;
            }
            const std::string given = inside.substr(digits + 1, bar == std::string::npos ? std::string::npos : bar - digits - 1);
            const std::string otherwise = bar == std::string::npos ? std::string() : inside.substr(bar + 1);
            filled += fill(subject().empty() ? otherwise : given, subjects, reason, words);
        } else if (!inside.empty() && inside[0] == '@') {
            // Another row's words, by its name, with the same subjects.
            for (const FindingRow& row : rows)
                if (inside.compare(1, std::string::npos, nameOf(row.id)) == 0) filled += fill(row.words, subjects, reason, words);
        } else if (inside == "reason") {
            filled += reason;
        } else if (inside == "words") {
            filled += words;
        } else if (inside == "Words") {
            filled += capitalised(words);
        } else {
            filled += text[i];  // a brace of the words themselves
            continue;
        }
        i = end;
    }
    return filled;
}

}  // namespace

const FindingRow& findingRow(FindingId id) { return rows[static_cast<std::size_t>(id)]; }

std::string fillPlaceholders(const char* text, const std::vector<std::string>& subjects, const std::string& reason,
                             const std::string& words) {
    return fill(text, subjects, reason, words);
}

std::string partWords(FindingId id, const std::vector<std::string>& subjects) {
    return fill(findingRow(id).words, subjects, std::string(), std::string());
}

std::string Finding::words() const { return fill(findingRow(id).words, subjects, reason, std::string()); }

namespace {

// `text` (a row's template) filled with the subjects, the reason and the
// words of `finding` as a terminal may show them; the template's own line
// feeds kept.
std::string shownFilled(const char* text, const Finding& finding) {
    std::vector<std::string> subjects;
    for (const std::string& subject : finding.subjects) subjects.push_back(shownOnTerminal(cutText(subject, quotedLength)));
    const std::string reason = shownOnTerminal(finding.reason);
    return fill(text, subjects, reason, fill(findingRow(finding.id).words, subjects, reason, std::string()));
}

// "PATH:LINE", or "PATH", or "telvorin", safe for a terminal.
std::string placeOf(const Finding& finding) {
    std::string place = shownOnTerminal(finding.path.empty() ? std::string("telvorin") : finding.path);
    if (finding.line != 0) place += ":" + std::to_string(finding.line);
    return place;
}

}  // namespace

std::string Finding::consoleText() const {
    const char* text = findingRow(id).console;
    return text == nullptr ? std::string() : shownFilled(text, *this);
}

std::string findingLine(const Finding& finding) {
    return placeOf(finding) + (finding.severity() == Severity::Error ? ": error: " : ": warning: ") +
           shownFilled("{words}", finding);
}

std::string cutText(std::string text, std::size_t most) {
    if (text.size() <= most) return text;
    // Cut between two letters, not inside one.
    std::size_t cut = most - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

std::string summaryLine(const Finding& finding) {
    return cutText(placeOf(finding) + ": " + shownFilled("{words}", finding), summaryLineLength);
}

std::string errorListingLine(const Finding& finding) {
    const char* text = findingRow(finding.id).console;
    std::string line = shownFilled(text == nullptr ? "ERROR : {words}\n" : text, finding);
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}
