// Warnings about a source file, written the way a compiler writes them:
// "PATH:LINE: warning: MESSAGE". The reader's are written as it finds
// them; the checks that look at the whole file afterwards are gathered and
// written in the order of the file's lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Reporter;

/// Collects warnings about one file and writes them sorted by line.
class Diagnostics {
public:
    /// Warnings will name `path` (as the user gave it) and go to `reporter`.
    Diagnostics(std::string path, Reporter& reporter);

    /// Records a warning about line `line` (from 1).
    void warn(std::int32_t line, const std::string& message);

    /// Writes a warning about line `line` at once, after those recorded: so
    /// that no number of them is ever kept.
    void report(std::int32_t line, const std::string& message);

    /// Writes the recorded warnings in line order, then forgets them.
    void flush();

private:
    struct Warning {
        std::int32_t line;
        std::string message;
    };
    std::string path_;
    Reporter& reporter_;
    std::vector<Warning> warnings_;
};
