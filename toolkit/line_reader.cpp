#include "toolkit/line_reader.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <utility>

LineReader::LineReader(std::FILE* file, std::string failure, std::size_t bufferSize, bool cutLongLines)
    : file_(file), size_(bufferSize < 1 ? 1 : bufferSize), cutLongLines_(cutLongLines), failure_(std::move(failure)) {
    if (file_ != nullptr) {
        failure_.clear();
        buffer_.reset(new char[size_ + 1]);  // one byte spare, for the line feed of a line that fills the rest
    }
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::nextBlock(std::string_view& block, bool* cut) {
    if (cut != nullptr) *cut = false;
    if (file_ == nullptr) return false;
    for (;;) {
        if (skipping_) {
            // The rest of a cut line goes, up to the line feed that ends it.
            const void* feed = std::memchr(buffer_.get() + begin_, '\n', end_ - begin_);
            skipping_ = feed == nullptr;
            begin_ = skipping_ ? end_ : static_cast<std::size_t>(static_cast<const char*>(feed) - buffer_.get());
        }
        // Up to and with the last line feed of what is buffered.
        // Each byte looked at once: a line longer than what is read at a
        // time is not looked through again as more of it comes.
        const char* const data = buffer_.get();
        const std::size_t looked = std::max(begin_, looked_);
        std::size_t last = end_;
        while (last > looked && data[last - 1] != '\n') --last;
        if (last == looked) last = begin_;
        looked_ = end_;
        if (last > begin_ || (ended_ && end_ > begin_ && !skipping_)) {
            const std::size_t stop = last > begin_ ? last : end_;
            block = std::string_view(buffer_.get() + begin_, stop - begin_);
            begin_ = stop;
            return true;
        }
        if (ended_) return false;
        // Keep the start of an unfinished line and read on behind it.
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        looked_ -= begin_;
        begin_ = 0;
        // A line with no line feed in the buffer's bufferSize bytes and the
        // byte kept spare is longer than the buffer; one of exactly
        // bufferSize bytes fits, its line feed in the spare byte.
        const bool full = end_ > size_;
        if (full && (cutLongLines_ || (passedOver_ && passedOver_(std::string_view(buffer_.get(), size_))))) {
            block = std::string_view(buffer_.get(), size_);
            begin_ = size_;
            skipping_ = true;
            if (cut != nullptr) *cut = true;
            return true;
        }
        if (full) {
            std::unique_ptr<char[]> larger(new char[size_ * 2 + 1]);
            std::memcpy(larger.get(), buffer_.get(), end_);
            buffer_ = std::move(larger);
            size_ *= 2;
        }
        const std::size_t wanted = size_ + 1 - end_;
        const std::size_t read = std::fread(buffer_.get() + end_, 1, wanted, file_);
        // fread stops short only at the end of the file or a read error.
        if (read < wanted) {
            ended_ = true;
            if (std::ferror(file_)) failure_ = std::strerror(errno);
        }
        end_ += read;
    }
}

bool LineReader::next(std::string_view& line) {
    while (block_.empty()) {
        bool cut = false;
        if (!nextBlock(block_, &cut)) {
            line = std::string_view();
            return false;
        }
        // The line feed of a line handed over cut ends that line, not
        // another, empty one.
        if (lineCut_ && block_.front() == '\n') block_.remove_prefix(1);
        lineCut_ = cut;
    }
    return takeLine(block_, line);
}

bool LineReader::next(std::string& line) {
    std::string_view view;
    const bool read = next(view);
    line.assign(view.data(), view.size());
    return read;
}
