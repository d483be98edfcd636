// Warnings as values: what a step of a run found wrong, with the file and
// the line it speaks of, handed up to the driver, which prints them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Reporter;

/// One warning: "PATH:LINE: warning: TEXT" once printed.
struct Warning {
    std::string path;
    std::int32_t line = 0;  ///< from 1; 0 for the whole file
    std::string text;
};

/// The warnings of one step, in the order found. Past `keptWarnings` of
/// them the rest are only counted, so that no input, however many lines it
/// has, makes the list grow without end.
class Warnings {
public:
    /// How many warnings a list keeps; the rest are counted.
    static constexpr std::size_t keptWarnings = 10000;

    /// Adds a warning about line `line` (0 for the whole file) of `path`.
    void add(const std::string& path, std::int32_t line, std::string text);

    /// Adds every warning of `other` after this list's own.
    void append(const Warnings& other);

    /// Puts the warnings of each file in the order of their lines, those of
    /// one line in the order they were added; the files keep their order.
    void sortByLine();

    /// The warnings kept, in order.
    const std::vector<Warning>& kept() const { return kept_; }

    /// How many warnings were added, the ones not kept included.
    std::size_t count() const { return kept_.size() + dropped_; }

    /// Writes each warning kept to `reporter`, then a line that counts the
    /// ones not kept, if any.
    void print(Reporter& reporter) const;

private:
    std::vector<Warning> kept_;
    std::size_t dropped_ = 0;
};

/// The warnings about one file, gathered as the steps that read and check
/// it find them.
class Diagnostics {
public:
    /// Warnings that name `path` (as the user gave it).
    explicit Diagnostics(std::string path) : path_(std::move(path)) {}

    /// Adds a warning about line `line` (from 1; 0 for the whole file).
    void warn(std::int32_t line, std::string message) { warnings_.add(path_, line, std::move(message)); }

    /// The file the warnings name.
    const std::string& path() const { return path_; }

    /// The warnings, in the order found.
    const Warnings& warnings() const { return warnings_; }

private:
    std::string path_;
    Warnings warnings_;
};
