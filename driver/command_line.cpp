#include "driver/command_line.h"

#include <algorithm>
#include <istream>

#include "driver/modes.h"
#include "toolkit/nearest_name.h"
#include "toolkit/toolkit.h"

namespace {

// Each option: its names, and the field it sets (a flag, or a text that
// takes the argument after the option as its value).
struct Option {
    const char* name;
    const char* shortName;
    bool CommandLine::*flag;
    std::string CommandLine::*value;
};

// The options every mode may take, or some do; each mode's own option is
// in the table of modes.
const Option options[] = {
    {"--help", "-h", &CommandLine::help, nullptr},
    {"--version", "-V", &CommandLine::version, nullptr},
    {"--quiet", "-q", &CommandLine::quiet, nullptr},
    {"--no-pause", nullptr, &CommandLine::noPause, nullptr},
    {"--no-open", nullptr, &CommandLine::noOpen, nullptr},
    {"--batch", nullptr, &CommandLine::noPause, nullptr},  // and --no-open, below
    {"--into", nullptr, nullptr, &CommandLine::into},
    {"--map", nullptr, nullptr, &CommandLine::map},
    {"--keys", nullptr, nullptr, &CommandLine::keys},
    {"--from-start", nullptr, &CommandLine::fromStart, nullptr},
};

}  // namespace

bool checking(const CommandLine& line) {
    return std::find(line.modes.begin(), line.modes.end(), modeByOption("--check")) != line.modes.end();
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
            line.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnd = true;
            continue;
        }
        // A mode's own option, and its value where it takes one.
        if (const Mode* mode = modeByOption(argument)) {
            if (std::find(line.modes.begin(), line.modes.end(), mode) == line.modes.end()) line.modes.push_back(mode);
            if (mode->value != nullptr) {
                if (i + 1 < arguments.size())
                    line.*mode->value = arguments[++i];
                else if (line.missingValue.empty())
                    line.missingValue = argument;
            }
            continue;
        }
        const Option* option = nullptr;
        for (const Option& candidate : options)
            if (argument == candidate.name || (candidate.shortName != nullptr && argument == candidate.shortName))
                option = &candidate;
        if (option == nullptr) {
            if (line.unknownOption.empty()) line.unknownOption = argument;
        } else if (option->value != nullptr) {
            if (i + 1 < arguments.size()) {
                line.*option->value = arguments[++i];
                if (option->value == &CommandLine::keys) line.keysGiven = true;
            }
            else if (line.missingValue.empty())
                line.missingValue = argument;
        } else {
            line.*option->flag = true;
            if (argument == "--batch") line.noOpen = true;
        }
    }
    // In the table's order: --follow before the --check it takes.
    std::sort(line.modes.begin(), line.modes.end());
    return line;
}

Status usageError(const CommandLine& line) {
    if (!line.unknownOption.empty()) {
        // The nearest option the program knows, when one is near.
        std::vector<std::string> known;
        for (const Mode& mode : modes())
            if (mode.option != nullptr) known.push_back(mode.option);
        for (const Option& option : options) known.push_back(option.name);
        return Status::failure(FindingId::UnknownOption, {line.unknownOption, nearestName(line.unknownOption, known)});
    }
    if (!line.missingValue.empty()) return Status::failure(FindingId::OptionWithoutValue, {line.missingValue});
    if (line.help || line.version) return Status();
    const std::vector<const Mode*> given = modesTogether(line);
    if (given.size() > 1) return Status::failure(FindingId::ModesTogether, {given[0]->shown, given[1]->shown});
    const Mode& mode = modeOf(line);
    // What each option the mode may not take is for.
    if (!line.map.empty() && line.into.empty()) return Status::failure(FindingId::MapWithoutInto);
    // "--follow, --check or a run".
    const auto takenBy = [](unsigned option) {
        std::vector<std::string> taking;
        for (const Mode& other : modes())
            if ((other.options & option) != 0) taking.push_back(other.shown);
        std::string list;
        for (std::size_t i = 0; i < taking.size(); ++i)
            list += (i == 0 ? "" : i + 1 == taking.size() ? " or " : ", ") + taking[i];
        return list;
    };
    if (!line.into.empty() && (mode.options & takesInto) == 0)
        return Status::failure(FindingId::OptionNotForMode,
                               {"--into", "puts the points of a console dump into a source file", takenBy(takesInto)});
    if (line.keysGiven && (mode.options & takesKeys) == 0)
        return Status::failure(FindingId::OptionNotForMode, {"--keys", "names the keys --try presses", takenBy(takesKeys)});
    if (line.fromStart && (mode.options & takesFromStart) == 0)
        return Status::failure(FindingId::OptionNotForMode,
                               {"--from-start", "reads the log --follow follows from its start", takenBy(takesFromStart)});
    // A mode that reads a file of its own (--follow its log) reads no other.
    if (mode.call != nullptr && !line.files.empty())
        return Status::failure(FindingId::ModeReadsNoFile, {mode.shown, line.files.front()});
    if (mode.call != nullptr && line.into.empty()) return Status::failure(FindingId::FollowNeedsInto);
    if (!line.into.empty() && mode.call == nullptr && (line.files.empty() || !isConsoleDump(line.files[0])))
        return Status::failure(FindingId::IntoWithoutDump, {consoleDumpSuffix});
    if (line.files.empty() && !mode.prompts && mode.call == nullptr)
        return Status::failure(FindingId::ModeNeedsFile, {mode.shown, mode.verb});
    if (line.files.size() > 1 && !mode.severalFiles)
        return Status::failure(FindingId::ModeTakesOneFile, {mode.shown, mode.verb, std::to_string(line.files.size())});
    // A mode that reads a file of its own (--follow its log) needs none named.
    if (line.files.empty() && line.noPause && line.noOpen && mode.call == nullptr)
        return Status::failure(FindingId::BatchWithoutFile);
    return Status();
}

namespace {

// Reads one line of `input` into `line`, without its line feed, keeping at
// most one byte more than the longest path any system takes: the rest of a
// longer line is read past, not kept. False at the end of the input.
bool readPromptLine(std::istream& input, std::string& line) {
    line.clear();
    char piece[1 << 16];
    bool any = false;
    for (;;) {
        input.getline(piece, sizeof piece);
        const auto got = static_cast<std::size_t>(input.gcount());
        any |= got > 0;
        // What was taken, less the line feed when one ended the line.
        const bool ended = !input.fail();
        const std::size_t text = ended && !input.eof() ? got - 1 : got;
        if (line.size() <= longestPromptedPath)
            line.append(piece, std::min(text, longestPromptedPath + 1 - line.size()));
        if (ended) return true;
        if (input.eof()) return any;
        input.clear();  // the piece was full: the line goes on
    }
}

}  // namespace

std::string promptedPath(std::istream& input) {
    for (std::string line; readPromptLine(input, line);) {
        // The line's end as a Windows console gives it, then its blanks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string path(trimBlanks(line));
        if (path.empty()) continue;  // an empty line: the user pressed Enter early
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        return path;
    }
    return std::string();
}
