// Putting the points of a console dump into a map of a source file: the
// source format's own edit, every other byte of the file kept as it was,
// and the proof of the result before it replaces the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extractor/extract_file.h"
#include "toolkit/status.h"

class Document;

/// One line that putting points into a source file adds or changes.
struct SourceChange {
    enum class Kind {
        Added,  ///< a point added to the map's list of points
        Moved,  ///< a point the map has already, given the dump's place
        Map,    ///< the map added to the list maps
        Other,  ///< a line that opens or closes the map's new section or list
        Removed,  ///< a point taken out of the map's list of points
    };
    Kind kind = Kind::Added;
    std::int32_t line = 0;  ///< the line of the source it comes after (or, moved, replaces), from 1
    std::string text;       ///< the line, without its line end
    /// Moved: the point's label, its coordinates before and after, and
    /// whether its view angles were kept (the marker gave a place only);
    /// removed: its label and its coordinates.
    std::string label, from, to;
    bool anglesKept = false;
    std::int64_t dumpLine = 0;  ///< added or moved: the dump's line that named the point
};

/// Where no point of those given is meant.
constexpr std::size_t noPoint = static_cast<std::size_t>(-1);

/// A source file with the points put into it.
struct Insertion {
    std::string text;                   ///< the whole source file, as it is to be written
    std::vector<SourceChange> changes;  ///< in the order of the file; none when nothing changes
    bool mapAdded = false;              ///< the map was not in the list maps
    /// When the edit failed because of one point alone (its label or place
    /// cannot be written, or would not read back as it is): its index among
    /// the points given; noPoint when the failure is the source's.
    std::size_t refused = noPoint;
};

/// Returns the names of the maps of the list maps of `document`, in order.
std::vector<std::string> mapNames(const Document& document);

/// Returns why a source file whose line-break token is `crToken` cannot
/// hold a map named `map` (trimmed), as a list item and as a section's name:
/// empty when it can. A map that is empty, that the format cannot write
/// (unwritableText), that begins with a sign of the format ("$", "{", "/",
/// ...) or a double quote, or is the end of a block comment, cannot.
std::string mapNameProblem(std::string_view map, const std::string& crToken);

/// Returns ok when mapNameProblem finds nothing, otherwise
/// FindingId::MapNameUnwritable.
Status checkMapName(std::string_view map, const std::string& crToken);

/// Returns the coordinates a point whose coordinates were `earlier` gets
/// when it is marked again at `marked` (a dump's coordinates: the marker's
/// words and a last "0"): where the marker gave a place only (x y z), the
/// place is the marker's and the view angles after it stay as `earlier`
/// had them; otherwise `marked`. Sets `anglesKept` when it kept some.
std::string remarkedCoordinates(std::string_view earlier, std::string_view marked, bool& anglesKept);

/// Returns true when the coordinates `a` and `b` are the same: the same
/// number of words, each the same number (1.0 and 1 alike), or the same
/// text where it is no number.
bool sameCoordinates(std::string_view a, std::string_view b);

/// Puts `points` into the map `map` of the source file whose bytes are
/// `source`, read into `document` (the reader's one reading of those
/// bytes): each point whose label the map's list of points holds already
/// gets the dump's place in that item, on the line the item was read from
/// and in the form it was written in, its view angles kept where the marker
/// gives none (remarkedCoordinates); each other point is added after the
/// last item of the list, in dump order, in the list's form (an indexed
/// list gets the next indices) and with the indentation of its items. A map
/// without a list of points gets one after the line that opens its
/// section; a map without a section, a section at the end of the file
/// (after what closes a block comment or sections still open there) with
/// `$ name = MAP`, indented as the file's other sections; a map that is not
/// in the list maps is added after its last item. Line ends are the file's
/// (lineEndOf); a file without a last line feed stays without one; no other
/// byte changes, and a point at its place already changes nothing. The
/// result is then proved (proveInsertion). Fails with FindingId::NoMapsList
/// when the source has no list maps, MapDiffersInCase when `map` is one of
/// its maps in other letters (the game would give both one set of console
/// variables), MapNameUnwritable or LabelUnwritable when the format cannot
/// hold the map's name or a point as it is, or when the proof fails;
/// `result` is then of no use.
Status insertPoints(const std::string& source, const Document& document, const std::string& map,
                    const std::vector<ExtractedPoint>& points, Insertion& result);

/// Reads `after` with the source reader and requires of its menu what
/// putting `points` into map `map` of the source read into `before` means,
/// worked out from the dump's own labels and coordinates, never from what
/// an edit meant to write: the same settings, every map of the earlier menu
/// in order with its name and display name, each of its points in order
/// with its label and coordinates, except that each point of the dump is in
/// map `map` (added at its end, or in place where the map had its label)
/// with the dump's place, and a map not listed before is the last. Fails
/// with FindingId::IntoUnsafe naming the first point (or map, or setting)
/// that would be lost or wrong, and the line of the source it was read
/// from; sets `refused`, when given, to the index of the point of the dump
/// that would be wrong, or noPoint.
Status proveInsertion(const Document& before, const std::string& map, const std::vector<ExtractedPoint>& points,
                      const std::string& after, std::size_t* refused = nullptr);

/// Takes the point labelled `label` (as the map's list reads it: the last
/// of that label) out of the map `map` of the source file whose bytes are
/// `source`, read into `document`: its line goes, every other byte stays;
/// where it is the list's first item and another follows on a line of its
/// own, that item takes its place on the list's first line. The result is
/// then proved: the menu of the new bytes is the earlier one without that
/// point. Fails with FindingId::IntoUnsafe when the map holds no such point,
/// when an item given by its index before others would leave a gap, or when
/// the proof fails.
Status removePoint(const std::string& source, const Document& document, const std::string& map,
                   const std::string& label, Insertion& result);
