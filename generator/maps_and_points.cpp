#include "generator/maps_and_points.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "console/console_text.h"
#include "document/document.h"
#include "menu/menu.h"
#include "generator/script_names.h"
#include "generator/script_output.h"
#include "menu/settings.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

namespace {

// Returns the index after `index` in a list whose last index is `last`, or
// the first one after the last.
std::int32_t nextIndex(std::int32_t index, std::int32_t last) { return index < last ? index + 1 : 0; }

std::int32_t previousIndex(std::int32_t index, std::int32_t last) { return index > 0 ? index - 1 : last; }


}  // namespace

std::string repeatAfterSpaces(const std::string& text, const std::string& prefix, bool repeat) {
    if (!repeat) return text;
    return replaceAll(text, " ", " " + prefix);
}

std::string echoText(const std::string& prefix, const std::string& text, bool repeat) {
    // Made console-safe whole, so that no comment forms where the texts meet.
    return consoleSafe(prefix + repeatAfterSpaces(text, prefix, repeat));
}

std::string pointEchoPrefix(const Menu& menu, const MenuMap& map) {
    return menu.settings.global_echo_point_prefix +
           (map.prefixEntry == nullptr ? std::string() : std::string(map.prefixEntry->text));
}

std::string_view scriptCoordinates(const MenuPoint& point, std::string& safe) {
    if (point.coordinatesLook.safe) return point.coordinates;
    safe = consoleSafe(std::string(point.coordinates));
    return safe;
}

namespace {

// The parts of a run that stay the same for every map and point line.
struct LineParts {
    const ControlNames& names;
    bool previousMapKey;
    bool previousPointKey;
    bool repeat;
};

void appendSet(std::string& line, const std::string& variable, const std::string& target, std::int32_t index) {
    line += "set ";
    line += variable;
    line += " vstr ";
    line += target;
    appendText(line, index);
}

// The map variable line of map `map` (of `lastMap`), whose points are named
// `mapPrefix` and a number up to `lastPoint`.
void mapVariableLine(std::string& line, const LineParts& parts, std::int32_t map, std::int32_t lastMap,
                     const std::string& echo, const std::string& mapPrefix, std::int32_t lastPoint) {
    const ControlNames& names = parts.names;
    line = "seta ";
    line += names.mapSelect;
    appendText(line, map);
    line += " \"echo ";
    line += echo;
    line += ';';
    appendSet(line, names.nextMap, names.mapSelect, nextIndex(map, lastMap));
    line += ';';
    if (parts.previousMapKey) {
        appendSet(line, names.prevMap, names.mapSelect, previousIndex(map, lastMap));
        line += ';';
    }
    appendSet(line, names.nextPoint, mapPrefix, 0);
    line += ';';
    if (parts.previousPointKey) appendSet(line, names.prevPoint, mapPrefix, lastPoint);
    line += "\"\n";
}

// The point variable lines of one map: the texts they share are put
// together once, and each line adds its own.
class PointLines {
public:
    /// Lines whose echo texts begin with `pointPrefix`, as the source file
    /// gives it.
    PointLines(const LineParts& parts, const ScriptTexts& texts, const std::string& mapPrefix,
               const std::string& pointPrefix, std::int32_t lastPoint)
        : parts_(parts), texts_(texts), pointPrefix_(pointPrefix), safePrefix_(consoleSafe(pointPrefix)), lastPoint_(lastPoint),
          head_("seta " + mapPrefix),
          next_(";set " + parts.names.nextPoint + " vstr " + mapPrefix),
          previous_(";set " + parts.names.prevPoint + " vstr " + mapPrefix),
          go_(";set " + parts.names.gotoMap + " amtele "),
          echoHead_(parts.repeat ? std::string(" \"echo ") : " \"echo " + safePrefix_) {}
    PointLines(const PointLines&) = delete;  // numbers_ points into the object's own numberTexts_
    PointLines& operator=(const PointLines&) = delete;

    /// Appends to `output` the line of point `point` labelled `label`,
    /// which is `safe` once console-safe, with console-safe `coordinates`.
    void write(ScriptOutput& output, std::int32_t point, std::string_view label, std::string_view safe,
               std::string_view coordinates) {
        // Without repetition, echoText is the safe prefix and the safe
        // label, kept apart where they would form a comment.
        std::string_view echo = safe;
        std::string_view join;
        if (parts_.repeat) {
            echo_ = texts_.echo(pointPrefix_, std::string(label), true);
            echo = echo_;
        } else {
            join = jointBetween(safePrefix_, safe);
        }
        // Points come in order: the texts of this point's number and of the
        // one before are mostly the line before's.
        NumberText& previous = *numbers_[0];
        NumberText& current = *numbers_[1];
        NumberText& next = *numbers_[2];
        if (current.value != point) current.set(point);
        next.set(nextIndex(point, lastPoint_));
        const bool back = parts_.previousPointKey;
        if (back && previous.value != previousIndex(point, lastPoint_)) previous.set(previousIndex(point, lastPoint_));
        // The line is put together in the file's text itself: the pieces of
        // the map and the numbers in blocks (into the room past the line's
        // end), the point's own texts as they are. Its size is the sum of
        // the pieces written below, in their order.
        const std::size_t size = head_.size + current.size + echoHead_.size + join.size() + echo.size() + next_.size +
                                 next.size + (back ? previous_.size + previous.size : 0) + go_.size + coordinates.size() +
                                 lineEnd.size();
        char* const start = output.pointLineRoom(size);
        char* at = head_.put(start);
        at = current.put(at);
        at = echoHead_.put(at);
        at = put(at, join);
        at = put(at, echo);
        at = next_.put(at);
        at = next.put(at);
        if (back) {
            at = previous_.put(at);
            at = previous.put(at);
        }
        at = go_.put(at);
        at = put(at, coordinates);
        at = put(at, lineEnd);
        // Every text of the line is console-safe, which holds no line feed.
        output.endPointLine(start, at);
        // This point's become the previous, the next's this one's.
        numbers_[0] = &current;
        numbers_[1] = &next;
        numbers_[2] = &previous;
    }

private:
    static_assert(ScriptOutput::pointLineSlack == 32, "the pieces are copied in blocks of up to 32 bytes");

    // Copies `text` to `at` and returns the place after it.
    static char* put(char* at, std::string_view text) {
        if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty view may point nowhere
        return at + text.size();
    }

    // A text that is the same for every point of the map, kept with 32
    // bytes after it, so that it can be copied in blocks: most are copied
    // in one of 32.
    struct Piece {
        std::string bytes;
        std::size_t size;
        explicit Piece(std::string text) : bytes(std::move(text)), size(bytes.size()) { bytes.resize(size + 32); }
        // Copies the text to `at`, and up to 32 bytes after it, and returns
        // the place after the text.
        char* put(char* at) const {
            std::memcpy(at, bytes.data(), 32);
            for (std::size_t i = 32; i < size; i += 16) std::memcpy(at + i, bytes.data() + i, 16);
            return at + size;
        }
    };

    // A point's number and its decimal text, copied as one block of 16.
    struct NumberText {
        std::int32_t value = -1;
        std::uint8_t size = 0;
        char text[16] = {};  // the longest, "-2147483648", and room to copy a whole block
        void set(std::int32_t number) {
            value = number;
            size = static_cast<std::uint8_t>(std::to_chars(text, text + sizeof text, number).ptr - text);
        }
        char* put(char* at) const {
            std::memcpy(at, text, sizeof text);
            return at + size;
        }
    };
    static constexpr std::string_view lineEnd = "\"\n";

    const LineParts& parts_;
    const ScriptTexts& texts_;
    const std::string& pointPrefix_;
    std::string safePrefix_;
    std::int32_t lastPoint_;
    Piece head_, next_, previous_, go_;
    std::string echo_;  // the echo text, when the prefix is repeated
    Piece echoHead_;  // the echo command, and the prefix without repetition
    NumberText numberTexts_[3];
    NumberText* numbers_[3] = {&numberTexts_[0], &numberTexts_[1], &numberTexts_[2]};  // the previous point, this one and the next
};

}  // namespace

void writeMapsAndPoints(const Menu& menu, const ScriptNames& names, ScriptOutput& output, const ScriptTexts& texts) {
    const GeneratorSettings& settings = menu.settings;
    const LineParts parts{names.controls, !settings.key_previous_map.empty(), !settings.key_previous_point.empty(),
                          settings.repeat_prefixes == 1};
    // The rewritings of a point's texts that are not console-safe.
    std::string safeLabel, safeCoordinates;
    const std::int32_t lastMapIndex = menu.lastMapIndex();
    std::string line;
    for (std::int32_t map = 0; map <= lastMapIndex; ++map) {
        const MenuMap& entry = menu.maps[static_cast<std::size_t>(map)];
        output.note(ScriptNote::Kind::Map, entry.name);
        const std::string& mapPrefix = names.mapPrefixes[static_cast<std::size_t>(map)];
        const auto lastPointIndex = static_cast<std::int32_t>(entry.points.size()) - 1;
        const std::string display = entry.displayEntry == nullptr ? std::string() : std::string(entry.displayEntry->text);
        mapVariableLine(line, parts, map, lastMapIndex, texts.echo(settings.global_echo_map_prefix, display, parts.repeat),
                        mapPrefix, lastPointIndex);
        output.mapLine(line);

        // The prefix is the same for every point of the map.
        const std::string pointPrefix = texts.pointPrefix(menu, entry);
        PointLines pointLines(parts, texts, mapPrefix, pointPrefix, lastPointIndex);
        for (std::int32_t point = 0; point <= lastPointIndex; ++point) {
            const MenuPoint& menuPoint = entry.points[static_cast<std::size_t>(point)];
            output.note(ScriptNote::Kind::Point, menuPoint.label, menuPoint.labelLook.printable);
            if (!menuPoint.labelLook.safe) safeLabel = consoleSafe(std::string(menuPoint.label));
            pointLines.write(output, point, menuPoint.label,
                             menuPoint.labelLook.safe ? menuPoint.label : std::string_view(safeLabel),
                             texts.coordinates(menuPoint, safeCoordinates));
        }
    }
}
