#include "driver/follow_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "console/console_text.h"
#include "driver/command_line.h"
#include "driver/dump_run.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "extractor/into_source.h"
#include "extractor/marker_scan.h"
#include "extractor/point_insertion.h"
#include "generator/script_files.h"
#include "platform/files.h"
#include "platform/growing_file.h"
#include "platform/interrupt.h"
#include "platform/terminal_keys.h"
#include "toolkit/line_reader.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

// How much of the log is read at once; a line longer than a dump's reader
// keeps is cut there, as in a dump.
constexpr std::size_t readBlock = 1 << 20;
constexpr std::size_t longestLine = LineReader::defaultBufferSize;

// How long an idle follow waits between two looks at the log.
constexpr int idleMilliseconds = 250;

// The place of a point as the marker gave it: "10 20 30" of "10 20 30 0".
std::string markedPlace(const std::string& coordinates) {
    const std::string tail = " 0";
    return coordinates.size() > tail.size() && coordinates.compare(coordinates.size() - tail.size(), tail.size(), tail) == 0
               ? coordinates.substr(0, coordinates.size() - tail.size())
               : coordinates;
}

// The follow of one log into one source.
class Follow {
public:
    explicit Follow(ModeContext& context)
        : context_(context), reporter_(context.reporter), line_(context.line), log_(line_.follow) {
        request_ = intoRequest(line_, line_.check);
        request_.sayChanges = line_.check;
        startScan();
    }

    int run() {
        const bool keys = keyboard_.start();  // q ends it, where there is a terminal
        stopOnInterrupt(true);
        // Every edit says the source's warnings again only where they are new.
        reporter_.showEachOnce();
        bool fromEnd = !line_.fromStart;
        bool waitingSaid = false;
        // Said once the log is looked at: what the game writes from then on is read.
        const std::string following =
            "Following " + shownOnTerminal(line_.follow) +
            (line_.check ? ": what each point marked in the game would change in map "
                         : ": each point marked in the game goes into map ") +
            shownOnTerminal(line_.map) + " of " + shownOnTerminal(line_.into) +
            (line_.check ? ", and nothing is written" : ", and its script is written anew") +
            (keys ? "; q ends it\n" : "; Ctrl+C ends it\n");
        bool followingSaid = false;
        while (!stopAsked()) {
            std::string bytes;
            const Growth growth = log_.read(bytes, readBlock, fromEnd);
            if (!followingSaid) reporter_.message(following);
            followingSaid = true;
            if (growth == Growth::Missing) {
                // A log that appears later holds only what came later.
                fromEnd = false;
                if (!waitingSaid)
                    reporter_.message("Waiting for " + shownOnTerminal(line_.follow) +
                                      ", which the game writes once its console log is on: type /seta logfile 2 in the "
                                      "game's console, once (the game keeps the setting)\n");
                waitingSaid = true;
                if (wait(keys)) break;
                continue;
            }
            fromEnd = false;
            if (growth == Growth::Restarted) restart();
            take(bytes);
            if (bytes.size() == readBlock) continue;  // more is there: points that came together are one edit
            if (!burst_.empty()) {
                edit();
                continue;
            }
            if (wait(keys)) break;
        }
        stopOnInterrupt(false);
        std::string end = "Stopped following " + shownOnTerminal(line_.follow) + ": " + std::to_string(added_) +
                          (added_ == 1 ? " point" : " points") + (line_.check ? " marked" : " put into map " + shownOnTerminal(line_.map));
        if (!command_.empty()) end += "; in the game's console, type: " + shownOnTerminal(command_);
        reporter_.message(end + "\n");
        return status_;
    }

private:
    void startScan() {
        scanner_ = std::make_unique<DumpScanner>(
            line_.follow, reporter_,
            [this](const std::string& name, const std::string& coordinates, std::int64_t line) {
                burst_.push_back({pointLabel(name), coordinates, line});
            },
            false);
    }

    // The game started again: its log from the start, the scan anew.
    void restart() {
        pending_.clear();
        cut_ = false;
        startScan();
        reporter_.message("The log begins again (the game started anew): following it from its start\n");
    }

    // Reads the lines of `bytes`; a last line without its end waits for it.
    void take(const std::string& bytes) {
        std::size_t start = 0;
        for (std::size_t feed; (feed = bytes.find('\n', start)) != std::string::npos; start = feed + 1) {
            append(std::string_view(bytes).substr(start, feed - start));
            scanner_->line(pending_);
            pending_.clear();
            cut_ = false;
        }
        append(std::string_view(bytes).substr(start));
    }

    // Adds to the line that waits for its end, at most as long a line as a
    // dump's reader keeps: the rest of a longer line is passed over.
    void append(std::string_view part) {
        if (cut_) return;
        const std::size_t room = longestLine - pending_.size();
        pending_.append(part.substr(0, room));
        if (part.size() <= room) return;
        cut_ = true;
        reporter_.found(Finding{FindingId::DumpLineTooLong, line_.follow, 0, {std::to_string(longestLine)}, {}, true});
    }

    // Waits a moment for the log to grow, or for q; true when the follow is to end.
    bool wait(bool keys) {
        if (!keys) {
            std::this_thread::sleep_for(std::chrono::milliseconds(idleMilliseconds));
            return false;
        }
        if (!keyboard_.keyWaiting(idleMilliseconds)) return false;
        std::string key;
        return keyboard_.next(key) && (key == "q" || key == controlC);
    }

    // Puts the burst into the source, then writes its script.
    void edit() {
        std::vector<ExtractedPoint> points;
        points.swap(burst_);
        std::vector<SourceChange> changes;
        const int into = putIntoSource(request_, points, reporter_, context_.summary.written, &changes);
        status_ = std::max(status_, into);
        if (line_.check || into != 0) return;
        added_ += points.size();
        // The script as a run writes it, its warnings said (each once), its progress not.
        SourceSteps steps;
        prepareSource(line_.into, false, context_.toolkit, steps);
        steps.findings.show(reporter_);
        for (const Status& failure : steps.failures) showFailure(failure, line_.into, reporter_);
        bool written = steps.failures.empty();
        if (written) {
            const bool quiet = reporter_.setQuiet(true);
            const Status committed = commitScript(steps.script, reporter_);
            reporter_.setQuiet(quiet);
            if (!committed.ok()) showFailure(committed, line_.into, reporter_);
            written = committed.ok();
        }
        if (!written) status_ = 1;
        if (written) {
            for (const ScriptFile& file : steps.script.files) context_.summary.written.push_back(fullPath(file.path));
            command_ = execCommand(execName(steps.script.files.front().path));
            context_.summary.commands.push_back(command_);
        }
        std::size_t count = 0;
        for (const MenuMap& map : steps.menu.maps)
            if (trimBlanks(map.name) == trimBlanks(line_.map)) count = map.points.size();
        const std::string after = ": " + std::to_string(count) + (count == 1 ? " point" : " points") +
                                  (written ? "; in the game: " + command_ : "; its script is not written (see above)");
        std::string said;
        for (const ExtractedPoint& point : points) {
            const auto change = std::find_if(changes.begin(), changes.end(), [&point](const SourceChange& made) {
                return made.kind != SourceChange::Kind::Other && made.kind != SourceChange::Kind::Map &&
                       made.dumpLine == point.line;
            });
            const char* what = change == changes.end()                      ? " is at its place in "
                               : change->kind == SourceChange::Kind::Moved ? " moved in "
                                                                            : " added to ";
            said += shownOnTerminal(point.label + " (" + markedPlace(point.coordinates) + ")" + what +
                                    std::string(trimBlanks(line_.map)) + after) +
                    "\n";
        }
        reporter_.message(said);
    }

    ModeContext& context_;
    Reporter& reporter_;
    const CommandLine& line_;
    GrowingFile log_;
    KeyboardInput keyboard_;
    IntoRequest request_;
    std::unique_ptr<DumpScanner> scanner_;
    std::string pending_;  // the last line, not yet ended
    bool cut_ = false;     // the last line was too long: its rest is passed over
    std::vector<ExtractedPoint> burst_;
    std::size_t added_ = 0;
    std::string command_;
    int status_ = 0;
};

}  // namespace

int follow(ModeContext& context) {
    Follow follow(context);
    return follow.run();
}
