#include "platform/atomic_file.h"

#include <atomic>
#include <utility>

#include "platform/interrupt.h"
#include "platform/paths.h"

namespace {

// How much of a file that will be flushed is written before the system is
// asked to begin writing it out: large enough for the disk to take it in
// large pieces.
constexpr std::size_t startedEvery = 1 << 19;

// The part of a temporary name that no user's file has: the program, the
// process and a count.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> count{0};
    static const unsigned long process = currentProcessId();
    const std::string::size_type start = lastPartStart(path);
    // The name's first part only: the whole stays within the system's limit.
    return path.substr(0, start) + "." + path.substr(start, 64) + ".telvorin-" + std::to_string(process) + "-" +
           std::to_string(count++) + ".tmp";
}

}  // namespace

AtomicFile::AtomicFile(std::string target, FindingId failure, bool binary)
    : target_(std::move(target)), failure_(failure), binary_(binary) {}

Status AtomicFile::failed(std::string reason) const {
    return Status::failure(failure_, {target_}).because(std::move(reason));
}

AtomicFile::~AtomicFile() { discard(); }

Status AtomicFile::open() {
    // No file name holds a NUL byte: the system would read another name.
    if (target_.find('\0') != std::string::npos) return failed("Invalid argument");
    where_ = inspectTarget(target_);
    if (where_.kind == FileTarget::Kind::Folder) return failed("Is a directory");
    // Opening a FIFO would wait for a reader; a run writes only into files.
    if (where_.kind == FileTarget::Kind::Special)
        return failed("Not a file (a FIFO, a socket or a device), which a run does not write into");
    if (where_.kind == FileTarget::Kind::Device) {
        std::string reason;
        file_ = openDevice(where_.path, binary_, reason);
        if (file_ == nullptr) return failed(reason);
        std::setvbuf(file_, nullptr, _IONBF, 0);
        return Status();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(where_.path);
        // Known before it exists, so that an interruption at any moment
        // finds it.
        removeOnInterrupt(name);
        std::string reason;
        file_ = createNewFile(name, where_.permissions, reason, binary_);
        if (file_ != nullptr) {
            temporary_ = std::move(name);
            // The stream gathers small pieces in its buffer and puts large
            // ones as they are.
            std::setvbuf(file_, nullptr, _IOFBF, bufferSize);
            return Status();
        }
        keepOnInterrupt(name);
        if (!lastFailureWasExisting()) return failed(reason);
    }
    return failed("no free temporary name");
}

bool AtomicFile::put(std::string_view text) {
    if (text.empty()) return true;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        reason_ = systemReason();
        return false;
    }
    // A large file that will be flushed goes to the disk as it is written,
    // so that less of it is left to wait for at the end.
    notOnItsWay_ += text.size();
    if (notOnItsWay_ >= startedEvery && replaces()) {
        startWritingToDisk(file_);
        notOnItsWay_ = 0;
    }
    return true;
}

bool AtomicFile::write(std::string_view text) {
    // Nothing before open() or after finish().
    if (file_ == nullptr || syncing_ || !reason_.empty()) return false;
    return put(text);
}

Status AtomicFile::writeWhole(std::string_view bytes) {
    const Status opened = open();
    if (!opened.ok()) return opened;
    write(bytes);  // a failure shows at finish()
    return finish();
}

Status AtomicFile::finish() {
    if (file_ == nullptr || syncing_) return reason_.empty() ? Status() : failed(reason_);
    const bool flushed = reason_.empty() && std::fflush(file_) == 0;
    if (!flushed && reason_.empty()) reason_ = systemReason();
    // A file that replaces an earlier one is on the disk before it does:
    // after a power cut the target is the earlier file or this one, whole.
    if (reason_.empty() && replaces()) {
        reason_ = beginSyncToDisk(file_);
        syncing_ = reason_.empty();
        if (syncing_) return Status();
    }
    close();
    return reason_.empty() ? Status() : failed(reason_);
}

Status AtomicFile::sync() {
    if (!syncing_) return reason_.empty() ? Status() : failed(reason_);
    syncing_ = false;
    reason_ = finishSyncToDisk(file_);
    close();
    return reason_.empty() ? Status() : failed(reason_);
}

void AtomicFile::close() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && reason_.empty()) reason_ = systemReason();
}

Status AtomicFile::commit() {
    const Status synced = sync();
    if (!synced.ok()) return synced;
    if (file_ != nullptr) return failed("not finished");
    if (temporary_.empty()) return Status();  // a device, written directly
    const std::string reason = replaceFile(temporary_, where_.path);
    if (!reason.empty()) return failed(reason);
    keepOnInterrupt(temporary_);
    temporary_.clear();
    return Status();
}

Status AtomicFile::commitNew() {
    const Status synced = sync();
    if (!synced.ok()) return synced;
    if (file_ != nullptr) return failed("not finished");
    if (temporary_.empty()) return failed("it is not a file");
    // A second name for the finished file, made in one step where the
    // target is not; then the temporary name goes.
    const std::string reason = keepCopyOf(temporary_, where_.path);
    if (!reason.empty()) return failed(reason);
    discard();
    return Status();
}

void AtomicFile::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
        syncing_ = false;
    }
    if (temporary_.empty()) return;
    removeFile(temporary_);
    keepOnInterrupt(temporary_);
    temporary_.clear();
}
