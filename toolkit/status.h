// What an operation that can fail gives back: ok, or what went wrong as
// data (a row of the table of findings, the file and line, the subjects,
// the system's reason), for the driver to show and to turn into the exit
// status. It holds no console text: the table's row says it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/findings.h"

/// Ok, or a failure: a Finding of an error row.
class [[nodiscard]] Status {
public:
    /// Ok.
    Status() = default;

    /// A failure of the row `id`, its words filled by `subjects`.
    static Status failure(FindingId id, std::vector<std::string> subjects = {}) {
        Status status;
        status.failed_ = true;
        status.finding_.id = id;
        status.finding_.subjects = std::move(subjects);
        return status;
    }

    /// Returns this failure about line `line` (from 1; 0 for the whole
    /// file) of the file `path` the user gave.
    Status at(std::string path, std::int64_t line = 0) const {
        Status status = *this;
        status.finding_.path = std::move(path);
        status.finding_.line = line;
        return status;
    }
    /// Returns this failure with the system's reason `reason`.
    Status because(std::string reason) const {
        Status status = *this;
        status.finding_.reason = std::move(reason);
        return status;
    }
    /// Returns the same failure said by the row `id` (its subjects and
    /// reason kept).
    Status as(FindingId id) const {
        Status status = *this;
        status.finding_.id = id;
        return status;
    }

    /// Returns true when the operation succeeded.
    bool ok() const { return !failed_; }

    /// The failure; of no use when ok.
    const Finding& finding() const { return finding_; }
    FindingId id() const { return finding_.id; }
    /// The file the user gave that the failure is about; empty for none.
    const std::string& path() const { return finding_.path; }
    /// The line of path() the failure is about; 0 for none.
    std::int64_t line() const { return finding_.line; }
    /// What the system said went wrong; may be empty.
    const std::string& reason() const { return finding_.reason; }

private:
    bool failed_ = false;
    Finding finding_;
};

/// The failure of the file `path` that could not be read to its end, with
/// the system's reason.
inline Status cannotRead(const std::string& path, const std::string& reason) {
    return Status::failure(FindingId::CannotReadToTheEnd, {path}).because(reason).at(path);
}
