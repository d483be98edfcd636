/*
 * Proves that a rewritten script behaves like the imported one by running both in separate
 * consoles and pressing their keys side by side. Each Side holds one console, the key and control
 * variable of each role, and a lookup from variable to role. Starting from the values each role's
 * variable has after loading, proveImport presses a role's key on both sides at the step it was
 * reached with. It compares what each press shows, where it teleports and which roles' steps it
 * sets, and queues each newly reached pair of steps breadth-first. The first difference becomes a
 * failure; an emptied queue means none was found.
 */
#include "importer/import_proof.h"

#include <deque>
#include <set>
#include <unordered_map>

#include "console/console_text.h"
#include "console/game_console.h"
#include "console/game_rules.h"
#include "generator/script_names.h"
#include "generator/script_output.h"
#include "importer/script_import.h"
#include "menu/settings.h"
#include "toolkit/report.h"

namespace {

// One side of the proof: a script run in its own console, and its keys.
struct Side {
    ImportConsole run;
    MenuKeys keys;
    std::unordered_map<std::string, std::size_t> roleOf;  // lower-case control variable: its role

    // This must run after keys is filled; when two roles share a case-folded variable, the later
    // role wins in the map.
    void index() {
        for (std::size_t role = 0; role < keyRoleCount; ++role)
            if (!keys.variables[role].empty()) roleOf[caseFolded(keys.variables[role])] = role;
    }

    // Puts the key of `role` at the step `value` and presses it.
    ImportConsole::Press press(std::size_t role, const std::string& value) {
        if (keys.keys[role].empty()) return ImportConsole::Press();
        // Writing the variable first makes the key run from the step being tested, whatever
        // earlier presses left in it.
        run.console.variables[caseFolded(keys.variables[role])] = value;
        return run.press(keys.keys[role]);
    }

    std::string value(std::size_t role) const {
        return keys.variables[role].empty() ? std::string() : run.console.variable(keys.variables[role]);
    }

    // The roles whose next step `press` set, in order; the first variable
    // of no key, when it set one, in `other`.
    std::set<std::size_t> rolesSet(const ImportConsole::Press& press, std::string& other) const {
        // Roles come out in index order; only the first unknown variable is kept in other, and
        // later ones are ignored.
        std::set<std::size_t> roles;
        for (const std::string& name : press.assigned) {
            const auto found = roleOf.find(caseFolded(name));
            if (found != roleOf.end())
                roles.insert(found->second);
            else if (other.empty())
                other = name;
        }
        return roles;
    }
};

// One step of the proof: the key of `role` at step `original` in the
// original and `written` in the new script, reached `where`.
struct Step {
    std::size_t role;
    std::string original;
    std::string written;
    std::string where;
};

// Returns what a press did, in the table's words: with `sets`, the keys
// whose next step it set too.
std::string didWords(const ImportConsole::Press& press, const std::set<std::size_t>& roles, bool sets) {
    std::string did;
    for (const std::string& echo : press.echoes)
        did += (did.empty() ? "" : " and ") + partWords(FindingId::ImportShows, {shownOnTerminal(echo)});
    for (const std::string& teleport : press.teleports)
        did += (did.empty() ? "" : " and ") + partWords(FindingId::ImportTeleports, {shownOnTerminal(teleport)});
    if (did.empty()) did = partWords(FindingId::ImportDoesNothing);
    if (!sets) return did;
    std::string keys;
    for (const std::size_t role : roles) keys += (keys.empty() ? "" : ", ") + partWords(roleWords(static_cast<KeyRole>(role)));
    return did + (keys.empty() ? partWords(FindingId::AndSetsNoKey) : partWords(FindingId::AndSetsKeys, {keys}));
}

}  // namespace

Status proveImport(const ImportedScript& original, const std::vector<ScriptFile>& written,
                   const GeneratorSettings& settings, const ControlNames& names) {
    Side before;
    for (const ScriptText& file : original.files) before.run.console.lendFile(file.name, file.text);
    // The first file is run as the script's entry, so original.files must not be empty; the keys
    // are taken from the import, not from the run.
    before.run.console.run(execCommand(original.files.front().name));
    before.keys = original.keys;
    before.index();

    Side after;
    for (const ScriptFile& file : written) after.run.console.lendFile(execName(file.path), file.text);
    // The written script's keys come from the settings, and a role whose key setting is empty gets
    // no key or variable here.
    after.run.console.run(execCommand(execName(written.front().path)));
    for (std::size_t role = 0; role < keyRoleCount; ++role) {
        const std::string& key = settings.*keySetting(static_cast<KeyRole>(role)).text;
        if (key.empty()) continue;
        after.keys.keys[role] = keyNameForBind(key);
        after.keys.variables[role] = controlOf(names, static_cast<KeyRole>(role));
    }
    after.index();

    // Where each map and point of the original is selected, by its variable.
    std::unordered_map<std::string, std::string> whereOf;
    for (const ImportedMap& map : original.maps) {
        whereOf[caseFolded(map.variable)] = partWords(FindingId::OnMap, {shownOnTerminal(map.name)});
        for (const ImportedPoint& point : map.points)
            whereOf[caseFolded(point.variable)] =
                partWords(FindingId::OnPointOfMap, {shownOnTerminal(shownByEcho(point.echo)), shownOnTerminal(map.name)});
    }

    std::deque<Step> steps;
    std::set<std::string> seen;
    const auto reach = [&steps, &seen](Step step) {
        // A state is the role plus the values on both sides; where is not part of it, so only the
        // first path that reaches a state is reported.
        if (seen.insert(std::to_string(step.role) + '\n' + step.original + '\n' + step.written).second)
            steps.push_back(std::move(step));
    };
    for (std::size_t role = 0; role < keyRoleCount; ++role)
        if (!before.keys.keys[role].empty() || !after.keys.keys[role].empty())
            reach({role, before.value(role), after.value(role), partWords(FindingId::AtTheStart)});
    while (!steps.empty()) {
        const Step step = std::move(steps.front());
        steps.pop_front();
        const ImportConsole::Press was = before.press(step.role, step.original);
        const ImportConsole::Press is = after.press(step.role, step.written);
        std::string other, ours;
        const std::set<std::size_t> wasSet = before.rolesSet(was, other), isSet = after.rolesSet(is, ours);
        // The key is named by the original's key when it has one, otherwise by the written
        // script's.
        const std::string& key = before.keys.keys[step.role].empty() ? after.keys.keys[step.role] : before.keys.keys[step.role];
        const std::string role = partWords(roleWords(static_cast<KeyRole>(step.role)));
        // A press of the original that sets a variable belonging to no key cannot be compared, so
        // it fails before the two sides are compared.
        if (!other.empty())
            return Status::failure(FindingId::ImportSetsOther, {role, shownOnTerminal(key), step.where, shownOnTerminal(other)})
                .at(original.path);
        // The written script may set only key variables, and it must echo, teleport and set the
        // same roles as the original.
        if (was.echoes != is.echoes || was.teleports != is.teleports || wasSet != isSet || !ours.empty())
            return Status::failure(FindingId::ImportDiffers,
                                   {shownOnTerminal(key), role, step.where, didWords(was, wasSet, wasSet != isSet),
                                    didWords(is, isSet, wasSet != isSet)})
                .at(original.path);
        const auto selected = whereOf.find(caseFolded(variableRunBy(step.original)));
        const std::string& where = selected == whereOf.end() ? step.where : selected->second;
        // Both sides set the same roles at this point, so following the original's roles covers
        // the written script's; each next state is read after the press.
        for (const std::size_t next : wasSet) reach({next, before.value(next), after.value(next), where});
    }
    return Status();
}
