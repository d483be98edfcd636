// The thirteen generator settings, read from the top level of a source file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "toolkit/status.h"

/// The generator settings; each field is named after its source-file key.
struct GeneratorSettings {
    std::string output;
    std::int32_t no_popup = 0;
    std::int32_t terminate = 0;
    std::string key_next_map;
    std::string key_previous_map;
    std::string key_next_point;
    std::string key_previous_point;
    std::string key_go;
    std::string global_echo_map_prefix;
    std::string global_echo_point_prefix;
    std::int32_t random_suffix_length = 0;
    std::int32_t repeat_prefixes = 0;
    std::uint32_t max_lines = 0;

    /// The entry that gave each setting, in the order of settingFields;
    /// null for a setting the file does not give.
    std::array<const DocumentEntry*, 13> entries{};

    /// Returns the entry that gave the text setting `field`, or null.
    const DocumentEntry* entryOf(std::string GeneratorSettings::*field) const;
    /// Returns the entry that gave the number setting `field`, or null.
    const DocumentEntry* entryOf(std::int32_t GeneratorSettings::*field) const;
};

/// One setting: its source-file key, the kind of line that gives it, and
/// the field it fills (one of the three members, the others null).
struct SettingField {
    const char* key;
    EntryKind kind;
    std::string GeneratorSettings::*text;
    std::int32_t GeneratorSettings::*number;
    std::uint32_t GeneratorSettings::*count;  ///< a number kept as its low 32 bits
    /// For the five key settings, what the key does in the game ("next
    /// map"); null for every other setting.
    const char* action;
};

/// What a key of a menu does, in the order of the key settings.
enum class KeyRole : std::uint8_t { NextMap, PreviousMap, NextPoint, PreviousPoint, Go };

/// How many roles there are.
constexpr std::size_t keyRoleCount = 5;

/// Returns the setting of the key of `role` (key_next_map for NextMap).
const SettingField& keySetting(KeyRole role);

/// Returns true when `field` is one of the five key settings.
inline bool isKeySetting(const SettingField& field) { return field.action != nullptr; }

/// Returns the count a number setting such as max_lines holds: `number`
/// truncated toward zero, of which the low 32 bits are kept (so -1 gives
/// 4294967295 and 4294967297 gives 1).
std::uint32_t countSetting(double number);

/// The thirteen settings, in the order of GeneratorSettings.
extern const std::array<SettingField, 13> settingFields;

/// The longest random suffix the generator accepts.
constexpr std::int32_t maxRandomSuffixLength = 64;

/// Returns the settings read from the top level of `document`: text
/// settings from "$" entries, number settings from "%" entries, each
/// absent one empty or 0, with the entries that gave them.
GeneratorSettings readGeneratorSettings(const Document& document);

/// Checks the settings generation needs. Returns no failure when it may go
/// on; else each of output, key_next_map, key_next_point and key_go that is
/// missing (in that order), or when none is, the first other setting that
/// cannot be used (at its line, with no path: the caller's file).
std::vector<Status> checkGeneratorSettings(const GeneratorSettings& settings);
