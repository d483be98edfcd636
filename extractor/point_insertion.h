// Putting the points of a console dump into a map of a source file, every
// other byte of the file kept as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extractor/extract_file.h"
#include "toolkit/status.h"

class Document;

/// One line that putting points into a source file adds or changes.
struct SourceChange {
    enum class Kind {
        Added,  ///< a point added to the map's list of points
        Moved,  ///< a point the map has already, given the dump's coordinates
        Map,    ///< the map added to the list maps
        Other,  ///< a line that opens or closes the map's new section or list
    };
    Kind kind = Kind::Added;
    std::int32_t line = 0;  ///< the line of the source it comes after (or, moved, replaces), from 1
    std::string text;       ///< the line, without its line end
};

/// A source file with the points put into it.
struct Insertion {
    std::string text;                   ///< the whole source file, as it is to be written
    std::vector<SourceChange> changes;  ///< in the order of the file
    bool mapAdded = false;              ///< the map was not in the list maps
};

/// Returns the names of the maps of the list maps of `document`, in order.
std::vector<std::string> mapNames(const Document& document);

/// Puts `points` into the map `map` of the source file whose bytes are
/// `source`, read into `document`: each point whose label the map's list of
/// points holds already replaces that item (its new coordinates, in place),
/// each other point is added after the last item of the list, in dump order.
/// A map without a list of points gets one after the line that opens its
/// section; a map without a section, a section at the end of the file; a map
/// that is not in the list maps is added after its last item. Line ends are
/// those of the file (CR LF where it has them); a file without a last line
/// feed stays without one; no other byte changes. Fails with "ERROR : ..."
/// when the source has no list maps.
Status insertPoints(const std::string& source, const Document& document, const std::string& map,
                    const std::vector<ExtractedPoint>& points, Insertion& result);
