#include "platform/growing_file.h"

#include <algorithm>
#include <utility>

namespace {

// How many of a file's first bytes are kept to tell a new start: the
// game's log begins with the time it was opened.
constexpr std::size_t headKept = 128;

// Reads the first bytes of `file` that tell a new start.
std::string headOf(const FollowedFile& file, std::uint64_t size) {
    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, headKept)), '\0');
    head.resize(readFollowedAt(file, 0, head.data(), head.size()));
    return head;
}

}  // namespace

GrowingFile::GrowingFile(std::string path) : path_(std::move(path)) {}

GrowingFile::~GrowingFile() = default;

void GrowingFile::close() {
    file_.reset();
    offset_ = 0;
    history_ = 0;
    head_.clear();
}

Growth GrowingFile::read(std::string& bytes, std::size_t most, bool fromEnd) {
    bytes.clear();
    FileIdentity named, open;
    const bool there = identityOfNamed(path_, named);
    Growth growth = Growth::Same;
    if (file_ && identityOfOpen(*file_, open) &&
        (!there || named.volume != open.volume || named.index != open.index)) {
        // Replaced or removed: what the game wrote into it last is read first.
        if (open.size > offset_) {
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(open.size - offset_, most)));
            bytes.resize(readFollowedAt(*file_, offset_, bytes.data(), bytes.size()));
            offset_ += bytes.size();
            if (!bytes.empty()) return Growth::Grew;
        }
        close();
    }
    if (!file_) {
        if (!there) return Growth::Missing;
        file_ = openFollowed(path_);
        if (!file_ || !identityOfOpen(*file_, open)) {
            file_.reset();
            return Growth::Missing;
        }
        if (hadFile_) {
            growth = Growth::Restarted;
            fromEnd = false;
        }
        hadFile_ = true;
        offset_ = fromEnd ? open.size : 0;
        history_ = offset_;
        head_ = headOf(*file_, open.size);
    }
    if (!identityOfOpen(*file_, open)) return growth;
    // Cut: shorter than what was read, or its first bytes are others now.
    if (open.size < offset_ || headOf(*file_, head_.size()) != head_) {
        offset_ = 0;
        history_ = 0;
        head_.clear();
        growth = Growth::Restarted;
    }
    if (head_.size() < headKept && open.size > head_.size()) head_ = headOf(*file_, open.size);
    const std::uint64_t left = open.size - offset_;
    if (left == 0) return growth;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, most)));
    bytes.resize(readFollowedAt(*file_, offset_, bytes.data(), bytes.size()));
    offset_ += bytes.size();
    return bytes.empty() ? growth : growth == Growth::Restarted ? Growth::Restarted : Growth::Grew;
}

void GrowingFile::history(std::uint64_t offset, std::string& bytes, std::size_t most) {
    bytes.clear();
    if (!file_ || offset >= history_) return;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(history_ - offset, most)));
    bytes.resize(readFollowedAt(*file_, offset, bytes.data(), bytes.size()));
}
