#include "driver/command_line.h"

#include <algorithm>
#include <istream>

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options && (argument == "--into" || argument == "--map")) {
            if (i + 1 >= arguments.size()) {
                if (line.missingValue.empty()) line.missingValue = argument;
                continue;
            }
            (argument == "--into" ? line.into : line.map) = arguments[++i];
        } else if (!options || argument.size() < 2 || argument[0] != '-') {
            line.files.push_back(argument);
        } else if (argument == "--") {
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version" || argument == "-V") {
            line.version = true;
        } else if (argument == "--check") {
            line.check = true;
        } else if (argument == "--plot") {
            line.plot = true;
        } else if (argument == "--quiet" || argument == "-q") {
            line.quiet = true;
        } else if (argument == "--no-pause") {
            line.noPause = true;
        } else if (argument == "--no-open") {
            line.noOpen = true;
        } else if (argument == "--batch") {
            line.noPause = line.noOpen = true;
        } else if (line.unknownOption.empty()) {
            line.unknownOption = argument;
        }
    }
    return line;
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
        const std::string::size_type first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;  // an empty line: the user pressed Enter early
        const std::string::size_type last = line.find_last_not_of(" \t\r");
        std::string path = line.substr(first, last - first + 1);
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        return path;
    }
    return std::string();
}
