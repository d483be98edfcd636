#include "platform/growing_file.h"

#include <algorithm>
#include <utility>

namespace {

// How many of a file's first bytes are kept to tell a new start: the
// game's log begins with the time it was opened.
constexpr std::size_t headKept = 128;

}  // namespace

GrowingFile::GrowingFile(std::string path) : path_(std::move(path)) {}

GrowingFile::~GrowingFile() {
    if (file_ != nullptr) closeFollowed(file_);
}

Growth GrowingFile::read(std::string& bytes, std::size_t most, bool fromEnd) {
    bytes.clear();
    FileIdentity named, open;
    const bool there = identityOfNamed(path_, named);
    Growth growth = Growth::Same;
    const auto restart = [&] {
        closeFollowed(file_);
        file_ = nullptr;
        growth = Growth::Restarted;
        fromEnd = false;
    };
    // Another file of that name: from its start.
    if (file_ != nullptr && there && identityOfOpen(file_, open) &&
        (named.volume != open.volume || named.index != open.index))
        restart();
    if (file_ == nullptr) {
        if (!there) return Growth::Missing;
        file_ = openFollowed(path_);
        if (file_ == nullptr) return Growth::Missing;
        identityOfOpen(file_, open);
        offset_ = fromEnd ? open.size : 0;
        head_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(open.size, headKept)));
        head_.resize(readFollowedAt(file_, 0, head_.data(), head_.size()));
    }
    if (!identityOfOpen(file_, open)) return growth;
    // Cut: shorter than what was read, or its first bytes are others now.
    std::string head(head_.size(), '\0');
    head.resize(readFollowedAt(file_, 0, head.data(), head.size()));
    if (open.size < offset_ || head != head_) {
        offset_ = 0;
        head_.clear();
        growth = Growth::Restarted;
    }
    if (head_.size() < headKept && open.size > head_.size()) {
        head_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(open.size, headKept)));
        head_.resize(readFollowedAt(file_, 0, head_.data(), head_.size()));
    }
    const std::uint64_t left = open.size - offset_;
    if (left == 0) return growth;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, most)));
    bytes.resize(readFollowedAt(file_, offset_, bytes.data(), bytes.size()));
    offset_ += bytes.size();
    return bytes.empty() ? growth : growth == Growth::Restarted ? Growth::Restarted : Growth::Grew;
}
