// The map and point variables of a script: one console variable per map
// and one per point, with wrap-around, echo prefixes and teleports.
#pragma once

#include <string>
#include <string_view>

class ScriptOutput;
struct Menu;
struct MenuMap;
struct MenuPoint;
struct ScriptNames;

/// Returns `text` with `prefix` put after each of its spaces when
/// `repeat` is true, else `text` unchanged.
std::string repeatAfterSpaces(const std::string& text, const std::string& prefix, bool repeat);

/// Returns the echo text that `prefix` and `text` (neither made
/// console-safe yet) make: the prefix, then the text, with `repeat` the
/// prefix also after every space of the text, all made console-safe as one
/// value, so that no "//" or "/*" forms where two of them meet. This is
/// what the game shows (as echo shows a text) when the menu selects a map
/// or a point.
std::string echoText(const std::string& prefix, const std::string& text, bool repeat);

/// Returns the echo prefix of the points of `map`: the global one, then
/// the map's own, as given in the source file (not yet console-safe).
std::string pointEchoPrefix(const Menu& menu, const MenuMap& map);

/// Returns what the coordinates of `point` become in the script, made
/// console-safe: the coordinates themselves when safe, else `safe`, which
/// holds the rewriting.
std::string_view scriptCoordinates(const MenuPoint& point, std::string& safe);

/// The helpers that make the texts of the map and point lines. A run
/// always renders with scriptTexts; a test renders with a faulty one to
/// see the check, which derives its texts apart from these, name it.
struct ScriptTexts {
    std::string (*echo)(const std::string& prefix, const std::string& text, bool repeat);
    std::string (*pointPrefix)(const Menu& menu, const MenuMap& map);
    std::string_view (*coordinates)(const MenuPoint& point, std::string& safe);
};

/// The helpers above.
constexpr ScriptTexts scriptTexts{echoText, pointEchoPrefix, scriptCoordinates};

/// Writes the map variable line of each map of `menu` and the point
/// variable line of each of its points into `output`, each after a note
/// that names it, its texts made by `texts`.
void writeMapsAndPoints(const Menu& menu, const ScriptNames& names, ScriptOutput& output,
                        const ScriptTexts& texts = scriptTexts);
