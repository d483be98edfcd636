/*
 * Plays a rendered script in the console model and records every way it departs from the expected
 * menu. playMenu lends every file to a GameConsole, runs the exec command, then drives a Player
 * through a fixed order of key presses. Each press is judged only by the echoes and teleports the
 * console recorded after it. A mismatch becomes a Finding whose step name comes from a Naming
 * called only when needed. At the end, problems the console printed are deduplicated and put
 * before the step differences.
 */
#include "check/menu_in_game.h"

#include <algorithm>
#include <functional>

#include "console/console_text.h"
#include "console/game_console.h"
#include "console/game_rules.h"
#include "generator/script_output.h"
#include "menu/settings.h"
#include "toolkit/report.h"

namespace {

// Returns `text` in double quotes as a terminal may show it, cut short
// with "..." past 100 characters: a label of megabytes named in a message.
std::string quoted(std::string_view text) {
    // The cut is of the raw text at 100 bytes, before it is escaped, so the shown part can run
    // longer than 100 characters.
    constexpr std::size_t longest = 100;
    std::string shown = "\"";
    appendShownOnTerminal(shown, text.substr(0, longest));
    return shown + (text.size() > longest ? "...\"" : "\"");
}

// What one key press did in the game.
struct Press {
    std::vector<std::string> echoes;
    std::vector<std::string> teleports;
};

// Names a step of the walk (a part of the table of findings).
using Naming = std::function<std::string()>;

// Presses keys on a console it does not own and appends each mismatch to result's differences;
// both must outlive it.
class Player {
public:
    Player(GameConsole& console, MenuInGame& result) : console_(console), result_(result) {}

    Press press(const std::string& key) {
        // The sizes before the press mark where this press's records begin, since the console's
        // lists keep everything since the script ran.
        const std::size_t echoes = console_.echoes.size(), teleports = console_.teleports.size();
        // The key the bind line names, which the player presses.
        console_.press(keyNameForBind(key));
        Press done;
        done.echoes.assign(console_.echoes.begin() + static_cast<std::ptrdiff_t>(echoes), console_.echoes.end());
        done.teleports.assign(console_.teleports.begin() + static_cast<std::ptrdiff_t>(teleports), console_.teleports.end());
        return done;
    }

    /// Presses `key`, which should show `expected` (nothing when null) and
    /// teleport nowhere; `what` names the step, asked only when it differs.
    /// Returns what it showed.
    std::string expectEcho(const std::string& key, const std::string* expected, const Naming& what) {
        const Press done = press(key);
        const std::string want = expected == nullptr ? std::string() : shownByEcho(*expected);
        // A press is right only if it teleports nowhere and, when an echo is expected, echoes
        // exactly once with that text as the console shows it; with nullptr it must echo nothing.
        const bool right = done.teleports.empty() &&
                           (expected == nullptr ? done.echoes.empty() : done.echoes.size() == 1 && done.echoes[0] == want);
        if (!right) {
            // The finding names the first echo, then how many came after it, or an empty string
            // when there was just one. Three echoes give "2".
            std::string did = done.echoes.empty()
                                  ? partWords(FindingId::ShowsNothing)
                                  : partWords(FindingId::Shows, {quoted(done.echoes[0]),
                                                                 done.echoes.size() > 1 ? std::to_string(done.echoes.size() - 1)
                                                                                        : std::string()});
            if (!done.teleports.empty()) did += partWords(FindingId::AndTeleportsTo, {quoted(done.teleports[0])});
            differ(FindingId::GameShowsOtherwise,
                   {shownOnTerminal(key), what(), did,
                    expected == nullptr ? partWords(FindingId::ShowsNothing) : partWords(FindingId::Shows, {quoted(want)})});
        }
        // Returns the first echo even when it is wrong, so the shown outline records what the game
        // really did.
        return done.echoes.empty() ? std::string() : done.echoes[0];
    }

    /// Presses the go key, which should teleport to `expected`.
    std::string expectTeleport(const std::string& key, const std::string& expected, const Naming& what) {
        const Press done = press(key);
        const std::string want = shownByEcho(expected);
        // Right only if nothing was echoed and there was exactly one teleport, to the expected
        // coordinates as the console shows them.
        if (!(done.echoes.empty() && done.teleports.size() == 1 && done.teleports[0] == want))
            differ(FindingId::GameTeleportsOtherwise,
                   {shownOnTerminal(key), what(),
                    done.teleports.empty() ? partWords(FindingId::TeleportsNowhere)
                                           : partWords(FindingId::TeleportsTo, {quoted(done.teleports[0])}),
                    done.echoes.empty() ? std::string() : partWords(FindingId::AndShows, {quoted(done.echoes[0])}),
                    quoted(want)});
        // An empty result means no teleport; MenuInGame records this as nowhere.
        return done.teleports.empty() ? std::string() : done.teleports[0];
    }

    void differ(FindingId id, std::vector<std::string> subjects) {
        Finding finding;
        finding.id = id;
        finding.subjects = std::move(subjects);
        result_.differences.push_back(std::move(finding));
    }

private:
    GameConsole& console_;
    MenuInGame& result_;
};

// The part `id` that names the point `index` of `map`.
std::string point(FindingId id, const OutlineMap& map, std::size_t index) {
    // The point's label comes first, then its map's name, each quoted and cut short.
    return partWords(id, {quoted(map.points[index].label), quoted(map.name)});
}

}  // namespace

std::string playerExecCommand(const std::vector<ScriptFile>& files) {
    // With no files, the command is built from an empty path.
    return execCommand(execName(files.empty() ? std::string() : files.front().path));
}

MenuInGame playMenu(const std::vector<OutlineMap>& maps, const std::vector<ScriptFile>& files,
                    const GeneratorSettings& settings, GameConsole* played) {
    MenuInGame result;
    // The game's own variables take their room beside the script's.
    GameConsole own(scriptVariableLimit);
    GameConsole& console = played == nullptr ? own : *played;
    // All files are lent before the first one is run.
    for (const ScriptFile& file : files) console.lendFile(execName(file.path), file.text);
    console.run(playerExecCommand(files));
    Player player(console, result);
    const std::size_t mapCount = maps.size();
    const std::string& nextMap = settings.key_next_map;
    const std::string& previousMap = settings.key_previous_map;
    const std::string& nextPoint = settings.key_next_point;
    const std::string& previousPoint = settings.key_previous_point;
    if (mapCount == 0) {
        // With no maps, the next map key must show nothing.
        player.expectEcho(nextMap, nullptr, [] { return partWords(FindingId::StepWithNoMap); });
    } else {
        // From the start, the previous map key wraps to the last map; this is checked once before
        // stepping forward.
        if (!previousMap.empty()) player.expectEcho(previousMap, &maps.back().echo, [] { return partWords(FindingId::StepToLastMapFirst); });
        // Stepping stops once the console has stopped, as it does when variables run out. The
        // wrap-round presses after the loop still run.
        for (std::size_t m = 0; m < mapCount && !console.stopped(); ++m) {
            const OutlineMap& map = maps[m];
            // The outline keeps the echo the game showed, not the expected one. Its points are
            // filled in below.
            OutlineMap shown{map.name, player.expectEcho(nextMap, &map.echo, [&map] { return partWords(FindingId::StepToMap, {quoted(map.name)}); }), {}};
            const std::size_t pointCount = map.points.size();
            if (pointCount == 0) player.expectEcho(nextPoint, nullptr, [&map] { return partWords(FindingId::StepOnMapWithoutPoints, {quoted(map.name)}); });
            for (std::size_t p = 0; p < pointCount; ++p) {
                const OutlinePoint& mapPoint = map.points[p];
                const std::string echo = player.expectEcho(nextPoint, &mapPoint.echo, [&map, p] { return point(FindingId::StepToPoint, map, p); });
                shown.points.push_back(
                    {echo, player.expectTeleport(settings.key_go, mapPoint.coordinates, [&map, p] { return point(FindingId::StepOnPoint, map, p); }), mapPoint.label});
            }
            if (!previousPoint.empty() && pointCount > 0) {
                for (std::size_t k = 1; k <= pointCount; ++k) {
                    // After the forward steps the selection rests on the last point. With 3
                    // points, k = 1..3 gives p = 1, 0, 2: back twice to the first point, then a
                    // wrap to the last.
                    const std::size_t p = (pointCount - 1 + pointCount - k) % pointCount;
                    player.expectEcho(previousPoint, &map.points[p].echo, [&map, p] { return point(FindingId::StepBackToPoint, map, p); });
                }
                // From the last point, the next point key must wrap round to the first.
                player.expectEcho(nextPoint, &map.points.front().echo, [&map] { return point(FindingId::StepRoundToPoint, map, 0); });
            }
            result.shown.push_back(std::move(shown));
        }
        // After the last map, the next map key wraps to the first map.
        player.expectEcho(nextMap, &maps.front().echo, [&maps] { return partWords(FindingId::StepRoundToMap, {quoted(maps.front().name)}); });
        if (!previousMap.empty())
            for (std::size_t k = 1; k <= mapCount; ++k) {
                // With 3 maps, k = 1..3 gives indices 2, 1, 0: from the first map, back to the
                // last map, then down to the first again.
                const OutlineMap& map = maps[(mapCount - k) % mapCount];
                player.expectEcho(previousMap, &map.echo, [&map] { return partWords(FindingId::StepBackToMap, {quoted(map.name)}); });
            }
    }
    // What the console printed about its failures comes first, each once.
    std::vector<Finding> printed;
    for (const std::string& problem : console.problems) {
        Finding line;
        line.id = FindingId::GamePrintsProblem;
        line.subjects = {shownOnTerminal(problem)};
        // Compared by address, so only the final entry counts even if the same text appeared
        // earlier. That entry is reported with both variable limits.
        if (console.stopped() && &problem == &console.problems.back()) {
            line.id = FindingId::GameEndsOutOfVariables;
            line.subjects = {problem, std::to_string(gameVariableLimit), std::to_string(scriptVariableLimit)};
        }
        // A finding equal in id and subjects to one already kept is dropped, so a problem printed
        // at every press appears once.
        if (std::none_of(printed.begin(), printed.end(), [&line](const Finding& other) {
                return other.id == line.id && other.subjects == line.subjects;
            }))
            printed.push_back(line);
    }
    // Inserted at the front, so the console's own complaints come ahead of the step mismatches
    // they may have caused.
    result.differences.insert(result.differences.begin(), printed.begin(), printed.end());
    return result;
}
