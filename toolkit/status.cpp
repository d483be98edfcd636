/*
 * Builds the message of a read failure and derives a failure's short error text: its reason when
 * set, else what_, else the message's first line, trimmed.
 */
#include "toolkit/status.h"

#include "toolkit/report.h"

Status cannotRead(const std::string& path, const std::string& reason) {
    return Status::failure("ERROR : Cannot read " + shownOnTerminal(path) + ": " + reason + "\n", path, reason);
}

std::string Status::errorText() const {
    if (!reason_.empty()) return reason_;
    if (!what_.empty()) return what_;
    // For a message of "ERROR : Bad map.\nmore", the first line loses its "ERROR : " head and its
    // final dot, giving "Bad map".
    std::string text = message_.substr(0, message_.find('\n'));
    const std::string head = "ERROR : ";
    if (text.compare(0, head.size(), head) == 0) text.erase(0, head.size());
    if (!text.empty() && text.back() == '.') text.pop_back();  // a compiler's line ends without one
    return text;
}
