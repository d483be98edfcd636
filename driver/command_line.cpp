#include "driver/command_line.h"

#include <istream>

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (!options || argument.size() < 2 || argument[0] != '-') {
            line.files.push_back(argument);
        } else if (argument == "--") {
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version" || argument == "-V") {
            line.version = true;
        } else if (argument == "--check") {
            line.check = true;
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

std::string promptedPath(std::istream& input) {
    for (std::string line; std::getline(input, line);) {
        const std::string::size_type first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;  // an empty line: the user pressed Enter early
        const std::string::size_type last = line.find_last_not_of(" \t\r");
        std::string path = line.substr(first, last - first + 1);
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        return path;
    }
    return std::string();
}
