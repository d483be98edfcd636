// The reporter of a run: where its messages and warnings go, two streams
// handed in by the caller, so that the library never reaches for the
// process's own. (The terminal itself is platform/terminal.h; the game's
// console and its rules, console/game_rules.h; its colour codes,
// console/colour_codes.h.)
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

#include "toolkit/findings.h"
#include "toolkit/terminal_text.h"

/// The reporter of a run: messages on `out`, warnings on `err`.
class Reporter {
public:
    /// Messages go to `out` and warnings to `err`. When `flushEachProgress`
    /// is false, progress messages are gathered until the next message,
    /// warning or flush, or the end of the console (for a pipe or a file,
    /// where nobody follows the run line by line).
    Reporter(std::ostream& out, std::ostream& err, bool flushEachProgress = true);
    ~Reporter();
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    /// Writes `text` to `out` and flushes it; nothing when quiet.
    void message(const std::string& text);

    /// Writes `text`, which says what failed or what a run wrote, to `out`
    /// and flushes it, quiet or not.
    void notice(const std::string& text);

    /// Makes message and progress write nothing from now on: only notices
    /// and warnings are written.
    void beQuiet() { quiet_ = true; }

    /// Makes message and progress write nothing (`quiet`) or write again;
    /// returns whether they wrote nothing before.
    bool setQuiet(bool quiet) {
        const bool was = quiet_;
        quiet_ = quiet;
        return was;
    }

    /// From now on every message begins on a line of its own: a console
    /// line without its line feed (the transcript's one of a missing go
    /// key) is ended before the next, for a run that goes on after it.
    void endEachLine() { endEachLine_ = true; }

    /// Writes `text`, one of the many progress messages of a run, to `out`;
    /// flushes it only when each progress message is to be flushed.
    void progress(const std::string& text);

    /// The same for the message `head`, `text` as shownOnTerminal gives it,
    /// and `tail`.
    void progress(std::string_view head, std::string_view text, std::string_view tail);

    /// The same for a `text` of printable ASCII only, which a terminal is
    /// shown as it is: put together where it is gathered, without a look.
    void progressPrintable(std::string_view head, std::string_view text, std::string_view tail) {
        const std::size_t size = head.size() + text.size() + tail.size();
        if (quiet_ || flushEachProgress_ || gathered_.size() + size > gatheredRoom) return progress(head, text, tail);
        gathered_.append(head).append(text).append(tail);
    }

    /// Shows `finding`: its line of the console transcript on `out` where
    /// it has one and `consoleLine` asks for it (muted when quiet), then its
    /// line on `err` (findingLine), after everything already written to
    /// `out`, quiet or not. Counts it, and keeps its line for the summary,
    /// in `group` (see forget).
    void found(const Finding& finding, int group = 0, bool consoleLine = true);

    /// Counts `finding` and keeps its line for the summary, in `group`,
    /// without showing it again: it was shown before, and holds still.
    void count(const Finding& finding, int group);

    /// Takes back the counts and the summary's lines of every finding of
    /// `group` (not 0): what they said of a file read again no longer holds.
    void forget(int group);

    /// Counts `errors` more errors that are not shown one by one (a check's
    /// steps past those it names).
    void countUnshown(std::size_t errors) { errors_.count += errors; }

    /// How many warnings and errors have been shown, and the lines of the
    /// first `linesKept` of each, for the summary (summaryLine).
    static constexpr std::size_t linesKept = 20;
    std::size_t warningCount() const { return warnings_.count; }
    std::size_t errorCount() const { return errors_.count; }
    std::vector<std::string> warningLines() const { return linesOf(warnings_); }
    std::vector<std::string> errorLines() const { return linesOf(errors_); }

    /// Returns false once a write to `err` failed (a full disk, a closed
    /// pipe): nothing there can say so.
    bool errorsReached() const { return errorsReached_; }

    /// Writes what is gathered and flushes `out`.
    void flush();

    /// The stream of messages, for a caller that writes its own, after
    /// what is gathered.
    std::ostream& out();

    /// The stream of warnings.
    std::ostream& err() { return err_; }

    /// Why the messages did not all reach `out` (the system's words for the
    /// first write that failed: a full disk, a closed pipe), after writing
    /// what is gathered; "" when they did.
    std::string outputFailure();


private:
    std::ostream& out_;
    std::ostream& err_;
    void writeGathered();
    void noticeFailure();
    bool flushEachProgress_;
    static constexpr std::size_t gatheredRoom = 1 << 16;  // how much is gathered before it is written
    std::string gathered_;  // progress messages not yet written
    // What a summary says of the warnings or the errors: how many, and the
    // first lines.
    struct Seen {
        std::size_t count = 0;
        std::vector<std::pair<int, std::string>> lines;  // each with its group
        std::map<int, std::size_t> byGroup;            // the count of each group but 0
    };
    Seen warnings_, errors_;
    static std::vector<std::string> linesOf(const Seen& seen);
    bool errorsReached_ = true;
    bool quiet_ = false;
    bool endEachLine_ = false;
    bool lineOpen_ = false;      // what `out` was given last does not end its line
    std::string outputFailure_;  // of the first write to `out` that failed
    void tally(const Finding& finding, int group);
    void write(const std::string& text);
};
