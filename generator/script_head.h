// The head of the first script file: the banner, the say line, and the
// binds block that gives the player's keys their actions.
#pragma once

#include <cstdint>
#include <string>

class ScriptOutput;
struct ControlNames;
struct GeneratorSettings;

/// The 551-byte comment banner every first script file begins with.
extern const std::string headerBanner;

/// The say line that follows the banner, with its two line feeds.
extern const std::string sayLine;

/// Returns the binds block for the settings' keys, the names and the index
/// of the last map, ending with an empty line.
std::string bindsBlock(const GeneratorSettings& settings, const ControlNames& names,
                       std::int32_t lastMapIndex);

/// Writes the head of the first file into `output`: the banner, the say
/// line, a note that the binds follow, and the binds block for maps up to
/// `lastMapIndex`; then sets the line count to initialLineCount.
void writeScriptHead(ScriptOutput& output, const GeneratorSettings& settings, std::int32_t lastMapIndex,
                     const ControlNames& names);
