// What a walk of key presses shows in the model of the game's console.
#pragma once

#include <string>
#include <vector>

#include "console/game_console.h"

/// Presses each of `keys` in `console`, which has run a script, and returns
/// what each press showed: "-- KEY", then a line per echo ("echo TEXT")
/// and per teleport ("amtele PLACE").
inline std::vector<std::string> pressesShown(GameConsole& console, const std::vector<std::string>& keys) {
    std::vector<std::string> shown;
    for (const std::string& key : keys) {
        const std::size_t echoes = console.echoes.size(), teleports = console.teleports.size();
        console.press(key);
        shown.push_back("-- " + key);
        for (std::size_t i = echoes; i < console.echoes.size(); ++i) shown.push_back("echo " + console.echoes[i]);
        for (std::size_t i = teleports; i < console.teleports.size(); ++i) shown.push_back("amtele " + console.teleports[i]);
    }
    return shown;
}
