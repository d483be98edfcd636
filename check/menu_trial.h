// A menu tried key by key before the game: the script a run would write,
// run in the model of the game's console, and what each key the player
// presses shows and where it teleports, as the game would.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/expected_menu.h"
#include "console/colour_codes.h"
#include "console/game_console.h"

struct Menu;
struct ScriptFile;

/// One key of the menu: the key as the source file sets it, the name a
/// bind line gives it (which the player presses), and what it does.
struct MenuKey {
    std::string key;
    std::string name;
    std::string what;  ///< "next map", "previous map", "next point", "previous point" or "go"
};

/// Returns the keys `menu` sets, in the order next map, previous map, next
/// point, previous point, go; a previous key left unset is left out.
std::vector<MenuKey> menuKeys(const Menu& menu);

/// Returns the key line: each key's name and what it does, joined by ", ",
/// then `more` when not empty ("F5 next map, F7 next point, F9 go").
std::string keyLine(const std::vector<MenuKey>& keys, const std::string& more);

/// What one key press did in the game.
struct KeyPress {
    bool known = true;   ///< the game knows a key of that name
    bool bound = false;  ///< the menu binds the key
    std::vector<std::string> printed;  ///< each line the console printed, colour codes kept
    /// Each teleport: the command the game runs ("amtele 100 200 30 0"),
    /// and the map and point of the menu it belongs to ("" when none).
    struct Teleport {
        std::string command;
        std::string map;
        std::string point;
    };
    std::vector<Teleport> teleports;
    /// A bound key that did nothing because no map is chosen yet: the key
    /// that chooses one (the next map key's name), else "".
    std::string chooseMapFirst;
};

/// A menu's script loaded into the model of the game's console, as the
/// player loads it (exec and the first file), its keys then pressed one by
/// one.
class MenuTrial {
public:
    /// Loads `files`, the script of `menu`, which must outlive the trial.
    MenuTrial(const Menu& menu, const std::vector<ScriptFile>& files);

    /// Presses the key named `key` (as a bind line names it, any letter
    /// case) and returns what it did. A teleport belongs to the point whose
    /// echo the console printed last since the map's, when it goes there;
    /// else to a point at its place of the map whose echo was printed last
    /// (a go after the next map key lands there, in the map the player
    /// chose); else to the first point of the menu at its place.
    KeyPress press(const std::string& key);

    /// Where the menu stands between two presses: the values of its
    /// control variables, and the map and point whose echo was printed
    /// last (the menu's indexes; `unshown` for none).
    struct State {
        std::vector<std::string> values;
        std::size_t map = 0;
        std::size_t point = 0;
    };
    /// What a map or point index is when none was shown.
    static constexpr std::size_t unshown = static_cast<std::size_t>(-1);

    /// Returns where the menu stands, `variables` being its control
    /// variables' names.
    State state(const std::vector<std::string>& variables) const;

    /// Puts the menu back where `state` (of the same `variables`) stood.
    void restore(const std::vector<std::string>& variables, const State& state);

private:
    std::vector<OutlineMap> expected_;
    std::string nextMapKey_;  // its name in a bind line
    std::vector<std::string> mapKeys_;  // the keys that choose a map, as keyOf gives them
    GameConsole console_;
    std::size_t map_;    // the map whose echo was printed last, or none
    std::size_t point_;  // the point of it whose echo was printed last, or none
};

/// Returns the texts of the lines a press prints, each without the key
/// before it (see pressLines): the console's lines in the terminal's
/// colours with `colours`, else with the game's colour codes `codes`
/// written or taken out; the teleports with their points' colour codes
/// written (`colours`) or taken out.
std::vector<std::string> pressTexts(const KeyPress& press, bool colours, ColourCodes codes);

/// Returns the lines a press of `key` prints: "KEY: LINE" for each line the
/// console printed, "KEY: teleport: COMMAND (map MAP, point POINT)" for
/// each teleport, "KEY: binds nothing in this menu", "KEY: is no key the
/// game knows", "KEY: does nothing yet: no map is chosen; press NEXTMAP"
/// for a key that needs a map, or "KEY: does nothing" when a bound key
/// printed nothing.
/// With `colours`, the game's colour codes become the terminal's colours;
/// without, they are taken out. Each line ends with a line feed.
std::string pressLines(const std::string& key, const KeyPress& press, bool colours);

/// Returns the key names of `keys`, a list of the game's key names
/// separated by blanks ("F7 F7 F9"); "," is the comma key.
std::vector<std::string> keyList(const std::string& keys);
