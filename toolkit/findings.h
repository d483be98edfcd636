// Every warning and error Telvorin can give: one row each, with its
// severity and its words, and the findings made from the rows. A finding
// has the severity of its row in every mode, and is said in the words of
// its row wherever it is met; nothing else holds the words of a warning or
// an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// How bad a finding is. A warning changes nothing a run writes; an error
/// makes the call's exit status 1, and a run with one writes no script. A
/// part is no finding of its own: its words are a piece of other rows'
/// words (partWords), kept in the table with every other sentence.
enum class Severity : std::uint8_t { Warning, Error, Part };

/// Each warning and error, a row of the table each (findingRow), in the
/// order of toolkit/findings.def.
enum class FindingId : std::uint16_t {
#define FINDING(name, severity, words, console) name,
#include "toolkit/findings.def"
#undef FINDING
    Count  ///< not a finding: how many there are
};

/// One row: a finding's severity, its words and, where the run's console
/// transcript has a line for it, that line. In both texts "{1}" to "{9}"
/// stand for the finding's subjects, "{reason}" for the system's reason,
/// "{words}" (in the console line) for the words, and "{N?A|B}" for A when
/// subject N is not empty (A may hold "{N}"), else B ("|B" may be left out).
struct FindingRow {
    FindingId id;
    Severity severity;
    const char* words;
    const char* console;  ///< null: the transcript has no line for it
};

/// Returns the row of `id`.
const FindingRow& findingRow(FindingId id);

/// One warning or error: a row of the table and what fills its words.
struct Finding {
    FindingId id = FindingId::Count;
    /// The file the user gave that it is about; empty for the call itself
    /// (an option, the prompt), which is shown as "telvorin".
    std::string path;
    std::int64_t line = 0;              ///< from 1; 0 for the whole file
    std::vector<std::string> subjects;  ///< what fills "{1}", "{2}", ...
    std::string reason;                 ///< what the system said went wrong; may be empty

    /// The severity of its row.
    Severity severity() const { return findingRow(id).severity; }
    /// Its words, subjects and reason filled in, as they are (not yet made
    /// safe for a terminal).
    std::string words() const;
    /// Its line of the run's console transcript, filled in; empty when the
    /// row has none.
    std::string consoleText() const;
};

/// Returns the line that shows `finding` on standard error and in the
/// summary, as a compiler writes one, safe for a terminal:
/// "PATH:LINE: warning: WORDS", "PATH: error: WORDS", "telvorin: error:
/// WORDS" for the call itself. Without a line feed.
std::string findingLine(const Finding& finding);

/// The longest line of a summary: a longer one ends in "...".
constexpr std::size_t summaryLineLength = 200;

/// The most of a text a finding quotes, in bytes: the game's console runs a
/// line of at most 1023 characters, so a longer label or value is wrong
/// already, and its first kilobyte tells which it is.
constexpr std::size_t quotedLength = 1024;

/// Returns `text` cut to at most `most` bytes (at least 3), between two
/// UTF-8 characters, ending in "..." where it was cut; `text` itself when
/// it is no longer.
std::string cutText(std::string text, std::size_t most);

/// Returns the line that names `finding` in the summary, safe for a
/// terminal: "PATH:LINE: WORDS", its severity said by the summary's
/// heading, cut to summaryLineLength bytes.
std::string summaryLine(const Finding& finding);

/// Returns the line that shows the error `finding` among the errors of a
/// check's listing, safe for a terminal: its console line where the run's
/// transcript has one, else "ERROR : WORDS"; with a line feed.
std::string errorListingLine(const Finding& finding);

/// Returns the words of the part `id` (Severity::Part), its placeholders
/// filled by `subjects`: a piece of another finding's words.
std::string partWords(FindingId id, const std::vector<std::string>& subjects = {});

/// Returns `text` with the placeholders of a row ("{1}", "{N?A|B}",
/// "{reason}", "{words}") filled from `subjects`, `reason` and `words`.
std::string fillPlaceholders(const char* text, const std::vector<std::string>& subjects, const std::string& reason,
                             const std::string& words = std::string());
