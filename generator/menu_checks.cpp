/*
 * Gathers the findings about a menu's texts into one Diagnostics for the source file's path. Each
 * helper tests one condition: either console-safety under a given use, or whether the game shows
 * the text whole. It then adds a finding with the text's description, the text, where it sits and
 * what it becomes; the entry overloads do nothing for a null entry. checkMenuTexts runs the
 * variable count, key names, global prefixes, shared names and then each map, so the findings come
 * in that order.
 */
#include "generator/menu_checks.h"

#include "console/console_text.h"
#include "console/game_console.h"
#include "console/game_rules.h"
#include "document/document.h"
#include "menu/menu.h"
#include "generator/script_names.h"
#include "menu/settings.h"

namespace {

// When consoleSafe changes `text`, warns at `line` that `what` "TEXT"
// `where` is written into the script as what it became.
void warnIfNotConsoleSafe(std::int32_t line, const std::string& text, const std::string& what,
                          const std::string& where, Diagnostics& diagnostics,
                          ConsoleTextUse use = ConsoleTextUse::Value) {
    if (isConsoleSafe(text, use)) return;
    // The use picks the finding: a variable name, a key name, or any other value.
    const FindingId id = use == ConsoleTextUse::VariableName ? FindingId::NotConsoleSafeName
                         : use == ConsoleTextUse::KeyName    ? FindingId::NotConsoleSafeKey
                                                             : FindingId::NotConsoleSafe;
    // The last argument is the rewriting, which is what the script holds in place of the text.
    diagnostics.add(id, line, {what, text, where, consoleSafe(text, use)});
}

void warnIfNotConsoleSafe(const DocumentEntry* entry, const std::string& what, const std::string& where,
                          Diagnostics& diagnostics, ConsoleTextUse use = ConsoleTextUse::Value) {
    if (entry != nullptr) warnIfNotConsoleSafe(entry->line, std::string(entry->text), what, where, diagnostics, use);
}

// When the game would not show every byte of `text`, warns at `line` that
// `what` "TEXT" `where` shows as echo shows it.
void warnIfNotShown(std::int32_t line, const std::string& text, const std::string& what, const std::string& where,
                    Diagnostics& diagnostics) {
    if (isShownWhole(text)) return;
    // The shown form is echo's view of the console-safe text, since that is what the script holds.
    diagnostics.add(FindingId::NotShownByGame, line, {what, text, where, shownByEcho(consoleSafe(text))});
}

void warnIfNotShown(const DocumentEntry* entry, const std::string& what, const std::string& where,
                    Diagnostics& diagnostics) {
    if (entry != nullptr) warnIfNotShown(entry->line, std::string(entry->text), what, where, diagnostics);
}

void checkKeyNames(const GeneratorSettings& settings, Diagnostics& diagnostics) {
    for (std::size_t i = 0; i < settingFields.size(); ++i) {
        // settings.entries runs parallel to settingFields, so index i gives the entry of field i.
        const DocumentEntry* entry = settings.entries[i];
        // A key is written as the name a bind line gives it.
        if (!isKeySetting(settingFields[i]) || entry == nullptr) continue;
        const std::string key(entry->text);
        // Only when the bind line writes the console-safe rewriting does this warning describe
        // what the script holds; otherwise the key gets no finding here. A key that is already
        // safe is still dropped by warnIfNotConsoleSafe.
        if (keyNameForBind(key) != consoleSafe(key, ConsoleTextUse::KeyName)) continue;
        warnIfNotConsoleSafe(entry, std::string("the setting ") + settingFields[i].key, "", diagnostics,
                             ConsoleTextUse::KeyName);
    }
}

void checkPrefixes(const GeneratorSettings& settings, Diagnostics& diagnostics) {
    const DocumentEntry* mapPrefix = settings.entryOf(&GeneratorSettings::global_echo_map_prefix);
    // Each global prefix is checked both for safety and for being shown; a setting with no entry
    // is skipped.
    warnIfNotConsoleSafe(mapPrefix, "the setting global_echo_map_prefix", "", diagnostics);
    warnIfNotShown(mapPrefix, "the setting global_echo_map_prefix", "", diagnostics);
    const DocumentEntry* pointPrefix = settings.entryOf(&GeneratorSettings::global_echo_point_prefix);
    warnIfNotShown(pointPrefix, "the setting global_echo_point_prefix", "", diagnostics);
    warnIfNotConsoleSafe(pointPrefix, "the setting global_echo_point_prefix", "", diagnostics);
}

void checkSharedNames(const Menu& menu, const ScriptNames& names, Diagnostics& diagnostics) {
    for (std::size_t m = 0; m < menu.maps.size(); ++m) {
        const std::size_t owner = names.sharedWith[m];
        // sharedWith[m] is m for a map that keeps its own names, else the index of the earlier map
        // it would share them with.
        if (owner == m) continue;
        const MenuMap& first = menu.maps[owner];
        const MenuMap& later = menu.maps[m];
        // The start of the names without the tail and "_", as both maps would have had it.
        const std::string& tail = names.tails[m];
        const std::string& prefix = names.mapPrefixes[m];
        // Relies on the prefix ending in "_" and the tail: prefix "hall_2" with tail "2" keeps 6 -
        // 1 - 1 = 4 bytes, "hall".
        const std::string shared = prefix.substr(0, prefix.size() - tail.size() - 1);
        diagnostics.add(FindingId::SharedVariables, later.nameEntry == nullptr ? 0 : later.nameEntry->line,
                        {first.name, first.nameEntry == nullptr ? std::string() : std::to_string(first.nameEntry->line),
                         later.name, shared, tail});
    }
}

void checkMaps(const Menu& menu, Diagnostics& diagnostics) {
    for (const MenuMap& map : menu.maps) {
        const std::string ofMap = " of map \"" + map.name + "\"";
        // The map name is checked as a variable name, and only for safety, not for being shown.
        warnIfNotConsoleSafe(map.nameEntry, "the map name", "", diagnostics, ConsoleTextUse::VariableName);
        warnIfNotConsoleSafe(map.displayEntry, "the display name", ofMap, diagnostics);
        warnIfNotShown(map.displayEntry, "the display name", ofMap, diagnostics);
        warnIfNotConsoleSafe(map.prefixEntry, "the echo_point_prefix", ofMap, diagnostics);
        warnIfNotShown(map.prefixEntry, "the echo_point_prefix", ofMap, diagnostics);
        for (const MenuPoint& point : map.points) {
            // A point without an entry has no line to report at.
            if (point.entry == nullptr) continue;
            // The look flags only screen the point; both texts are then checked on their own, so
            // only the unsafe one gets a finding.
            if (!point.labelLook.safe || !point.coordinatesLook.safe) {
                const std::string label(point.label);
                warnIfNotConsoleSafe(point.entry->line, label, "the point label", ofMap, diagnostics);
                warnIfNotConsoleSafe(point.entry->line, std::string(point.coordinates), "the coordinates",
                                     " of point \"" + label + "\"" + ofMap, diagnostics);
            }
            if (!point.labelLook.shown)
                warnIfNotShown(point.entry->line, std::string(point.label), "the point label", ofMap, diagnostics);
        }
    }
}

}  // namespace

Findings checkMenuTexts(const Menu& menu, const ScriptNames& names, const std::string& path) {
    Diagnostics diagnostics(path);
    const std::size_t variables = consoleVariableCount(menu, names);
    if (variables > consoleVariableWarningLimit) {
        // The finding goes at the line of the first map's list item, or 0 when that item is no
        // text.
        const DocumentEntry* list = menu.maps.front().nameEntry;
        diagnostics.add(FindingId::TooManyVariables, list == nullptr ? 0 : list->line, {std::to_string(variables)});
    }
    checkKeyNames(menu.settings, diagnostics);
    checkPrefixes(menu.settings, diagnostics);
    checkSharedNames(menu, names, diagnostics);
    checkMaps(menu, diagnostics);
    return diagnostics.take();
}
