// What an operation that can fail gives back: ok, or what went wrong, for
// the driver to print and to turn into the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

/// Ok, or a failure: the message the console shows for it and, where the
/// system said why, the file and the reason, for a line on standard error
/// as a compiler writes it ("menu.txt: error: No such file or directory").
class [[nodiscard]] Status {
public:
    /// Ok.
    Status() = default;

    /// A failure whose `message` is written to standard output as it stands
    /// (its line feed included, or not; may be empty), with the `reason`
    /// (may be empty) the system gave for the file `path`.
    static Status failure(std::string message, std::string path = std::string(), std::string reason = std::string()) {
        Status status;
        status.failed_ = true;
        status.message_ = std::move(message);
        status.path_ = std::move(path);
        status.reason_ = std::move(reason);
        return status;
    }

    /// Returns this failure about line `line` (from 1) of the file `path`
    /// (0: the whole file).
    Status at(std::string path, std::int64_t line = 0) const {
        Status status = *this;
        status.path_ = std::move(path);
        status.line_ = line;
        return status;
    }
    /// Returns this failure with `what` as what standard error says of it
    /// where the system gave no reason.
    Status saying(std::string what) const {
        Status status = *this;
        status.what_ = std::move(what);
        return status;
    }
    /// Returns this failure with the message `message` instead.
    Status withMessage(std::string message) const {
        Status status = *this;
        status.message_ = std::move(message);
        return status;
    }

    /// Returns true when the operation succeeded.
    bool ok() const { return !failed_; }

    /// The console message of a failure; empty when ok.
    const std::string& message() const { return message_; }

    /// The file the reason is about; empty when there is no reason.
    const std::string& path() const { return path_; }

    /// What the system said went wrong; may be empty.
    const std::string& reason() const { return reason_; }
    /// The line of path() the failure is about; 0 for none.
    std::int64_t line() const { return line_; }
    /// What standard error says of the failure, as a compiler says it: the
    /// system's reason, else what saying() gave, else the first line of the
    /// message without its "ERROR : ".
    std::string errorText() const;

private:
    bool failed_ = false;
    std::string message_;
    std::string path_;
    std::string reason_;
    std::int64_t line_ = 0;
    std::string what_;
};

/// The failure of a file that could not be read to its end: "ERROR : Cannot
/// read PATH: REASON" and a line feed, the path as a terminal may show it;
/// the reason about PATH.
Status cannotRead(const std::string& path, const std::string& reason);
