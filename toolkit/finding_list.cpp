#include "toolkit/finding_list.h"

#include <algorithm>
#include <utility>

#include "toolkit/report.h"

void Findings::add(Finding finding) {
    if (finding.severity() == Severity::Error) ++errors_;
    if (kept_.size() >= keptFindings) {
        ++dropped_;
        return;
    }
    // Kept as it is shown: a label of megabytes is not held again.
    for (std::string& subject : finding.subjects)
        if (subject.size() > quotedLength) subject = cutText(std::move(subject), quotedLength);
    kept_.push_back(std::move(finding));
}

void Findings::append(const Findings& other) {
    Findings copy = other;
    append(std::move(copy));
}

void Findings::append(Findings&& other) {
    // Each list counts its own: the counts add up, the findings kept up to
    // the most a list keeps.
    for (Finding& finding : other.kept_) {
        if (kept_.size() < keptFindings)
            kept_.push_back(std::move(finding));
        else
            ++dropped_;
    }
    dropped_ += other.dropped_;
    errors_ += other.errors_;
}

void Findings::sortByLine() {
    // The first appearance of each file gives its place.
    std::vector<std::string> files;
    for (const Finding& finding : kept_)
        if (std::find(files.begin(), files.end(), finding.path) == files.end()) files.push_back(finding.path);
    const auto place = [&files](const Finding& finding) {
        return std::find(files.begin(), files.end(), finding.path) - files.begin();
    };
    std::stable_sort(kept_.begin(), kept_.end(), [&place](const Finding& a, const Finding& b) {
        const auto fileA = place(a), fileB = place(b);
        return fileA != fileB ? fileA < fileB : a.line < b.line;
    });
}

void Findings::show(Reporter& reporter) const {
    for (const Finding& finding : kept_) reporter.found(finding);
    if (dropped_ > 0 && !kept_.empty()) {
        Finding more;
        more.id = FindingId::MoreFindingsNotShown;
        more.path = kept_.back().path;
        more.subjects = {std::to_string(dropped_)};
        reporter.found(more);
    }
}
