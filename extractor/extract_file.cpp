#include "extractor/extract_file.h"

#include "document/source_format.h"
#include "extractor/marker_scan.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/report.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"

std::string extractFilePath(const std::string& inputPath) {
    return inputPath.substr(0, lastPartStart(inputPath)) + extractFileName;
}

std::string pointLabel(std::string_view name) {
    std::string label(name);
    for (char& c : label)
        if (c == ';') c = ',';
    return label;
}

std::string pointItem(std::string_view name, std::string_view coordinates) {
    // Pasted under a list of points, it reads back as this point.
    return itemAsWritten(pointLabel(name) + " ; " + std::string(coordinates));
}

void appendPointLine(std::string& line, std::string_view name, std::string_view coordinates) {
    line += '\t';
    line += pointItem(name, coordinates);
    line += '\n';
}

std::string_view pointLineText(std::string_view line) { return line.substr(1, line.size() - 2); }

bool looksLikeExtract(const std::string& path) {
    const std::unique_ptr<LineReader> opened = openLines(path, LineReader::defaultBufferSize, true);
    LineReader& file = *opened;
    std::size_t points = 0;
    std::string_view line;
    // The first lines tell: an extract holds nothing but point lines.
    for (int read = 0; read < 10000 && file.next(line); ++read) {
        if (trimBlanks(line).empty()) continue;
        if (line.front() != '\t' || line.find(pointSeparator) == std::string_view::npos) return false;
        ++points;
    }
    return points > 0;
}

Status extractConsoleDump(const std::string& inputPath, Reporter& reporter, const PointLineSink* check,
                          std::vector<ExtractedPoint>* points, bool* kept) {
    const std::string path = extractFilePath(inputPath);
    const std::unique_ptr<LineReader> opened = openLines(inputPath, LineReader::defaultBufferSize, true);
    LineReader& dump = *opened;
    if (!dump.isOpen()) return Status::failure(FindingId::CannotOpenDump).because(dump.failure()).at(inputPath);
    if (isSameFile(path, inputPath)) return Status::failure(FindingId::ExtractOverwritesDump).at(inputPath);
    // One run at a time writes beside the extract, as beside every file a run writes.
    FolderLock lock;
    if (check == nullptr) lockFolderOf(lock, path, reporter);
    AtomicFile extract(path, FindingId::CannotWriteExtract);
    // The dump is read to its end all the same, with its messages. A check
    // only tries whether the file could be made.
    Status written = extract.open();
    if (check != nullptr) extract.discard();
    if (written.ok() && extract.hadOtherNames())
        reporter.found(Finding{FindingId::ExtractHasOtherNames, inputPath, 0, {path}, {}});
    // The last point waits for the next naming line, which may take it back.
    std::string point;  // the point line, its memory kept from one to the next
    bool waiting = false;
    const auto handOn = [&] {
        if (!waiting) return;
        waiting = false;
        if (check != nullptr)
            (*check)(point);
        else if (written.ok())
            extract.write(point);  // a failure shows at finish()
    };
    std::string lastName;
    std::int64_t lastLine = 0;
    const DumpScan found = scanConsoleDump(
        dump, inputPath, reporter,
        [&](const std::string& name, const std::string& coordinates, std::int64_t line) {
            handOn();
            if (name.find(';') != std::string::npos)
                reporter.found(Finding{FindingId::NameWithSemicolon, inputPath, line, {name}, {}});
            point.clear();
            appendPointLine(point, name, coordinates);
            if (points != nullptr) points->push_back({pointLabel(name), coordinates, line});
            waiting = true;
            lastName = name;
            lastLine = line;
        },
        [&](std::int64_t line) {
            if (!waiting) {
                reporter.found(Finding{FindingId::TakeBackOfNothing, inputPath, line, {namingTag + " " + takeBackName}, {}});
                return;
            }
            waiting = false;
            if (points != nullptr) points->pop_back();
            reporter.found(Finding{FindingId::PointTakenBack, inputPath, line,
                                   {lastName, std::to_string(lastLine), namingTag + " " + takeBackName}, {}});
        },
        check == nullptr);
    handOn();
    if (!dump.failure().empty()) return cannotRead(inputPath, dump.failure());
    // A dump of something else entirely would empty the extract of an
    // earlier one, likely not yet pasted: it stays.
    if (found.markers == 0 && found.names == 0 && inspectTarget(path).kind == FileTarget::Kind::Regular) {
        extract.discard();
        reporter.found(Finding{FindingId::DumpWithoutPoints, inputPath, 0, {path}, {}});
        if (kept != nullptr) *kept = true;
        return Status();
    }
    if (written.ok() && check == nullptr) written = extract.finish();
    if (written.ok() && check == nullptr) written = extract.commit();
    if (!written.ok()) return written.at(inputPath);
    if (check == nullptr) reporter.message("Output : " + extractFileName + "\n");
    return Status();
}
