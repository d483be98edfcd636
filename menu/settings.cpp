/*
 * Describes the thirteen settings as one table, each binding a source-file key through a member
 * pointer to one field of GeneratorSettings, and reads, finds and checks settings through that
 * table. readGeneratorSettings walks the table in order, asks the document for a text or a number
 * entry according to the kind, and keeps the entry in the same slot of entries. entryOf finds a
 * field's slot by comparing member pointers, so the table's order and the entries array must stay
 * in step. checkGeneratorSettings reports every missing required setting together, and only when
 * none is missing does it report the first other setting that cannot be used.
 */
#include "menu/settings.h"

#include "console/console_text.h"
#include "toolkit/numbers.h"

namespace {

// A text setting with no action, so isKeySetting is false for it.
SettingField text(const char* key, std::string GeneratorSettings::*field) {
    return {key, EntryKind::Text, field, nullptr, nullptr, nullptr};
}

// Like text, but the action marks it as a key setting, which is what isKeySetting and the key
// checks test.
SettingField key(const char* key, std::string GeneratorSettings::*field, const char* action) {
    return {key, EntryKind::Text, field, nullptr, nullptr, action};
}

// A number setting kept in an int32 field; its text and count pointers stay null.
SettingField number(const char* key, std::int32_t GeneratorSettings::*field) {
    return {key, EntryKind::Number, nullptr, field, nullptr, nullptr};
}

}  // namespace

// The order is part of the contract: entries[i] belongs to settingFields[i], and keySetting reads
// the five key settings at indexes 3 to 7. max_lines is written out because it fills the count
// member, which no helper sets.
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

// The index is 3 plus the role, so Go (4) gives index 7, key_go.
const SettingField& keySetting(KeyRole role) {
    // The five key settings stand together, in the order of the roles.
    return settingFields[3 + static_cast<std::size_t>(role)];
}

// The truncated value is cast to 64 bits unsigned, then to 32 bits, which keeps its low 32 bits;
// 5.9 gives 5.
std::uint32_t countSetting(double number) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncateToInt64(number)));
}

GeneratorSettings readGeneratorSettings(const Document& document) {
    GeneratorSettings settings;
    for (std::size_t i = 0; i < settingFields.size(); ++i) {
        const SettingField& field = settingFields[i];
        // Only the query matching the kind is asked, so a setting the file gives as the other kind
        // reads as absent.
        const DocumentEntry* entry =
            field.kind == EntryKind::Text ? document.findText(field.key) : document.findNumber(field.key);
        settings.entries[i] = entry;
        if (field.text != nullptr) {
            // An absent text setting becomes the empty string, which the missing checks test for.
            settings.*field.text = entry == nullptr ? std::string() : std::string(entry->text);
        } else if (field.number != nullptr) {
            settings.*field.number = truncateToInt32(entry == nullptr ? 0 : entry->number);
        } else {
            // Neither text nor number is set, so this is the count field, max_lines.
            settings.*field.count = countSetting(entry == nullptr ? 0 : entry->number);
        }
    }
    return settings;
}

const DocumentEntry* GeneratorSettings::entryOf(std::string GeneratorSettings::*field) const {
    // Number and count slots hold a null text pointer, so they never match; a field not in the
    // table gives null.
    for (std::size_t i = 0; i < settingFields.size(); ++i)
        if (settingFields[i].text == field) return entries[i];
    return nullptr;
}

const DocumentEntry* GeneratorSettings::entryOf(std::int32_t GeneratorSettings::*field) const {
    for (std::size_t i = 0; i < settingFields.size(); ++i)
        if (settingFields[i].number == field) return entries[i];
    return nullptr;
}

std::vector<Status> checkGeneratorSettings(const GeneratorSettings& settings) {
    // The settings a menu cannot do without, each its own failure.
    std::vector<Status> missing;
    if (settings.output.empty()) missing.push_back(Status::failure(FindingId::NoOutput));
    if (settings.key_next_map.empty()) missing.push_back(Status::failure(FindingId::NoNextMapKey));
    if (settings.key_next_point.empty()) missing.push_back(Status::failure(FindingId::NoNextPointKey));
    if (settings.key_go.empty()) missing.push_back(Status::failure(FindingId::NoGoKey));
    // Returns early so that the missing settings are reported alone.
    if (!missing.empty()) return missing;
    // The line of the entry that gave a setting, or 0 when it came from none.
    const auto lineOf = [&settings](std::string GeneratorSettings::*field) {
        const DocumentEntry* entry = settings.entryOf(field);
        return entry == nullptr ? 0 : entry->line;
    };
    // Wraps one failure at `line` with an empty path, the caller's file.
    const auto failed = [](Status failure, std::int64_t line) { return std::vector<Status>{failure.at(std::string(), line)}; };
    // The accepted range is 0 to maxRandomSuffixLength, inclusive.
    if (settings.random_suffix_length < 0 || settings.random_suffix_length > maxRandomSuffixLength) {
        const DocumentEntry* entry = settings.entryOf(&GeneratorSettings::random_suffix_length);
        return failed(Status::failure(FindingId::SuffixLengthRange, {std::to_string(maxRandomSuffixLength)}),
                      entry == nullptr ? 0 : entry->line);
    }
    // The quote is checked before line breaks, so an output holding both reports only the quote.
    if (settings.output.find('"') != std::string::npos)
        return failed(Status::failure(FindingId::OutputHoldsQuote), lineOf(&GeneratorSettings::output));
    if (settings.output.find_first_of("\n\r") != std::string::npos)
        return failed(Status::failure(FindingId::OutputHoldsLineBreak), lineOf(&GeneratorSettings::output));
    // A key that the console would split, or read as another key, is never bound.
    for (const SettingField& field : settingFields) {
        // Only settings with an action are keys; an empty key (the previous keys may be unset) is
        // not checked.
        if (!isKeySetting(field)) continue;
        const std::string& key = settings.*field.text;
        // The first key in table order that fails is reported; a key that splits is not also
        // checked for binding another key.
        if (!key.empty() && splitsKey(key))
            return failed(Status::failure(FindingId::KeySplitByConsole, {key, field.key}), lineOf(field.text));
        if (!key.empty() && bindsAnotherKey(key))
            return failed(Status::failure(FindingId::KeyBindsAnother, {key, field.key, keyNameForBind(key)}),
                          lineOf(field.text));
    }
    // An empty list means generation may go on.
    return {};
}
