/*
 * Reads the generator's settings from a document and checks them, using one table that pairs each
 * setting's key with a member pointer into GeneratorSettings. readGeneratorSettings walks that
 * table in order and looks each key up as a text line or a number line, according to its kind. It
 * keeps the entry it finds at the table's index in settings.entries and fills whichever text,
 * number or count member the row sets. entryOf and the source checks find a setting's entry again
 * through that shared index, and checkGeneratorSettings tests the filled values.
 */
#include "generator/settings.h"

#include "console/console_text.h"
#include "toolkit/numbers.h"

namespace {

// A text row sets only the text member pointer and no action, so readGeneratorSettings copies the
// line's text into that member.
SettingField text(const char* key, std::string GeneratorSettings::*field) {
    return {key, EntryKind::Text, field, nullptr, nullptr, nullptr};
}

SettingField key(const char* key, std::string GeneratorSettings::*field, const char* action) {
    return {key, EntryKind::Text, field, nullptr, nullptr, action};
}

// A number row sets only the number member pointer, so its value is kept as a truncated 32-bit
// integer.
SettingField number(const char* key, std::int32_t GeneratorSettings::*field) {
    return {key, EntryKind::Number, nullptr, field, nullptr, nullptr};
}

}  // namespace

// settings.entries is indexed by the position of each row here, so moving a row moves its entry
// too. Only max_lines uses the count member, which is read through countSetting.
const std::array<SettingField, 13> settingFields = {
    text("output", &GeneratorSettings::output),
    number("no_popup", &GeneratorSettings::no_popup),
    number("terminate", &GeneratorSettings::terminate),
    key("key_next_map", &GeneratorSettings::key_next_map, "next map"),
    key("key_previous_map", &GeneratorSettings::key_previous_map, "previous map"),
    key("key_next_point", &GeneratorSettings::key_next_point, "next point"),
    key("key_previous_point", &GeneratorSettings::key_previous_point, "previous point"),
    key("key_go", &GeneratorSettings::key_go, "go: teleports to the point selected last"),
    text("global_echo_map_prefix", &GeneratorSettings::global_echo_map_prefix),
    text("global_echo_point_prefix", &GeneratorSettings::global_echo_point_prefix),
    number("random_suffix_length", &GeneratorSettings::random_suffix_length),
    number("repeat_prefixes", &GeneratorSettings::repeat_prefixes),
    {"max_lines", EntryKind::Number, nullptr, nullptr, &GeneratorSettings::max_lines, nullptr},
};

// Wraps the 64-bit integer that truncateToInt64 gives modulo 2^32 through the unsigned casts:
// 4294967297 becomes 1 and -1 becomes 4294967295.
std::uint32_t countSetting(double number) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncateToInt64(number)));
}

GeneratorSettings readGeneratorSettings(const Document& document) {
    GeneratorSettings settings;
    for (std::size_t i = 0; i < settingFields.size(); ++i) {
        const SettingField& field = settingFields[i];
        // A setting written on a line of the other kind is not found, and its entry stays null.
        const DocumentEntry* entry =
            field.kind == EntryKind::Text ? document.findText(field.key) : document.findNumber(field.key);
        settings.entries[i] = entry;
        if (field.text != nullptr) {
            // A missing text setting becomes empty, which checkGeneratorSettings rejects for
            // output, key_next_map, key_next_point and key_go.
            settings.*field.text = entry == nullptr ? std::string() : std::string(entry->text);
        } else if (field.number != nullptr) {
            settings.*field.number = truncateToInt32(entry == nullptr ? 0 : entry->number);
        } else {
            // A row with neither a text nor a number member is taken as a count row.
            settings.*field.count = countSetting(entry == nullptr ? 0 : entry->number);
        }
    }
    return settings;
}

// Finds a text setting's entry by comparing member pointers with the table, so a non-null pointer
// that no row holds gives null.
const DocumentEntry* GeneratorSettings::entryOf(std::string GeneratorSettings::*field) const {
    for (std::size_t i = 0; i < settingFields.size(); ++i)
        if (settingFields[i].text == field) return entries[i];
    return nullptr;
}

Status checkGeneratorSettings(const GeneratorSettings& settings) {
    const char* failure = nullptr;
    // Only the first failing test in this chain is reported, and a later test runs only when all
    // the tests before it passed.
    if (settings.output.empty())
        failure = "ERROR : The file you indicated does not seem adequate.\n";
    else if (settings.key_next_map.empty())
        failure = "ERROR : No next map key has been defined ! It doesn't make any sense.\n";
    else if (settings.key_next_point.empty())
        failure = "ERROR : No next point key has been defined ! It doesn't make any sense.\n";
    else if (settings.key_go.empty())
        failure = "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense.";
    else if (settings.random_suffix_length < 0 || settings.random_suffix_length > maxRandomSuffixLength)
        failure = "ERROR : random_suffix_length must lie between 0 and 64.\n";
    else if (settings.output.find('"') != std::string::npos)
        failure = "ERROR : The output file name holds a double quote, which the game cannot execute.\n";
    else if (settings.output.find_first_of("\n\r") != std::string::npos)
        failure = "ERROR : The output file name holds a line break, which the game's exec cannot name.\n";
    if (failure != nullptr) return Status::failure(failure);
    // A key that the console would split, or read as another key, is never bound.
    for (const SettingField& field : settingFields) {
        // The keys are tested only after the chain above passed; an empty key is skipped, so
        // optional keys such as key_previous_map may stay unset.
        if (!isKeySetting(field)) continue;
        const std::string& key = settings.*field.text;
        if (!key.empty() && splitsKey(key))
            return Status::failure("ERROR : The key \"" + key + "\" of " + field.key +
                                   " cannot be bound in the game's console, which reads a blank in it (a space, a "
                                   "control byte or a byte from 128 up) and so binds nothing: choose another key.\n");
        if (!key.empty() && bindsAnotherKey(key))
            return Status::failure("ERROR : The key \"" + key + "\" of " + field.key +
                                   " cannot be bound in the game's console, which would bind the key \"" +
                                   keyNameForBind(key) + "\" instead: choose another key.\n");
    }
    return Status();
}
