#include "driver/command_line.h"

#include <algorithm>
#include <istream>

#include "driver/modes.h"
#include "driver/usage.h"
#include "toolkit/report.h"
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

const Option options[] = {
    {"--help", "-h", &CommandLine::help, nullptr},
    {"--version", "-V", &CommandLine::version, nullptr},
    {"--check", nullptr, &CommandLine::check, nullptr},
    {"--plot", nullptr, &CommandLine::plot, nullptr},
    {"--try", nullptr, &CommandLine::tryMenu, nullptr},
    {"--quiet", "-q", &CommandLine::quiet, nullptr},
    {"--no-pause", nullptr, &CommandLine::noPause, nullptr},
    {"--no-open", nullptr, &CommandLine::noOpen, nullptr},
    {"--batch", nullptr, &CommandLine::noPause, nullptr},  // and --no-open, below
    {"--into", nullptr, nullptr, &CommandLine::into},
    {"--map", nullptr, nullptr, &CommandLine::map},
    {"--keys", nullptr, nullptr, &CommandLine::keys},
};

}  // namespace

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
    return line;
}

Status usageError(const CommandLine& line) {
    if (!line.unknownOption.empty())
        return Status::failure("ERROR : unknown option " + shownOnTerminal(line.unknownOption) + "\n\n" + usageText)
            .saying("unknown option \"" + line.unknownOption + "\"");
    if (!line.missingValue.empty())
        return Status::failure("ERROR : " + line.missingValue + " needs a value after it\n\n" + usageText);
    if (line.help || line.version) return Status();
    // The options that do not go together, and what each needs.
    const char* wrong = nullptr;
    if (line.plot && line.check)
        wrong = "--plot draws a picture and --check writes nothing: give one of them";
    else if (line.plot && !line.into.empty())
        wrong = "--plot draws files as they are: --into goes without it";
    else if (!line.map.empty() && line.into.empty())
        wrong = "--map names the map of the source file --into puts a dump's points into: give --into too";
    else if (!line.into.empty() && (line.files.empty() || !isConsoleDump(line.files[0])))
        wrong = "--into puts the points of a console dump (a file whose name ends in \"condump.txt\") into a source "
                "file: name the dump before it";
    else if (line.tryMenu && (line.check || line.plot || !line.into.empty()))
        wrong = "--try plays a menu and writes nothing: --check, --plot and --into go without it";
    else if (line.keysGiven && !line.tryMenu)
        wrong = "--keys names the keys --try presses: give --try too";
    else if (line.tryMenu && line.files.size() != 1)
        wrong = "--try needs the name of one source file to play";
    else if (line.tryMenu && isConsoleDump(line.files[0]))
        wrong = "--try plays the menu of a source file, and a console dump has none";
    else if (line.check && line.files.empty())
        wrong = "--check needs the name of the file to check";
    else if (line.plot && line.files.empty())
        wrong = "--plot needs the name of the file to picture";
    else if (line.files.empty() && line.noPause && line.noOpen)
        wrong = "--batch needs the names of the files to read: it asks for none";
    return wrong == nullptr ? Status() : Status::failure("ERROR : " + std::string(wrong) + ".\n");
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
