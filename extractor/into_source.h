// --into as one operation: a dump's points put into a map of a source
// file, the file read once as every mode reads it, edited where its rows
// were read, proved, and put in place as every file is (the folder's lock,
// written aside, on the disk, renamed).
#pragma once

#include <string>
#include <vector>

#include "toolkit/status.h"

class Reporter;
struct ExtractedPoint;
struct SourceChange;

/// What --into is asked.
struct IntoRequest {
    std::string source;  ///< the source file, as the user named it
    std::string map;     ///< the map the points go into
    bool check = false;  ///< only say what would change, and whether the file could be written
    bool sayChanges = true;  ///< say each line changed (the caller says what happened otherwise)
};

/// Fails when --into cannot be done whatever the dump holds, before
/// anything is written: a source that is no file to edit (a folder, a FIFO,
/// a device) or cannot be read, no map (FindingId::IntoNeedsMap names the
/// source's maps), a map name the format cannot hold.
Status refuseInto(const IntoRequest& request);

/// Puts `points` into the map of `request`: takes the lock of the source's
/// folder (saying when it waits), reads the source once as every mode reads
/// it and shows its findings as a run shows them, puts the points in
/// (insertPoints, which proves the new bytes) and puts the new file in
/// place of the source; says each line it changes ("line 16, moved: Hall
/// from 1020 -350 200 to 1210 -330 210 (view angles kept)"), or with
/// `request.check` what would change, and writes nothing. A map that is not
/// in the list maps is added with a warning that names the nearest of its
/// maps. Adds the source's full path to `written` when it wrote it, and the
/// changes made to `changes` when given. Returns 1 after an error (the
/// source's own included), else 0.
int putIntoSource(const IntoRequest& request, const std::vector<ExtractedPoint>& points, Reporter& reporter,
                  std::vector<std::string>& written, std::vector<SourceChange>* changes = nullptr);
