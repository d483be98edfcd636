/*
 * Holds a step's warnings up to a cap and counts those past it. It merges lists, orders warnings
 * by file and line, and prints them with a closing count of the dropped ones.
 */
#include "toolkit/warnings.h"

#include <algorithm>
#include <utility>

#include "toolkit/report.h"

void Warnings::add(const std::string& path, std::int32_t line, std::string text) {
    if (kept_.size() >= keptWarnings) {
        ++dropped_;
        return;
    }
    kept_.push_back({path, line, std::move(text)});
}

void Warnings::append(const Warnings& other) {
    // Going through add applies this list's cap, so other's warnings past it are counted as
    // dropped, in addition to other's own dropped count.
    for (const Warning& warning : other.kept_) add(warning.path, warning.line, warning.text);
    dropped_ += other.dropped_;
}

void Warnings::sortByLine() {
    // The first appearance of each file gives its place.
    std::vector<std::string> files;
    for (const Warning& warning : kept_)
        if (std::find(files.begin(), files.end(), warning.path) == files.end()) files.push_back(warning.path);
    const auto place = [&files](const Warning& warning) {
        return std::find(files.begin(), files.end(), warning.path) - files.begin();
    };
    std::stable_sort(kept_.begin(), kept_.end(), [&place](const Warning& a, const Warning& b) {
        const auto fileA = place(a), fileB = place(b);
        return fileA != fileB ? fileA < fileB : a.line < b.line;
    });
}

void Warnings::print(Reporter& reporter) const {
    for (const Warning& warning : kept_) reporter.warning(warning.path, warning.line, warning.text);
    if (dropped_ > 0 && !kept_.empty())
        reporter.warning(kept_.back().path, 0,
                         std::to_string(dropped_) + " more warnings are not shown: mend the ones above first");
}
