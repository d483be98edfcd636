/*
 * Runs a menu's script in the model of the game's console and ties what each key press prints and
 * teleports to back to the expected menu's maps and points. The constructor lends each script file
 * to the console and runs the player's exec; `press` then reads only that press's new echoes and
 * teleports, tracking in `map_` and `point_` the map and point shown last. `state` and `restore`
 * snapshot and reset those indexes with the control variables, so a walk can replay each key from
 * any state. The free functions list the menu's keys and turn a press into terminal text.
 */
#include "check/menu_trial.h"

#include <algorithm>

#include "check/menu_in_game.h"
#include "console/colour_codes.h"
#include "console/console_text.h"
#include "console/game_rules.h"
#include "console/key_names.h"
#include "menu/menu.h"
#include "generator/script_output.h"
#include "toolkit/report.h"

namespace {

// Equals MenuTrial::unshown, so `map_` and `point_` pass into a State unchanged.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// Of the indexes in [0, count) for which `matches` holds, the one nearest
// after `from` going round (`from` itself first), or none.
template <typename Matches>
std::size_t nearest(std::size_t from, std::size_t count, Matches matches) {
    // No index to search: a map without points gives none.
    if (count == 0) return none;
    const std::size_t start = from == none ? 0 : from;
    // The next one first (the next key's), then the one before, and so on out.
    for (std::size_t distance = 0; distance <= count / 2 + 1; ++distance) {
        // Example: count 3 and from 1 try 2, then 1, then 0; with `from` none the search starts at
        // 0 and tries 0, then 1 and 2.
        const std::size_t after = (start + distance + (from == none ? 0 : 1)) % count;
        if (matches(after)) return after;
        const std::size_t before = (start + count - distance % count) % count;
        if (matches(before)) return before;
    }
    return none;
}

}  // namespace

std::vector<MenuKey> menuKeys(const Menu& menu) {
    const GeneratorSettings& s = menu.settings;
    const std::pair<const std::string*, const char*> keys[] = {{&s.key_next_map, "next map"},
                                                                {&s.key_previous_map, "previous map"},
                                                                {&s.key_next_point, "next point"},
                                                                {&s.key_previous_point, "previous point"},
                                                                {&s.key_go, "go"}};
    std::vector<MenuKey> result;
    // An empty key is left out, so a menu without previous keys lists three.
    for (const auto& [key, what] : keys)
        if (!key->empty()) result.push_back({*key, keyNameForBind(*key), what});
    return result;
}

std::string keyLine(const std::vector<MenuKey>& keys, const std::string& more) {
    std::string line;
    // An empty line marks the first item, so no ", " leads; with no keys the line is `more` alone.
    for (const MenuKey& key : keys) line += (line.empty() ? "" : ", ") + key.name + " " + key.what;
    if (!more.empty()) line += (line.empty() ? "" : ", ") + more;
    return line;
}

MenuTrial::MenuTrial(const Menu& menu, const std::vector<ScriptFile>& files)
    : expected_(expectedMenu(menu)),
      nextMapKey_(keyNameForBind(menu.settings.key_next_map)),
      mapKeys_{keyOf(menu.settings.key_next_map), keyOf(menu.settings.key_previous_map)},
      console_(scriptVariableLimit),
      map_(none),
      point_(none) {
    // As the console shows them.
    for (OutlineMap& map : expected_) {
        // Passed through shownByEcho so each compares equal to the line the console prints for it,
        // which `press` relies on to tell which map or point a line shows.
        map.echo = shownByEcho(map.echo);
        for (OutlinePoint& point : map.points) {
            point.echo = shownByEcho(point.echo);
            point.coordinates = shownByEcho(point.coordinates);
        }
    }
    // Every file is lent under its exec name before the first exec runs, so the chain's later
    // execs find theirs.
    for (const ScriptFile& file : files) console_.lendFile(execName(file.path), file.text);
    console_.run(playerExecCommand(files));
}

KeyPress MenuTrial::press(const std::string& key) {
    KeyPress done;
    const std::string pressed = keyOf(key);
    done.known = !pressed.empty();
    // An unknown key gives an empty `pressed`; an unknown or unbound key returns before the
    // console runs anything, leaving the state as it was.
    done.bound = done.known && console_.binds.count(pressed) > 0;
    if (!done.bound) return done;
    // The counts before the press, so only the lines and teleports it adds are read.
    const std::size_t echoes = console_.echoes.size(), teleports = console_.teleports.size();
    console_.press(key);
    for (std::size_t i = echoes; i < console_.echoes.size(); ++i) {
        const std::string& line = console_.echoes[i];
        done.printed.push_back(line);
        // Which map or point the line shows, the nearest to the last one first.
        const std::size_t map = nearest(map_, expected_.size(), [&](std::size_t m) { return expected_[m].echo == line; });
        if (map != none) {
            map_ = map;
            point_ = none;
            continue;
        }
        // Before any map is shown, a line that is no map's echo is printed but matched to no
        // point.
        if (map_ == none) continue;
        const std::vector<OutlinePoint>& points = expected_[map_].points;
        const std::size_t point = nearest(point_, points.size(), [&](std::size_t p) { return points[p].echo == line; });
        if (point != none) point_ = point;
    }
    for (std::size_t i = teleports; i < console_.teleports.size(); ++i) {
        const std::string& place = console_.teleports[i];
        KeyPress::Teleport teleport{"amtele " + place, std::string(), std::string()};
        const auto at = [&](std::size_t m, std::size_t p) { return expected_[m].points[p].coordinates == place; };
        // The point shown last, another of its map, or any of the menu's.
        std::size_t m = none, p = none;
        // The place is tried on the point shown last, then on any point of the map shown last,
        // then on every point of the menu in order; for example, with no map shown, a teleport to
        // "1 2 3 0" goes to the first point anywhere at that place.
        if (map_ != none && point_ != none && at(map_, point_)) {
            m = map_;
            p = point_;
        }
        for (std::size_t q = 0; map_ != none && p == none && q < expected_[map_].points.size(); ++q)
            if (at(map_, q)) m = map_, p = q;
        for (std::size_t n = 0; p == none && n < expected_.size(); ++n)
            for (std::size_t q = 0; p == none && q < expected_[n].points.size(); ++q)
                if (at(n, q)) m = n, p = q;
        if (p != none) {
            teleport.map = expected_[m].name;
            teleport.point = std::string(expected_[m].points[p].label);
        }
        done.teleports.push_back(std::move(teleport));
    }
    // A point key or the go key before any map was chosen.
    if (done.printed.empty() && done.teleports.empty() && map_ == none &&
        std::find(mapKeys_.begin(), mapKeys_.end(), pressed) == mapKeys_.end())
        done.chooseMapFirst = nextMapKey_;
    return done;
}

std::vector<std::string> pressTexts(const KeyPress& press, bool colours, ColourCodes codes) {
    // An unknown key or an unbound one gives a single text, with nothing printed or teleported to
    // show.
    if (!press.known) return {"is no key the game knows"};
    if (!press.bound) return {"binds nothing in this menu"};
    std::vector<std::string> texts;
    for (const std::string& line : press.printed) texts.push_back(shownInColour(line, colours, codes));
    for (const KeyPress::Teleport& teleport : press.teleports) {
        std::string text = "teleport: " + shownOnTerminal(teleport.command);
        if (!teleport.map.empty())
            text += " (map " + shownOnTerminal(teleport.map) + ", point " +
                    shownInColour(std::string(teleport.point), false, colours ? ColourCodes::Written : ColourCodes::Taken) + ")";
        texts.push_back(std::move(text));
    }
    // Only a press with nothing else to show names the next map key, and only one that also lacks
    // that key reads "does nothing".
    if (texts.empty() && !press.chooseMapFirst.empty())
        texts.push_back("does nothing yet: no map is chosen; press " + shownOnTerminal(press.chooseMapFirst));
    if (texts.empty()) texts.push_back("does nothing");
    return texts;
}

std::string pressLines(const std::string& key, const KeyPress& press, bool colours) {
    std::string lines;
    // The console's lines always lose their codes here unless `colours` turns them into terminal
    // colours.
    for (const std::string& text : pressTexts(press, colours, ColourCodes::Taken))
        lines += shownOnTerminal(key) + ": " + text + "\n";
    return lines;
}

MenuTrial::State MenuTrial::state(const std::vector<std::string>& variables) const {
    State state;
    // The values follow the order of `variables`, which `restore` must be given again.
    for (const std::string& name : variables) state.values.push_back(console_.variable(name));
    state.map = map_;
    state.point = point_;
    return state;
}

void MenuTrial::restore(const std::vector<std::string>& variables, const State& state) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const std::string key = caseFolded(variables[i]);
        // A variable held empty that the console never had is not created, so a restored state
        // matches the unrestored one it came from.
        if (state.values[i].empty() && console_.variables.count(key) == 0) continue;  // never set
        console_.variables[key] = state.values[i];
    }
    map_ = state.map;
    point_ = state.point;
}

std::vector<std::string> keyList(const std::string& keys) {
    std::vector<std::string> list;
    std::string key;
    // The blank added at the end flushes the last key; only blanks and tabs part keys, so a comma
    // stays inside one.
    for (const char c : keys + " ") {
        if (c == ' ' || c == '\t') {
            if (!key.empty()) list.push_back(key);
            key.clear();
        } else {
            key += c;
        }
    }
    return list;
}
