#include "driver/follow_run.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "console/console_text.h"
#include "console/game_rules.h"
#include "driver/command_line.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "extractor/into_source.h"
#include "extractor/marker_scan.h"
#include "menu/menu.h"
#include "generator/script_files.h"
#include "platform/change_watch.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/growing_file.h"
#include "platform/interrupt.h"
#include "platform/paths.h"
#include "platform/terminal_keys.h"
#include "toolkit/line_reader.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

// How much of the log is read at once; a line longer than a dump's reader
// keeps is cut there, as in a dump.
constexpr std::size_t readBlock = 1 << 20;
constexpr std::size_t longestLine = LineReader::defaultBufferSize;

// The longest an idle follow waits before it looks again, where the system
// tells it of no change; and how soon points that wait are tried again
// when nothing wakes it.
constexpr int idleMilliseconds = 2000;

// How soon points that wait for another run's turn are tried again: a turn
// given up is no change the system tells of.
constexpr int turnMilliseconds = 50;

// How many points put in a follow remembers, for "$$$ -" to take back.
constexpr std::size_t rememberedPoints = 256;

// How many points read go in at once at the most: a log of any length is
// followed in the memory of a burst this long.
constexpr std::size_t longestBurst = 16384;

// The summary's group of the source's findings: said anew each time the
// source is read, so that the summary speaks of the source as it is.
constexpr int sourceGroup = 1;

// A point read from the log, or "$$$ -", waiting to be put in.
struct Action {
    bool takeBack = false;
    std::string label;
    std::string coordinates;
    std::int64_t line = 0;      // of the log
    std::string gameMap;        // the map the log said the game was on, or ""
    std::string joined;         // the server the game had joined, whose map the log does not name
    std::string waiting;        // why it waits, as said last ("" until it waits)
    std::string shown() const { return label + " (" + placeOf(coordinates) + ")"; }
};

// What the follow says of a point it put in (or took back): its line, and
// the map whose count follows it ("" for none).
struct Said {
    std::string text;
    std::string map;
};

// A point the follow put in, which "$$$ -" may take back.
struct Put {
    enum class Kind { Added, Moved, Unchanged } kind = Kind::Added;
    std::string label;
    std::string map;
    std::string coordinates;  // where it is now
    std::string from;         // moved: where it was
};

// The follow of one log into one source.
class Follow {
public:
    explicit Follow(ModeContext& context)
        : context_(context), reporter_(context.reporter), line_(context.line), log_(line_.follow) {
        startScan();
    }

    int run() {
        // A log that can never grow is no log to wait for.
        if (!followable()) return 1;
        reporter_.endEachLine();
        const bool keys = keyboard_.start();  // q ends it, where there is a terminal of the run's own
        keysActive_ = keys;
        stopOnInterrupt(true);
        watch_.watchFolderOf(line_.follow);
        watch_.watchFolderOf(line_.into);
        // Points read only from here on; the log's lines before are counted.
        fromEnd_ = !line_.fromStart;
        prepareFirst();
        // The lines the log holds already say which map the game is on.
        if (fromEnd_ && inspectTarget(line_.follow).kind == FileTarget::Kind::Regular) readLog();
        reporter_.message(followingLine(keys));
        if (!scriptPlace_.empty()) reporter_.message(scriptPlace_);
        bool quit = false;
        for (;;) {
            readLog();
            flush();
            followSource();
            if (quit || stopAsked()) {
                // What the log holds already goes in before the end, after
                // another run's turn on the source if it has one.
                readLog();
                flush(true);
                break;
            }
            const Wake wake = watch_.wait(waitingForTurn_ ? turnMilliseconds : idleMilliseconds, keysActive_);
            if (wake == Wake::Key) quit = readKey();
        }
        stopOnInterrupt(false);
        return finish();
    }

private:
    // --- The log.

    bool followable() {
        const FileTarget target = inspectTarget(line_.follow);
        Status refused;
        if (target.kind == FileTarget::Kind::Folder)
            refused = Status::failure(FindingId::LogNotAFile, {line_.follow}).because("a folder");
        else if (target.kind == FileTarget::Kind::Device || target.kind == FileTarget::Kind::Special)
            refused = Status::failure(FindingId::LogNotAFile, {line_.follow}).because("a FIFO, a socket or a device");
        else if (target.kind == FileTarget::Kind::Missing) {
            const std::string::size_type start = lastPartStart(target.path);
            const std::string folder = start == 0 ? std::string(".") : target.path.substr(0, start);
            if (inspectTarget(folder).kind != FileTarget::Kind::Folder)
                refused = Status::failure(FindingId::LogFolderMissing, {line_.follow, folder});
        }
        if (refused.ok()) return true;
        showFailure(refused.at(line_.follow), line_.follow, reporter_);
        return false;
    }

    void startScan() {
        scanner_ = std::make_unique<LogScanner>(
            line_.follow, reporter_,
            LogSink{[this](const std::string& name, const std::string& coordinates, std::int64_t line) {
                        marked(name, coordinates, line);
                    },
                    [this](std::int64_t line) { takeBack(line); },
                    [this](const MapLine& map, std::int64_t line) { mapSaid(map, line); }});
        pending_.clear();
        cut_ = false;
        inHistory_ = false;
    }

    // Reads what the log holds now, block by block.
    void readLog() {
        for (;;) {
            std::string bytes;
            const Growth growth = log_.read(bytes, readBlock, fromEnd_);
            if (growth == Growth::Missing) {
                // A log that appears later holds only what came later.
                fromEnd_ = false;
                if (!waitingSaid_ && !opened_)
                    reporter_.message("Waiting for " + shownOnTerminal(line_.follow) +
                                      ", which the game writes once its console log is on: type /seta logfile 2 in the "
                                      "game's console, once (the game keeps the setting)\n");
                waitingSaid_ = true;
                return;
            }
            fromEnd_ = false;
            if (growth == Growth::Restarted) {
                startScan();
                gameMap_.clear();
                joined_.clear();
                reporter_.message("The log begins again (the game started anew): following it from its start\n");
            }
            if (!opened_ || growth == Growth::Restarted) readHistory();
            opened_ = true;
            take(bytes, false);
            if (queue_.size() >= longestBurst) flush();
            if (bytes.size() < readBlock) return;
        }
    }

    // Reads what the log held before the follow began: its lines counted,
    // and the map the game is on.
    void readHistory() {
        const std::uint64_t size = log_.historySize();
        for (std::uint64_t at = 0; at < size;) {
            std::string bytes;
            log_.history(at, bytes, readBlock);
            if (bytes.empty()) break;
            at += bytes.size();
            take(bytes, true);
        }
    }

    // Reads the lines of `bytes`; a last line without its end waits for it.
    void take(const std::string& bytes, bool past) {
        std::size_t start = 0;
        for (std::size_t feed; (feed = bytes.find('\n', start)) != std::string::npos; start = feed + 1) {
            append(std::string_view(bytes).substr(start, feed - start), past);
            if (inHistory_)
                scanner_->pastLine(pending_);
            else
                scanner_->line(pending_);
            pending_.clear();
            cut_ = false;
            inHistory_ = past;
        }
        if (start < bytes.size() && pending_.empty()) inHistory_ = past;
        append(std::string_view(bytes).substr(start), past);
    }

    // Adds to the line that waits for its end, at most as long a line as a
    // dump's reader keeps: the rest of a longer line is passed over.
    void append(std::string_view part, bool past) {
        if (pending_.empty()) inHistory_ = past;
        if (cut_) return;
        const std::size_t room = longestLine - pending_.size();
        pending_.append(part.substr(0, room));
        if (part.size() <= room) return;
        cut_ = true;
        if (!past && !inHistory_)
            reporter_.found(Finding{FindingId::DumpLineTooLong, line_.follow, scanner_->lineNumber(),
                                    {std::to_string(longestLine)}, {}});
    }

    // --- What the log says.

    void marked(const std::string& name, const std::string& coordinates, std::int64_t line) {
        Action mark;
        mark.label = pointLabel(name);
        mark.coordinates = coordinates;
        mark.line = line;
        mark.gameMap = gameMap_;
        mark.joined = joined_;
        // A marker line cut short marks no place the game can go to.
        if (readCoordinateNumbers(coordinates).leadingNumbers < 3) {
            reporter_.found(Finding{FindingId::LogPointNotPlaced, line_.follow, line, {mark.label, placeOf(coordinates)},
                                    {}});
            return;
        }
        queue_.push_back(std::move(mark));
    }

    void takeBack(std::int64_t line) {
        // A point still waiting is taken back before it goes in.
        for (auto waiting = queue_.rbegin(); waiting != queue_.rend(); ++waiting) {
            if (waiting->takeBack) break;
            reporter_.message(shownOnTerminal(waiting->shown()) + " taken back: it had not gone in yet\n");
            queue_.erase(std::next(waiting).base());
            return;
        }
        Action back;
        back.takeBack = true;
        back.line = line;
        queue_.push_back(std::move(back));
    }

    void mapSaid(const MapLine& map, std::int64_t) {
        if (map.kind == MapLine::Kind::Joined) {
            gameMap_.clear();
            joined_ = map.text;
            if (!inHistory_ && line_.map.empty())
                reporter_.message("The game joined the server " + shownOnTerminal(map.text) +
                                  ", whose map its log does not name: points marked there wait for --map\n");
            return;
        }
        gameMap_ = map.text;
        joined_.clear();
        // Points marked before the log named any map go into this one.
        for (Action& waiting : queue_)
            if (!waiting.takeBack && waiting.gameMap.empty() && waiting.joined.empty()) waiting.gameMap = map.text;
        if (inHistory_) return;
        reporter_.message("The game is on " + shownOnTerminal(map.text) +
                          (line_.map.empty() ? " now: points go into map " + shownOnTerminal(spelled(map.text))
                                             : " now; points go into map " + shownOnTerminal(line_.map) + " (--map)") +
                          "\n");
    }

    // The name the source gives the map `map`, where it has it in other
    // letters: one map of the game, one set of console variables.
    std::string spelled(const std::string& map) const {
        for (const std::string& known : sourceMaps_)
            if (caseFolded(known) == caseFolded(map)) return known;
        return map;
    }

    // The map `mark` goes into, or "" while no map is known.
    std::string targetOf(const Action& mark) const {
        if (!line_.map.empty()) return std::string(trimBlanks(line_.map));
        if (!mark.gameMap.empty()) return spelled(mark.gameMap);
        if (mark.joined.empty() && sourceMaps_.size() == 1) return sourceMaps_.front();
        return std::string();
    }

    // --- Putting points in.

    IntoRequest request(const std::string& map) const { return IntoRequest{line_.into, map, checking(line_), false}; }

    // Says once for each reason that `mark` waits, and why.
    void waits(Action& mark, const std::string& why) {
        if (mark.waiting == why) return;
        mark.waiting = why;
        const std::string what = mark.takeBack ? std::string(namingTag + " " + takeBackName) : mark.shown();
        reporter_.message(shownOnTerminal(what + " waits: " + why) + "; it goes in as soon as it can\n");
    }

    void waitAll(const std::string& why) {
        for (Action& action : queue_) waits(action, why);
    }

    // Puts in what waits, in the order the log gave it, and writes the
    // script once anything changed; under the source folder's lock, so
    // that no other run puts its points in between the edit and the script.
    void flush(bool waitForTurn = false) {
        waitingForTurn_ = false;
        if (queue_.empty()) return;
        FolderLock lock;
        if (!checking(line_) && waitForTurn) {
            lockFolderOf(lock, line_.into, reporter_);
        } else if (!checking(line_) && !lock.take(line_.into, false)) {
            waitAll(Status::failure(FindingId::SourceBusy, {line_.into}).finding().words());
            waitingForTurn_ = true;
            return;
        }
        if (!checking(line_) && watch_.beingWritten(line_.into)) {
            waitAll(Status::failure(FindingId::SourceBeingWritten, {line_.into}).finding().words());
            return;
        }
        std::vector<Said> said;  // the lines about each point, said once the script is written
        bool changed = false;
        while (!queue_.empty()) {
            if (queue_.front().takeBack) {
                if (!undo(said, changed)) break;
                queue_.pop_front();
                continue;
            }
            // The marks up to the next take-back, whose map is known: those of
            // the first one's map, in order, are one edit.
            std::string map;
            std::vector<std::size_t> group;
            for (std::size_t i = 0; i < queue_.size() && !queue_[i].takeBack; ++i) {
                const std::string target = targetOf(queue_[i]);
                if (target.empty()) {
                    waits(queue_[i], queue_[i].joined.empty()
                                         ? "the log has not named the map the game is on yet (give --map MAP to name it)"
                                         : "the log does not name the map of the server " + queue_[i].joined +
                                               " (give --map MAP to name it)");
                    continue;
                }
                if (map.empty()) map = target;
                if (target == map) group.push_back(i);
            }
            if (group.empty()) break;
            if (!putIn(map, group, said, changed)) break;
        }
        if (checking(line_)) {
            for (const Said& line : said) reporter_.message(line.text);
            return;
        }
        const std::string after = changed ? writeScript() : std::string();
        std::string text;
        for (const Said& line : said) {
            text += line.text;
            const auto count = mapCounts_.find(line.map);
            if (changed && count != mapCounts_.end())
                text += ": " + countOf(count->second, "point");
            if (!line.map.empty()) text += after;
            text += "\n";
        }
        reporter_.message(text);
    }

    // Puts the marks at `group` (indexes of the queue) into `map`. Returns
    // false when they wait.
    bool putIn(const std::string& map, std::vector<std::size_t> group, std::vector<Said>& said, bool& changed) {
        for (;;) {
            std::vector<ExtractedPoint> points;
            for (const std::size_t i : group) points.push_back({queue_[i].label, queue_[i].coordinates, queue_[i].line});
            IntoResult result;
            const Status done = putIntoSource(request(map), points, result, reporter_);
            if (!done.ok() && result.refused != noPoint) {
                // That point alone cannot go in: it is left out, named, and the others go in.
                const Action& refused = queue_[group[result.refused]];
                reporter_.found(Finding{FindingId::LogPointRefused, line_.follow, refused.line,
                                        {refused.label, placeOf(refused.coordinates), done.finding().words()},
                                        {}});
                queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(group[result.refused]));
                group.erase(group.begin() + static_cast<std::ptrdiff_t>(result.refused));
                for (std::size_t k = result.refused; k < group.size(); ++k) --group[k];
                if (group.empty()) return true;
                continue;
            }
            if (!done.ok()) {
                for (const std::size_t i : group) waits(queue_[i], done.finding().words());
                return false;
            }
            if (result.mapAdded && !checking(line_)) reporter_.found(*result.mapAdded);
            if (checking(line_)) {
                std::string text = "What --into would change in " + shownOnTerminal(line_.into) + ", map " +
                                   shownOnTerminal(map) + " (nothing is written):\n";
                for (const SourceChange& change : result.changes) text += "  " + shownOnTerminal(changeLine(change)) + "\n";
                if (result.changes.empty()) text += "  nothing: the point is in the map already, at its place\n";
                said.push_back({text, std::string()});
            } else {
                // A point marked again later in the burst: its last place stands, said once.
                std::map<std::string, std::size_t> marks;
                for (const std::size_t i : group) ++marks[queue_[i].label];
                for (const std::size_t i : group)
                    if (--marks[queue_[i].label] == 0) said.push_back(pointLine(queue_[i], map, result));
            }
            changed |= result.written;
            if (result.written) {
                context_.summary.wrote(fullPath(line_.into));
                for (const SourceChange& change : result.changes)
                    if (change.kind == SourceChange::Kind::Added || change.kind == SourceChange::Kind::Moved)
                        ++putInto_[map];
            }
            for (std::size_t k = group.size(); k-- > 0;)
                queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(group[k]));
            return true;
        }
    }

    // The line that says what became of `mark`, put into `map`, and
    // remembers it for a take-back.
    Said pointLine(const Action& mark, const std::string& map, const IntoResult& result) {
        const auto change = std::find_if(result.changes.begin(), result.changes.end(), [&mark](const SourceChange& made) {
            return (made.kind == SourceChange::Kind::Added || made.kind == SourceChange::Kind::Moved) &&
                   made.dumpLine == mark.line;
        });
        Put put;
        put.label = mark.label;
        put.map = map;
        put.coordinates = mark.coordinates;
        std::string line;
        if (change == result.changes.end()) {
            put.kind = Put::Kind::Unchanged;
            line = mark.shown() + " is at its place in " + map;
        } else if (change->kind == SourceChange::Kind::Moved) {
            put.kind = Put::Kind::Moved;
            put.from = change->from;
            put.coordinates = change->to;
            line = mark.label + " moved in " + map + " from " + (change->anglesKept ? placeOf(change->from) : change->from) +
                   " to " + (change->anglesKept ? placeOf(change->to) : change->to);
        } else {
            line = mark.shown() + " added to " + map;
        }
        if (!line_.map.empty() && !mark.gameMap.empty() && caseFolded(mark.gameMap) != caseFolded(map))
            line += " (the game was on " + mark.gameMap + ")";
        remember(put);
        return {shownOnTerminal(line), map};
    }

    void remember(const Put& put) {
        if (done_.size() == rememberedPoints) done_.erase(done_.begin());
        done_.push_back(put);
    }

    // Takes back the last point put in. Returns false when it waits.
    bool undo(std::vector<Said>& said, bool& changed) {
        Action& back = queue_.front();
        if (done_.empty()) {
            reporter_.found(Finding{FindingId::TakeBackOfNothing, line_.follow, back.line,
                                    {namingTag + " " + takeBackName}, {}});
            return true;
        }
        const Put put = done_.back();
        if (put.kind == Put::Kind::Unchanged) {
            done_.pop_back();
            said.push_back({shownOnTerminal(put.label + " taken back: it was at its place in " + put.map +
                                            " already, so nothing changes"),
                            std::string()});
            return true;
        }
        IntoResult result;
        Status done;
        if (put.kind == Put::Kind::Added) {
            done = takeOutOfSource(request(put.map), put.label, result, reporter_);
        } else {
            done = putIntoSource(request(put.map), {ExtractedPoint{put.label, put.from, back.line}}, result, reporter_);
        }
        if (!done.ok()) {
            if (done.id() == FindingId::IntoUnsafe) {
                // It cannot be taken back as the source is now: said, and let be.
                reporter_.found(Finding{FindingId::TakeBackRefused, line_.follow, back.line,
                                        {put.label, put.map, done.finding().words()}, {}});
                done_.pop_back();
                return true;
            }
            waits(back, done.finding().words());
            return false;
        }
        done_.pop_back();
        changed |= result.written;
        if (result.written) {
            context_.summary.wrote(fullPath(line_.into));
            std::size_t& count = putInto_[put.map];
            if (count > 0) --count;
        }
        said.push_back({shownOnTerminal(put.kind == Put::Kind::Added
                                            ? put.label + " (" + placeOf(put.coordinates) + ") taken back from " + put.map
                                            : put.label + " taken back in " + put.map + " to " + placeOf(put.from) +
                                                  " (from " + placeOf(put.coordinates) + ")"),
                        put.map});
        return true;
    }

    // --- The source and its script.

    // Reads the source as the follow begins: its findings, its maps, and
    // where its script goes.
    void prepareFirst() {
        SourceSteps steps;
        stampSource();
        prepareSource(line_.into, scriptBase(), context_.random, steps);
        showSourceFindings(steps);
        noteSource(steps);
        if (steps.readAsSource() && !steps.menu.settings.output.empty()) {
            const std::string& output = steps.menu.settings.output;
            scriptPlace_ = "The script goes to " + shownOnTerminal(fullPath(output)) +
                           (isAbsolutePath(settingOutput(steps))
                                ? ": the source's output names its full path\n"
                                : ", beside the game's log, where the game's exec finds it (the source's output is " +
                                      shownOnTerminal(settingOutput(steps)) + ")\n");
        }
    }

    static std::string settingOutput(const SourceSteps& steps) {
        const DocumentEntry* entry = steps.menu.settings.entryOf(&GeneratorSettings::output);
        return entry == nullptr ? std::string() : std::string(trimBlanks(entry->text));
    }

    // Where a relative output lies: beside the game's log, where its exec
    // looks (the log's own folder, where a link to it leads).
    std::string scriptBase() const { return inspectTarget(line_.follow).path; }

    // Notes what the source is before it is read: a change made while it is
    // read shows later as a change.
    void stampSource() { sourceKnown_ = fileStamp(line_.into, sourceStamp_); }

    void noteSource(const SourceSteps& steps) {
        sourceMaps_.clear();
        for (const MenuMap& map : steps.menu.maps)
            if (map.nameEntry != nullptr) sourceMaps_.emplace_back(trimBlanks(map.name));
        sourceErrors_ = steps.failures.size() + steps.findings.errorCount();
    }

    // Shows the findings of the source as it is now: each once, however
    // often it is read, and counted as the source is now.
    void showSourceFindings(const SourceSteps& steps) {
        reporter_.forget(sourceGroup);
        std::set<std::string> now;
        const auto show = [&](const Finding& finding) {
            const std::string line = findingLine(finding);
            if (shownSource_.count(line) == 0)
                reporter_.found(finding, sourceGroup);
            else
                reporter_.count(finding, sourceGroup);
            now.insert(line);
        };
        for (const Finding& finding : steps.findings.kept()) show(finding);
        for (const Status& failure : steps.failures) show(failure.finding());  // each with its file (prepareSource)
        shownSource_.swap(now);
    }

    // Writes the script of the source as a run writes it; returns what the
    // line of each point says after its map.
    std::string writeScript() {
        SourceSteps steps;
        stampSource();
        prepareSource(line_.into, scriptBase(), context_.random, steps);
        showSourceFindings(steps);
        noteSource(steps);
        mapCounts_.clear();
        for (const MenuMap& map : steps.menu.maps) mapCounts_[std::string(trimBlanks(map.name))] = map.points.size();
        const std::size_t errors = steps.failures.size() + steps.findings.errorCount();
        if (errors > 0)
            return "; its script is not written: " + shownOnTerminal(line_.into) + " has " + countOf(errors, "error") + " (see above)";
        const bool quiet = reporter_.setQuiet(true);
        const Status committed = commitScript(steps.script, reporter_);
        reporter_.setQuiet(quiet);
        if (!committed.ok()) {
            Finding failure = committed.finding();
            if (failure.path.empty()) failure.path = line_.into;
            reporter_.found(failure, sourceGroup);
            return "; its script is not written (see above)";
        }
        for (const ScriptFile& file : steps.script.files) context_.summary.wrote(fullPath(file.path));
        command_ = execCommand(execName(steps.script.files.front().path));
        if (std::find(context_.summary.commands.begin(), context_.summary.commands.end(), command_) ==
            context_.summary.commands.end())
            context_.summary.commands.push_back(command_);
        return "; in the game: " + command_;
    }

    // The script follows the source: a source the player saved is read
    // anew and its script written.
    void followSource() {
        if (checking(line_)) return;
        FileStamp now;
        const bool there = fileStamp(line_.into, now);
        if (there == sourceKnown_ && (!there || now == sourceStamp_)) return;
        if (watch_.beingWritten(line_.into)) return;  // once the editor is done
        FolderLock lock;
        if (!lock.take(line_.into, false)) return;  // another run edits it: looked at again later
        const std::string after = writeScript();
        std::string said = shownOnTerminal(line_.into) + " changed: ";
        if (after.rfind("; in the game: ", 0) == 0)
            said += "its script is written anew" + after;
        else
            said += after.substr(2);
        reporter_.message(said + "\n");
    }

    // --- Keys and the end.

    // Reads a key; true when it ends the follow.
    bool readKey() {
        if (!keyboard_.keyWaiting(0)) return false;
        std::string key;
        if (!keyboard_.next(key)) {
            keysActive_ = false;  // the terminal is gone: the follow goes on without keys
            return false;
        }
        return key == "q" || key == controlC;
    }

    std::string followingLine(bool keys) const {
        const std::string where = line_.map.empty() ? shownOnTerminal(line_.into) + ", in the map the game is on" +
                                                          (gameMap_.empty() ? std::string()
                                                                            : " (" + shownOnTerminal(gameMap_) + " now)")
                                                    : "map " + shownOnTerminal(line_.map) + " of " + shownOnTerminal(line_.into);
        return "Following " + shownOnTerminal(line_.follow) +
               (checking(line_) ? ": what each point marked in the game would change in " + where
                            : ": each point marked in the game goes into " + where) +
               (checking(line_) ? ", and nothing is written" : ", and its script is written anew") +
               (keysActive_ || keys ? "; q ends it\n" : "; Ctrl+C ends it\n");
    }

    int finish() {
        std::size_t total = 0;
        for (const auto& [map, count] : putInto_) total += count;
        std::string end = "Stopped following " + shownOnTerminal(line_.follow) + ": " + countOf(total, "point");
        if (checking(line_)) {
            end += " marked";
        } else if (putInto_.size() == 1 || (putInto_.empty() && !line_.map.empty())) {
            end += " put into map " + shownOnTerminal(putInto_.empty() ? line_.map : putInto_.begin()->first);
        } else {
            std::string maps;
            for (const auto& [map, count] : putInto_)
                maps += (maps.empty() ? "" : ", ") + shownOnTerminal(map) + " " + std::to_string(count);
            end += " put into " + shownOnTerminal(line_.into) + (maps.empty() ? std::string() : " (" + maps + ")");
        }
        if (!command_.empty()) end += "; in the game's console, type: " + shownOnTerminal(command_);
        reporter_.message(end + "\n");
        // No point read is lost unsaid: each one still waiting is named.
        for (const Action& waiting : queue_) {
            if (waiting.takeBack) continue;
            reporter_.found(Finding{FindingId::PointStillWaiting, line_.follow, waiting.line,
                                    {waiting.label, waiting.coordinates,
                                     waiting.waiting.empty() ? std::string("the follow ended first") : waiting.waiting},
                                    {}});
        }
        return reporter_.errorCount() > 0 ? 1 : 0;
    }

    ModeContext& context_;
    Reporter& reporter_;
    const CommandLine& line_;
    GrowingFile log_;
    ChangeWatch watch_;
    KeyboardInput keyboard_;
    bool keysActive_ = false;
    bool waitingForTurn_ = false;  // points wait for another run's turn on the source
    std::unique_ptr<LogScanner> scanner_;
    std::string pending_;     // the last line, not yet ended
    bool cut_ = false;        // the last line was too long: its rest is passed over
    bool inHistory_ = false;  // the line not yet ended began before the follow
    bool fromEnd_ = true;
    bool opened_ = false;     // the log was there once
    bool waitingSaid_ = false;
    std::deque<Action> queue_;       // points and take-backs read, not yet done
    std::vector<Put> done_;          // the points put in, the last last
    std::string gameMap_;            // the map the log said last, or ""
    std::string joined_;             // the server the game joined last, or ""
    std::vector<std::string> sourceMaps_;  // the maps of the source as read last
    std::size_t sourceErrors_ = 0;
    bool sourceKnown_ = false;       // the source was there when read last
    FileStamp sourceStamp_;          // and what it was
    std::set<std::string> shownSource_;     // the lines of its findings shown
    std::map<std::string, std::size_t> putInto_;   // the points that changed the source, by map
    std::map<std::string, std::size_t> mapCounts_;  // each map's points, as the script was written last
    std::string scriptPlace_;        // where the script goes, and why
    std::string command_;
};

}  // namespace

int follow(ModeContext& context) {
    Follow follow(context);
    return follow.run();
}
