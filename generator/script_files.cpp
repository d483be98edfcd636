#include "generator/script_files.h"

#include <cstdio>
#include <memory>

#include "console/console_text.h"
#include "console/game_rules.h"
#include "document/document.h"
#include "menu/menu.h"
#include "generator/script.h"
#include "generator/script_head.h"
#include "menu/settings.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "toolkit/report.h"

bool looksLikeScript(const std::string& path, bool first, std::string& reason) {
    const std::string& start = first ? headerBanner.substr(0, 3 * (headerBanner.find('\n') + 1)) : followOnStart;
    std::FILE* file = openForReading(path, reason);
    if (file == nullptr) return false;
    std::string begun;
    for (int c; begun.size() < start.size() && (c = std::fgetc(file)) != EOF;)
        if (c != '\r') begun += static_cast<char>(c);
    std::fclose(file);
    return begun == start;
}

std::string keptName(const std::string& path) {
    const std::string file = inspectTarget(path).path;
    for (int number = 1;; ++number) {
        const std::string name = file + ".bak" + (number == 1 ? std::string() : "." + std::to_string(number));
        if (inspectTarget(name).kind == FileTarget::Kind::Missing) return name;
    }
}

Status refuseToOverwriteSource(const Script& script, const std::string& sourcePath) {
    for (const ScriptFile& file : script.files)
        if (isSameFile(file.path, sourcePath))
            return Status::failure(FindingId::OutputOverwritesSource);
    return Status();
}

Findings checkScriptFiles(const Menu& menu, const Script& script, const std::string& sourcePath) {
    Diagnostics diagnostics(sourcePath);
    const DocumentEntry* output = menu.settings.entryOf(&GeneratorSettings::output);
    const std::int32_t line = output == nullptr ? 0 : output->line;
    const std::string first = execName(script.files.front().path);
    if (first.find('.') == std::string::npos)
        diagnostics.add(FindingId::OutputWithoutExtension, line, {first});
    const std::string longest = execName(script.files.back().path);
    if (longest.size() > consoleFileNameLimit)
        diagnostics.add(FindingId::ScriptNameTooLong, line,
                        {longest, std::to_string(longest.size()), std::to_string(consoleFileNameLimit)});
    const std::string_view refused = refusedInGamePath(first);
    if (!refused.empty())
        diagnostics.add(FindingId::OutputRefusedByGame, line, {first, std::string(refused)});
    for (std::size_t i = 0; i < script.files.size(); ++i) {
        const std::string& path = script.files[i].path;
        const FileTarget target = inspectTarget(path);
        if (target.kind != FileTarget::Kind::Regular) continue;
        if (target.otherNames)
            diagnostics.add(FindingId::ScriptHasOtherNames, line, {path});
        std::string unread;
        if (looksLikeScript(path, i == 0, unread)) continue;
        if (!unread.empty()) {
            Finding finding;
            finding.id = FindingId::ScriptUnreadable;
            finding.path = sourcePath;
            finding.line = line;
            finding.subjects = {path, keptName(path)};
            finding.reason = unread;
            diagnostics.add(std::move(finding));
        } else {
            diagnostics.add(FindingId::NotAScriptOfOurs, line, {path, keptName(path)});
        }
    }
    return diagnostics.take();
}

namespace {

// How much of a file is written at once, at the least: a block of many
// lines, after which their notes are said, too large to be copied into the
// file's buffer on its way.
constexpr std::size_t writtenBlock = AtomicFile::bufferSize;

// How many finished files may be on their way to the disk at once.
constexpr std::size_t filesSyncedTogether = 8;

}  // namespace

Status commitScript(const Script& script, Reporter& reporter) {
    // One run at a time puts its files in place beside the first file: the
    // files on disk are all of one run.
    const std::string& first = script.files.front().path;
    FolderLock lock;  // given up once the files are in place
    lockFolderOf(lock, first, reporter);
    std::vector<std::unique_ptr<AtomicFile>> written;
    for (std::size_t f = 0; f < script.files.size(); ++f) {
        const ScriptFile& file = script.files[f];
        written.push_back(std::make_unique<AtomicFile>(file.path, FindingId::CannotWriteScript));
        AtomicFile& aside = *written.back();
        const Status opened = aside.open();
        if (!opened.ok()) return opened;
        // The text goes in blocks; each note is said once what comes before
        // it is written.
        const std::string_view text = file.text;
        const std::string& next = f + 1 < script.files.size() ? script.files[f + 1].path : std::string();
        std::size_t done = 0, said = 0;
        const auto writeTo = [&](std::size_t end) {
            if (!aside.write(text.substr(done, end - done))) return false;
            done = end;
            for (; said < file.notes.size() && file.notes[said].at <= done; ++said) sayNote(file.notes[said], next, reporter);
            return true;
        };
        for (const ScriptNote& note : file.notes)
            if (note.at - done >= writtenBlock && !writeTo(note.at)) return aside.finish();
        if (!writeTo(text.size())) return aside.finish();
        const Status finished = aside.finish();
        if (!finished.ok()) return finished;
        // A few files on their way to the disk at once, each open until it
        // is there.
        if (f >= filesSyncedTogether) {
            const Status synced = written[f - filesSyncedTogether]->sync();
            if (!synced.ok()) return synced;
        }
    }
    // Every file on the disk before any is put in place.
    for (const std::unique_ptr<AtomicFile>& file : written) {
        const Status synced = file->sync();
        if (!synced.ok()) return synced;
    }
    // A file the player wrote is never lost: kept whole under a name of its
    // own before anything replaces it.
    for (std::size_t f = 0; f < script.files.size(); ++f) {
        const std::string& path = script.files[f].path;
        if (inspectTarget(path).kind != FileTarget::Kind::Regular) continue;
        std::string unread;
        if (looksLikeScript(path, f == 0, unread)) continue;
        const std::string kept = keptName(path);
        const std::string failure = keepCopyOf(inspectTarget(path).path, kept);
        if (!failure.empty()) return Status::failure(FindingId::CannotKeepEarlier, {path, kept}).because(failure);
        reporter.message("Kept the earlier " + shownOnTerminal(path) + ", which Telvorin did not write, as " +
                         shownOnTerminal(kept) + "\n");
    }
    // The first file last: a player who executes it finds its follow-on
    // files already in place.
    for (std::size_t i = 1; i <= written.size(); ++i) {
        const Status committed = written[i % written.size()]->commit();
        if (!committed.ok()) return committed;
    }
    return Status();
}

Status tryScriptFiles(const Script& script, std::vector<bool>& replaces) {
    replaces.clear();
    for (const ScriptFile& file : script.files) {
        replaces.push_back(inspectTarget(file.path).kind != FileTarget::Kind::Missing);
        AtomicFile trial(file.path, FindingId::CannotWriteScript);  // removed as it goes
        const Status opened = trial.open();
        if (!opened.ok()) return opened;
    }
    return Status();
}
