/*
 * Implements ChangeWatch with Linux inotify, through one nonblocking descriptor shared by every
 * watched folder. drain reads its events into a map of files modified and not yet closed, and sets
 * a flag for changes no wait has reported. wait returns such a change at once, otherwise polls the
 * interrupt descriptor, inotify and, if asked, standard input together. Without inotify nothing is
 * watched, and waits end by time, key or interruption.
 */
#include "platform/change_watch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/paths.h"

namespace {

// The folder of `path`, "." for a name alone.
std::string folderOf(const std::string& path) {
    // A path with no folder part gives ".", so "out.cfg" watches ".", while "conf/out.cfg" keeps
    // "conf/" with its separator. watchFolderOf and beingWritten both build folders here, so their
    // texts compare equal.
    const std::string::size_type start = lastPartStart(path);
    return start == 0 ? std::string(".") : path.substr(0, start);
}

std::string nameOf(const std::string& path) { return path.substr(lastPartStart(path)); }

}  // namespace

struct ChangeWatch::System {
    int notify = -1;
    // Each watched folder by its watch, and the files in it being written.
    std::map<int, std::string> folders;
    std::map<std::pair<int, std::string>, bool> written;  // changed since last closed
    bool unseen = false;  // told of a change that no wait has returned yet

    // Reads what the system told; true when anything changed.
    bool drain() {
#ifdef __linux__
        if (notify < 0) return false;
        bool changed = false;
        // Aligned so each event can be read in place; one read may hold many events, each
        // sizeof(inotify_event) plus len bytes of name.
        alignas(struct inotify_event) char events[16384];
        for (;;) {
            const ssize_t got = read(notify, events, sizeof events);
            if (got < 0 && errno == EINTR) continue;
            // The descriptor is nonblocking, so once nothing is left the read fails and the loop
            // ends.
            if (got <= 0) return changed;
            changed = true;
            unseen = true;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                // Events lost: nothing is known to be half-written any more.
                if ((event->mask & IN_Q_OVERFLOW) != 0) {
                    written.clear();
                    continue;
                }
                // Events about a watched folder itself carry no name: they count as a change but
                // mark no file.
                if (event->len == 0) continue;
                const std::pair<int, std::string> file{event->wd, std::string(event->name)};
                if ((event->mask & IN_MODIFY) != 0) written[file] = true;
                // Events are handled in order, so a modify followed by a close in the same read
                // leaves the file not half-written.
                if ((event->mask & (IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE)) != 0)
                    written.erase(file);
            }
        }
#else
        return false;
#endif
    }
};

ChangeWatch::ChangeWatch() : system_(std::make_unique<System>()) {
#ifdef __linux__
    system_->notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
}

ChangeWatch::~ChangeWatch() {
    if (system_->notify >= 0) close(system_->notify);
}

bool ChangeWatch::watchFolderOf(const std::string& path) {
#ifdef __linux__
    if (system_->notify < 0) return false;
    bool watched = true;
    // A set, so a link leading into its own folder watches that folder once; one failed folder
    // makes the result false, though the others stay watched.
    std::set<std::string> folders{folderOf(path)};
    const FileTarget target = inspectTarget(path);
    if (target.path != path) folders.insert(folderOf(target.path));
    for (const std::string& folder : folders) {
        const int watch = inotify_add_watch(system_->notify, folder.c_str(),
                                            IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                                IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
        if (watch < 0) {
            watched = false;
            continue;
        }
        system_->folders[watch] = folder;
    }
    return watched;
#else
    (void)path;
    return false;
#endif
}

Wake ChangeWatch::wait(int milliseconds, bool keys) {
    if (stopAsked()) return Wake::Interrupted;
    // Changes drained earlier by beingWritten set unseen without being returned; they are reported
    // here without polling.
    system_->drain();
    if (system_->unseen) {
        system_->unseen = false;
        return Wake::Changed;
    }
    struct pollfd watched[3];
    nfds_t count = 0;
    const int interrupt = interruptWakeDescriptor();
    if (interrupt >= 0) watched[count++] = {interrupt, POLLIN, 0};
    if (system_->notify >= 0) watched[count++] = {system_->notify, POLLIN, 0};
    const nfds_t keyAt = count;
    if (keys) watched[count++] = {STDIN_FILENO, POLLIN, 0};
    int ready;
    // A signal breaks poll with EINTR, and the poll restarts with the full time unless a stop was
    // asked.
    do {
        ready = poll(watched, count, milliseconds);
    } while (ready < 0 && errno == EINTR && !stopAsked());
    if (stopAsked()) return Wake::Interrupted;
    if (ready <= 0) return Wake::TimedOut;
    system_->drain();
    if (system_->unseen) {
        system_->unseen = false;
        return Wake::Changed;
    }
    if (keys && watched[keyAt].revents != 0) return Wake::Key;
    return Wake::TimedOut;
}

bool ChangeWatch::beingWritten(const std::string& path) {
    // Draining here sets unseen for any new event, so the next wait returns Changed at once.
    system_->drain();
    // The name given, and where a link leads.
    for (const std::string& file : {path, inspectTarget(path).path}) {
        const std::string folder = folderOf(file);
        const std::string name = nameOf(file);
        // Written files are keyed by watch and name, so the watch is found by its folder's text; a
        // file in an unwatched folder is never reported.
        for (const auto& [watch, watchedFolder] : system_->folders) {
            if (watchedFolder != folder) continue;
            const auto found = system_->written.find({watch, name});
            if (found != system_->written.end() && found->second) return true;
        }
    }
    return false;
}
