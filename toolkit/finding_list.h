// Findings as values: what the steps of a run found wrong with a file, each
// with the file and the line it speaks of, handed up to the driver, which
// shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/findings.h"

class Reporter;

/// The findings of one step, in the order found. Past `keptFindings` of
/// them the rest are only counted, so that no input, however many lines it
/// has, makes the list grow without end.
class Findings {
public:
    /// How many findings a list keeps; the rest are counted.
    static constexpr std::size_t keptFindings = 10000;

    /// Adds `finding`.
    void add(Finding finding);

    /// Adds every finding of `other` after this list's own.
    void append(const Findings& other);
    void append(Findings&& other);

    /// Puts the findings of each file in the order of their lines, those of
    /// one line in the order they were added; the files keep their order.
    void sortByLine();

    /// The findings kept, in order.
    const std::vector<Finding>& kept() const { return kept_; }

    /// How many findings were added, the ones not kept included.
    std::size_t count() const { return kept_.size() + dropped_; }

    /// How many of them are errors.
    std::size_t errorCount() const { return errors_; }

    /// Shows each finding kept on `reporter`, then one that counts the ones
    /// not kept, if any.
    void show(Reporter& reporter) const;

private:
    std::vector<Finding> kept_;
    std::size_t dropped_ = 0;
    std::size_t errors_ = 0;
};

/// The findings about one file, gathered as the steps that read and check
/// it find them.
class Diagnostics {
public:
    /// Findings that name `path` (as the user gave it).
    explicit Diagnostics(std::string path) : path_(std::move(path)) {}

    /// Adds a finding of the row `id` about line `line` (from 1; 0 for the
    /// whole file), its words filled by `subjects`.
    void add(FindingId id, std::int64_t line, std::vector<std::string> subjects = {}) {
        Finding finding;
        finding.id = id;
        finding.path = path_;
        finding.line = line;
        finding.subjects = std::move(subjects);
        findings_.add(std::move(finding));
    }

    /// Adds `finding`, about this file.
    void add(Finding finding) {
        finding.path = path_;
        findings_.add(std::move(finding));
    }

    /// The file the findings name.
    const std::string& path() const { return path_; }

    /// The findings, in the order found.
    const Findings& findings() const { return findings_; }

    /// Returns the findings, in the order found, and keeps none: a finding
    /// may quote a whole label, and is not copied.
    Findings take() { return std::move(findings_); }

private:
    std::string path_;
    Findings findings_;
};
