/*
 * Finds every state a menu's script can reach and what each key does from each, breadth first: the
 * trial's starting state is state 0, and each found state is restored before one key is pressed,
 * the state after it looked up by its text so each distinct state is kept once, numbered in the
 * order found. `steps[i][k]` is key `k` of `keys` from state `i`.
 */
#include "check/menu_states.h"

#include <unordered_map>

#include "generator/script_names.h"

namespace {

// The text that tells `state` from every other.
std::string keyOf(const MenuTrial::State& state) {
    std::string key = std::to_string(state.map) + " " + std::to_string(state.point);
    // The '\0' before each value keeps values that run together, such as "ab" then "c" and "a"
    // then "bc", apart.
    for (const std::string& value : state.values) key += '\0' + value;
    return key;
}

}  // namespace

MenuStates menuStates(const Menu& menu, const std::vector<ScriptFile>& files, const ControlNames& names) {
    MenuStates states;
    states.keys = menuKeys(menu);
    std::vector<std::string> variables;
    for (std::size_t role = 0; role < keyRoleCount; ++role) variables.push_back(controlOf(names, static_cast<KeyRole>(role)));
    MenuTrial trial(menu, files);
    std::vector<MenuTrial::State> found = {trial.state(variables)};
    std::unordered_map<std::string, std::size_t> index = {{keyOf(found.front()), 0}};
    for (std::size_t at = 0; at < found.size(); ++at) {
        std::vector<MenuStep> steps;
        for (const MenuKey& key : states.keys) {
            // Each key starts from the same state, since the previous press changed the console.
            trial.restore(variables, found[at]);
            MenuStep step;
            step.lines = pressTexts(trial.press(key.name), false, ColourCodes::Written);
            const MenuTrial::State after = trial.state(variables);
            step.map = after.map;
            step.point = after.point;
            // A state not yet seen gets the next number and joins `found`, so the outer loop later
            // walks its keys too; a seen one keeps its number.
            const auto [place, fresh] = index.try_emplace(keyOf(after), found.size());
            if (fresh) found.push_back(after);
            step.to = place->second;
            steps.push_back(std::move(step));
        }
        states.steps.push_back(std::move(steps));
    }
    return states;
}
