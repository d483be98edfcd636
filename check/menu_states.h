// Every state a menu can stand in, and what each of its keys does from
// each: the walk --try makes key by key, made once for all, so that a
// page only looks the steps up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/menu_trial.h"

struct ControlNames;

/// What one key does from one state.
struct MenuStep {
    std::size_t to = 0;              ///< the state it leads to
    std::vector<std::string> lines;  ///< its lines as --try prints them after "KEY: ", the game's colour codes written
    std::size_t map = MenuTrial::unshown;    ///< the map shown last, after it
    std::size_t point = MenuTrial::unshown;  ///< the point of it shown last, after it
};

/// A menu's keys, and its states from the one the script leaves (state 0).
struct MenuStates {
    std::vector<MenuKey> keys;
    /// For each state, what each key (as `keys` lists them) does from it.
    std::vector<std::vector<MenuStep>> steps;
};

/// Walks `menu`, whose script is `files` and whose control variables
/// `names` name, in the model of the game's console from the state its
/// script leaves: every key from every state it reaches, each state once.
MenuStates menuStates(const Menu& menu, const std::vector<ScriptFile>& files, const ControlNames& names);
