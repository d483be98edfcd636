#include "importer/script_import.h"

#include <limits>
#include <unordered_map>

#include "console/console_text.h"
#include "console/game_rules.h"
#include "generator/script_names.h"
#include "generator/script_output.h"
#include "menu/menu.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/report.h"

FindingId roleWords(KeyRole role) {
    switch (role) {
        case KeyRole::NextMap: return FindingId::RoleNextMap;
        case KeyRole::PreviousMap: return FindingId::RolePreviousMap;
        case KeyRole::NextPoint: return FindingId::RoleNextPoint;
        case KeyRole::PreviousPoint: return FindingId::RolePreviousPoint;
        case KeyRole::Go: break;
    }
    return FindingId::RoleGo;
}

ImportConsole::ImportConsole() : console(std::numeric_limits<std::size_t>::max()) { console.logAssignments = true; }

ImportConsole::Press ImportConsole::press(const std::string& key) {
    const std::size_t echoes = console.echoes.size(), teleports = console.teleports.size();
    console.assignments.clear();
    console.press(key);
    Press done;
    done.echoes.assign(console.echoes.begin() + static_cast<std::ptrdiff_t>(echoes), console.echoes.end());
    done.teleports.assign(console.teleports.begin() + static_cast<std::ptrdiff_t>(teleports), console.teleports.end());
    done.assigned.swap(console.assignments);
    // A long walk keeps only what the press showed.
    console.echoes.resize(echoes);
    console.teleports.resize(teleports);
    return done;
}

std::string variableRunBy(const std::string& value) {
    const std::vector<std::string> words = GameConsole::wordsOf(GameConsole::firstCommand(value));
    return words.size() == 2 && caseFolded(words[0]) == "vstr" ? words[1] : std::string();
}

namespace {

// The stem of each role's control variable, by KeyRole.
const std::string& stemOf(std::size_t role) { return controlOf(controlNameStems, static_cast<KeyRole>(role)); }

// An example key of each role, for the words of a missing one.
const char* const exampleKeys[keyRoleCount] = {"F5", "F6", "F7", "F8", "F9"};

bool beginsWithFolded(const std::string& name, const std::string& stem) {
    return name.size() >= stem.size() && caseFolded(std::string_view(name).substr(0, stem.size())) == caseFolded(stem);
}

// Returns the words of `words` from the second, joined by single blanks, as
// the console prints a command's arguments.
std::string argumentsJoined(const std::vector<std::string>& words) {
    std::string joined;
    for (std::size_t i = 1; i < words.size(); ++i) joined += (i > 1 ? " " : "") + words[i];
    return joined;
}

// Returns the text the first command of `value` gives `command` ("echo",
// "amtele") as the script holds it, when that is what the console printed
// (`printed`); otherwise what it printed.
std::string textAsHeld(const std::string& value, const char* command, const std::string& printed) {
    const std::string_view first = GameConsole::firstCommand(value);
    const std::vector<std::string> words = GameConsole::wordsOf(first);
    if (!words.empty() && caseFolded(words[0]) == command && argumentsJoined(words) == printed)
        return std::string(GameConsole::argumentText(first));
    return printed;
}

// Calls `each` with the words of the first command of each line of `text`
// and the line's number (from 1).
template <typename Each>
void forEachLine(std::string_view text, Each each) {
    std::int64_t number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        each(GameConsole::wordsOf(GameConsole::firstCommand(text.substr(at, end - at))), number);
        at = end + 1;
    }
}

// Where each variable is set, by its lower-case name: the file (an index
// of the script's files) and the line of its last set.
struct Place {
    std::size_t file = 0;
    std::int64_t line = 0;
};

std::unordered_map<std::string, Place> placesOfSets(const std::vector<ScriptText>& files) {
    std::unordered_map<std::string, Place> places;
    for (std::size_t f = 0; f < files.size(); ++f)
        forEachLine(files[f].text, [&places, f](const std::vector<std::string>& words, std::int64_t number) {
            if (words.size() >= 2 && (caseFolded(words[0]) == "seta" || caseFolded(words[0]) == "set"))
                places[caseFolded(words[1])] = Place{f, number};
        });
    return places;
}

// Returns the map's name that the start of its points' variable names
// holds ("*base/arena1PT3W_"): without the "*", the random suffix of
// `suffixLength` characters and the "_", and without a tail ("_2") where
// the names hold one: where the first map of `earlier` whose names began
// the same in any letter case is another map (the generator's rule).
std::string mapNameOf(const std::string& pointsStart, std::size_t suffixLength, const std::vector<ImportedMap>& earlier) {
    std::string held = pointsStart;
    if (!held.empty() && held.front() == '*') held.erase(0, 1);
    if (!held.empty() && held.back() == '_') held.pop_back();
    const auto withoutSuffix = [suffixLength](const std::string& text) {
        return text.size() >= suffixLength ? text.substr(0, text.size() - suffixLength) : text;
    };
    const std::size_t tail = held.rfind('_');
    if (tail != std::string::npos && tail + 1 < held.size() &&
        held.find_first_not_of("0123456789", tail + 1) == std::string::npos) {
        const std::string start = caseFolded("*" + held.substr(0, tail) + "_");
        const std::string name = withoutSuffix(held.substr(0, tail));
        for (const ImportedMap& map : earlier)
            if (caseFolded(map.pointsStart) == start) {
                if (map.name != name) return name;
                break;
            }
    }
    return withoutSuffix(held);
}

// Returns the line limit that splits the script into `files` as they are:
// the first file's count starts at initialLineCount, a follow-on file's at
// 0; each file but the last ends with the map or point line that takes its
// count past the limit. 0 for a script of one file.
std::uint32_t lineLimitOf(const std::vector<ScriptText>& files, const std::vector<ImportedMap>& maps) {
    if (files.size() < 2) return 0;
    std::unordered_map<std::string, bool> counted;  // lower-case name: true for a point's variable
    for (const ImportedMap& map : maps) {
        counted[caseFolded(map.variable)] = false;
        for (const ImportedPoint& point : map.points) counted[caseFolded(point.variable)] = true;
    }
    std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t f = 0; f + 1 < files.size(); ++f) {
        std::uint64_t count = f == 0 ? initialLineCount : 0;
        forEachLine(files[f].text, [&count, &counted](const std::vector<std::string>& words, std::int64_t) {
            if (words.size() >= 2 && caseFolded(words[0]) == "seta" && counted.count(caseFolded(words[1])) != 0) ++count;
        });
        if (count > 0 && count - 1 < limit) limit = count - 1;
    }
    return static_cast<std::uint32_t>(limit == 0 ? 1 : limit);
}

// The walk of a script's menu in its console.
class Walk {
public:
    Walk(ImportedScript& script, ImportConsole& run)
        : script_(script), run_(run), places_(placesOfSets(script.files)) {
        for (std::size_t role = 0; role < keyRoleCount; ++role)
            if (!script.keys.variables[role].empty()) roleVariables_[caseFolded(script.keys.variables[role])] = role;
    }

    Status maps() {
        const std::string& variable = script_.keys.variables[index(KeyRole::NextMap)];
        std::unordered_map<std::string, std::size_t> seen;
        for (;;) {
            const std::string value = run_.console.variable(variable);
            const std::string target = variableRunBy(value);
            if (target.empty() || !isSet(target)) {
                if (script_.maps.empty())
                    return Status::failure(FindingId::ImportNoMenu, {partWords(FindingId::NoMapSelected, {shownOnTerminal(value)})})
                        .at(pathOf(variable), lineOf(variable));
                return notSelected(KeyRole::NextMap, value, FindingId::SelectsMap, script_.maps.back().variable);
            }
            const auto [at, fresh] = seen.emplace(caseFolded(target), script_.maps.size());
            if (!fresh) {
                if (at->second == 0) return Status();
                return neverReturns(KeyRole::NextMap, partWords(FindingId::TheMap), mapWords(script_.maps.back()),
                                    mapWords(script_.maps[at->second]), script_.maps.back().variable);
            }
            const ImportConsole::Press shown = run_.press(key(KeyRole::NextMap));
            if (shown.echoes.size() != 1) return notSelected(KeyRole::NextMap, value, FindingId::SelectsMap, target);
            ImportedMap map;
            map.variable = target;
            map.echo = textAsHeld(run_.console.variable(target), "echo", shown.echoes[0]);
            map.pointsStart = pointsStartOf(variableRunBy(run_.console.variable(script_.keys.variables[index(KeyRole::NextPoint)])));
            map.name = mapNameOf(map.pointsStart, script_.suffixLength, script_.maps);
            script_.maps.push_back(std::move(map));
            const Status others =
                setsOnlyKeys(KeyRole::NextMap, shown, partWords(FindingId::OnMap, {shownOnTerminal(script_.maps.back().name)}), target);
            if (!others.ok()) return others;
            const Status points = pointsOf(script_.maps.back());
            if (!points.ok()) return points;
        }
    }

private:
    static std::size_t index(KeyRole role) { return static_cast<std::size_t>(role); }
    const std::string& key(KeyRole role) const { return script_.keys.keys[index(role)]; }

    bool isSet(const std::string& variable) const { return run_.console.variables.count(caseFolded(variable)) != 0; }

    std::string pathOf(const std::string& variable) const {
        const auto found = places_.find(caseFolded(variable));
        const std::size_t file = found == places_.end() ? 0 : found->second.file;
        return file == 0 ? script_.path : pathBeside(script_.path, script_.files[file].name);
    }

    std::int64_t lineOf(const std::string& variable) const {
        const auto found = places_.find(caseFolded(variable));
        return found == places_.end() ? 0 : found->second.line;
    }

    // What the points of a map's variables begin with: the variable of its
    // first point without its number.
    static std::string pointsStartOf(const std::string& first) {
        std::size_t end = first.size();
        while (end > 0 && first[end - 1] >= '0' && first[end - 1] <= '9') --end;
        return first.substr(0, end);
    }

    static std::string mapWords(const ImportedMap& map) { return partWords(FindingId::MapNamed, {shownOnTerminal(map.name)}); }

    static std::string pointWords(const ImportedPoint& point) {
        return partWords(FindingId::PointNamed, {shownOnTerminal(shownByEcho(point.echo))});
    }

    Status notSelected(KeyRole role, const std::string& value, FindingId what, const std::string& where) const {
        return Status::failure(FindingId::ImportNotSelected,
                               {partWords(roleWords(role)), shownOnTerminal(key(role)), shownOnTerminal(value), partWords(what)})
            .at(pathOf(where), lineOf(where));
    }

    Status neverReturns(KeyRole role, const std::string& what, const std::string& after, const std::string& again,
                        const std::string& where) const {
        return Status::failure(FindingId::ImportWalkNeverReturns,
                               {partWords(roleWords(role)), shownOnTerminal(key(role)), what, after, again})
            .at(pathOf(where), lineOf(where));
    }

    // Fails when the press `shown` of the key of `role` set a variable that
    // belongs to no key: the menu's state is then more than its keys'.
    Status setsOnlyKeys(KeyRole role, const ImportConsole::Press& shown, const std::string& on, const std::string& where) const {
        for (const std::string& name : shown.assigned)
            if (roleVariables_.count(caseFolded(name)) == 0)
                return Status::failure(FindingId::ImportSetsOther,
                                       {partWords(roleWords(role)), shownOnTerminal(key(role)), on, shownOnTerminal(name)})
                    .at(pathOf(where), lineOf(where));
        return Status();
    }

    Status pointsOf(ImportedMap& map) {
        const std::string& variable = script_.keys.variables[index(KeyRole::NextPoint)];
        const std::string& go = script_.keys.variables[index(KeyRole::Go)];
        const std::string& mapName = map.name;
        std::unordered_map<std::string, std::size_t> seen;
        for (;;) {
            const std::string value = run_.console.variable(variable);
            const std::string target = variableRunBy(value);
            if (target.empty() || !isSet(target)) {
                if (map.points.empty()) return Status();  // a map without points
                return notSelected(KeyRole::NextPoint, value, FindingId::SelectsPoint, map.points.back().variable);
            }
            const auto [at, fresh] = seen.emplace(caseFolded(target), map.points.size());
            if (!fresh) {
                if (at->second == 0) return Status();
                return neverReturns(KeyRole::NextPoint, partWords(FindingId::ThePoint, {shownOnTerminal(mapName)}),
                                    pointWords(map.points.back()), pointWords(map.points[at->second]), map.points.back().variable);
            }
            const ImportConsole::Press shown = run_.press(key(KeyRole::NextPoint));
            if (shown.echoes.size() != 1) return notSelected(KeyRole::NextPoint, value, FindingId::SelectsPoint, target);
            ImportedPoint point;
            point.variable = target;
            point.echo = textAsHeld(run_.console.variable(target), "echo", shown.echoes[0]);
            const std::string on = partWords(FindingId::OnPointOfMap, {shownOnTerminal(shown.echoes[0]), shownOnTerminal(mapName)});
            const Status others = setsOnlyKeys(KeyRole::NextPoint, shown, on, target);
            if (!others.ok()) return others;
            const ImportConsole::Press teleported = run_.press(key(KeyRole::Go));
            const Status moved = setsOnlyKeys(KeyRole::Go, teleported, on, target);
            if (!moved.ok()) return moved;
            const std::string words = teleported.teleports.size() == 1 && teleported.echoes.empty() ? teleported.teleports[0] : std::string();
            point.coordinates = textAsHeld(run_.console.variable(go), "amtele", words);
            if (words.empty() || !areCoordinates(readCoordinateNumbers(point.coordinates)))
                return Status::failure(FindingId::ImportTeleportNotCoordinates,
                                       {shownOnTerminal(key(KeyRole::Go)), shownOnTerminal(shown.echoes[0]), shownOnTerminal(mapName),
                                        teleported.teleports.empty() ? partWords(FindingId::TeleportsNowhereYet)
                                                                     : partWords(FindingId::TeleportsToWords,
                                                                                 {shownOnTerminal(teleported.teleports[0])})})
                    .at(pathOf(target), lineOf(target));
            map.points.push_back(std::move(point));
        }
    }

    ImportedScript& script_;
    ImportConsole& run_;
    std::unordered_map<std::string, Place> places_;
    std::unordered_map<std::string, std::size_t> roleVariables_;  // lower-case name: its role
};

}  // namespace

Status importScript(const std::string& path, ImportedScript& script) {
    script = ImportedScript();
    script.path = path;
    std::string first;
    bool opened = false;
    const std::string reason = readWholeFile(path, first, &opened);
    if (!opened) return Status::failure(FindingId::CannotOpenSource).because(reason).at(path);
    if (!reason.empty()) return cannotRead(path, reason);
    const std::string name = GameConsole::execFileName(execName(path));
    script.files.push_back({name, first});

    // The script runs as the player runs it; exec finds its other files
    // beside it, by a plain name only.
    ImportConsole run;
    Status unread;
    run.console.findFile = [&script, &path, &unread](const std::string& file, std::string& text) {
        if (file.find_first_of("/\\:") != std::string::npos) return false;
        std::string bytes;
        bool found = false;
        const std::string why = readWholeFile(pathBeside(path, file), bytes, &found);
        if (!found) return false;
        if (!why.empty()) {
            if (unread.ok()) unread = cannotRead(pathBeside(path, file), why);
            return false;
        }
        script.files.push_back({file, bytes});
        text = std::move(bytes);
        return true;
    };
    run.console.addFile(name, std::move(first));
    run.console.run(execCommand(name));
    run.console.findFile = nullptr;
    if (!unread.ok()) return unread;
    // (A key's press cannot run without end where the load did not: each
    // vstr adds a line feed, so the buffer overflows, and exec finds only
    // the files the load ran.)
    if (run.console.runsWithoutEnd > 0) return Status::failure(FindingId::ImportScriptWithoutEnd).at(path);
    const std::string missing = "couldn't exec ";
    for (const std::string& problem : run.console.problems)
        if (problem.compare(0, missing.size(), missing) == 0 && problem != missing + name) {
            const std::string full = fullPath(path);
            return Status::failure(FindingId::ImportFollowOnMissing,
                                   {shownOnTerminal(problem.substr(missing.size())),
                                    shownOnTerminal(full.substr(0, lastPartStart(full)))})
                .at(path);
        }

    // The keys its bind lines give the roles: the first key, by the game's
    // order of keys, of each.
    for (const auto& [key, value] : run.console.binds) {
        const std::string variable = variableRunBy(value);
        for (std::size_t role = 0; role < keyRoleCount; ++role)
            if (script.keys.keys[role].empty() && beginsWithFolded(variable, stemOf(role))) {
                script.keys.keys[role] = run.console.bindNames[key];
                script.keys.variables[role] = variable;
            }
    }
    for (const KeyRole role : {KeyRole::NextMap, KeyRole::NextPoint, KeyRole::Go}) {
        const auto r = static_cast<std::size_t>(role);
        if (script.keys.keys[r].empty())
            return Status::failure(FindingId::ImportNoMenu,
                                   {partWords(FindingId::NoKeyForRole, {partWords(roleWords(role)), exampleKeys[r], stemOf(r)})})
                .at(path);
    }
    script.suffixLength = script.keys.variables[0].size() - stemOf(0).size();

    Walk walk(script, run);
    const Status walked = walk.maps();
    if (!walked.ok()) return walked;
    script.maxLines = lineLimitOf(script.files, script.maps);
    return Status();
}
