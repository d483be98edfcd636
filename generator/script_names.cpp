/*
 * Draws the random variable names of a script and counts the variables it makes. drawScriptNames
 * draws the six control names through makeControlNames first, then one suffix per map, so a source
 * seeded the same way gives the same names. It then gives a tail to any map whose start matches an
 * earlier map's in another letter case. consoleVariableCount and controlOf read the names it
 * returns.
 */
#include "generator/script_names.h"

#include <map>
#include <set>

#include "console/console_text.h"
#include "console/game_rules.h"
#include "menu/menu.h"
#include "platform/files.h"
#include "toolkit/random.h"
#include "toolkit/toolkit.h"

// Each stem takes its own draw, in field order: reordering these lines changes every name that a
// given seed yields.
ControlNames makeControlNames(RandomSource& random, std::uint32_t suffixLength) {
    const ControlNames& stems = controlNameStems;
    ControlNames names;
    names.mapSelect = stems.mapSelect + random.randomText(suffixLength, randomAlphabet);
    names.nextMap = stems.nextMap + random.randomText(suffixLength, randomAlphabet);
    names.prevMap = stems.prevMap + random.randomText(suffixLength, randomAlphabet);
    names.gotoMap = stems.gotoMap + random.randomText(suffixLength, randomAlphabet);
    names.prevPoint = stems.prevPoint + random.randomText(suffixLength, randomAlphabet);
    names.nextPoint = stems.nextPoint + random.randomText(suffixLength, randomAlphabet);
    return names;
}

ScriptNames drawScriptNames(const Menu& menu, RandomSource& random) {
    const auto suffixLength = static_cast<std::uint32_t>(menu.settings.random_suffix_length);
    // Menus written in the same second into other files draw other names,
    // so that a game that runs both keeps their variables apart.
    if (random.seeded == 0) random.seedText += fullPath(menu.settings.output);
    ScriptNames names;
    names.controls = makeControlNames(random, suffixLength);
    std::vector<std::string>& prefixes = names.mapPrefixes;
    std::map<std::string, std::size_t> taken;  // a lower-case start of names, by its map
    for (const MenuMap& map : menu.maps) {
        prefixes.push_back("*" + consoleSafe(map.name, ConsoleTextUse::VariableName) +
                           random.randomText(suffixLength, randomAlphabet));
        // emplace keeps the first entry, so each folded start belongs to the earliest map that has
        // it. Every map is registered before any tail is chosen, so a tail also avoids the starts
        // of later maps.
        taken.emplace(caseFolded(prefixes.back() + "_"), prefixes.size() - 1);
    }
    for (std::size_t m = 0; m < prefixes.size(); ++m) {
        const std::size_t owner = taken[caseFolded(prefixes[m] + "_")];
        names.sharedWith.push_back(m);
        names.tails.emplace_back();
        // The same map listed twice is one map.
        if (owner == m || menu.maps[owner].name == menu.maps[m].name) {
            prefixes[m] += "_";
            continue;
        }
        std::string tail;
        // Tries "_2", then "_3" and so on: if some map's folded start is already the prefix plus
        // "_2_", the tail becomes "_3".
        for (int n = 2; tail.empty() || taken.count(caseFolded(prefixes[m] + tail + "_")) != 0; ++n)
            tail = "_" + std::to_string(n);
        taken.emplace(caseFolded(prefixes[m] + tail + "_"), m);
        names.sharedWith.back() = owner;
        names.tails.back() = tail;
        prefixes[m] += tail + "_";
    }
    return names;
}

std::size_t consoleVariableCount(const Menu& menu, const ScriptNames& names) {
    const GeneratorSettings& settings = menu.settings;
    // With both previous keys set, two maps of three points each whose starts fold alike count
    // 1+1, then 1+1+2, then their 3 points once, then 1 for the go variable: 10.
    std::size_t variables = 1 + (settings.key_previous_map.empty() ? 0 : 1);
    if (menu.maps.empty()) return variables;
    variables += 1 + (settings.key_previous_point.empty() ? 0 : 1) + menu.maps.size();
    // A map listed again may write the same point variables again.
    std::set<std::string> counted;
    bool anyPoint = false;
    for (std::size_t m = 0; m < menu.maps.size(); ++m) {
        anyPoint |= !menu.maps[m].points.empty();
        if (counted.insert(caseFolded(names.mapPrefixes[m])).second) variables += menu.maps[m].points.size();
    }
    return variables + (anyPoint ? 1 : 0);
}

const std::string& controlOf(const ControlNames& names, KeyRole role) {
    switch (role) {
        case KeyRole::NextMap: return names.nextMap;
        case KeyRole::PreviousMap: return names.prevMap;
        case KeyRole::NextPoint: return names.nextPoint;
        case KeyRole::PreviousPoint: return names.prevPoint;
        // KeyRole::Go falls through to gotoMap, and so does any value outside the listed cases.
        case KeyRole::Go: break;
    }
    return names.gotoMap;
}
