// --into as one operation: a dump's points put into a map of a source
// file, the file read once as every mode reads it, edited where its rows
// were read, proved, and put in place as every file is (the folder's lock,
// written aside, on the disk, renamed). It says nothing itself: it returns
// what it did, and the caller says it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "extractor/point_insertion.h"
#include "toolkit/finding_list.h"
#include "toolkit/status.h"

class Reporter;
struct ExtractedPoint;

/// What --into is asked.
struct IntoRequest {
    std::string source;  ///< the source file, as the user named it
    std::string map;     ///< the map the points go into
    bool check = false;  ///< only find what would change, and whether the file could be written
    /// Wait while another run writes beside the source (saying so); without
    /// it, fail at once (FindingId::SourceBusy).
    bool waitForTurn = true;
};

/// What putting points into a source came to.
struct IntoResult {
    /// The source as it was read (once read), and what the reader found in it.
    std::optional<LoadedDocument> source;
    Findings reading;
    std::string text;                   ///< the source's bytes as written (or as they would be)
    std::vector<SourceChange> changes;  ///< in the order of the file; none when nothing changes
    bool written = false;               ///< the source was replaced
    bool otherNames = false;            ///< it has other names (hard links), which keep the earlier file
    /// The map was not in the list maps and is added (FindingId::MapAdded):
    /// the warning, about the line of the list maps that adds it.
    std::optional<Finding> mapAdded;
    /// When the failure is of one point alone: its index among the points.
    std::size_t refused = noPoint;
};

/// Fails when --into cannot be done whatever the dump holds, before
/// anything is written: a source that is no file to edit (a folder, a FIFO,
/// a device) or cannot be read, no map (FindingId::IntoNeedsMap names the
/// source's maps; with `mapOptional`, none is needed), a map name the
/// format cannot hold.
Status refuseInto(const IntoRequest& request, bool mapOptional = false);

/// Puts `points` into the map of `request`: takes the lock of the source's
/// folder (saying on `reporter` when it waits), reads the source once as
/// every mode reads it, puts the points in (insertPoints, which proves the
/// new bytes) and, unless `request.check`, puts the new file in place of
/// the source, after reading the source once more: a source that another
/// program wrote meanwhile is read and edited anew. A map that is not in
/// the list maps is added. Fails, the source as it was, with what kept it
/// from being done; `result` says what was done or found.
Status putIntoSource(const IntoRequest& request, const std::vector<ExtractedPoint>& points, IntoResult& result,
                     Reporter& reporter);

/// Takes the point labelled `label` out of the map of `request`
/// (removePoint), as putIntoSource puts points in.
Status takeOutOfSource(const IntoRequest& request, const std::string& label, IntoResult& result, Reporter& reporter);

/// Returns the line that says what `change` does to the source ("line 16,
/// moved: Hall from 1020 -350 200 to 1210 -330 210 (view angles kept)").
std::string changeLine(const SourceChange& change);
