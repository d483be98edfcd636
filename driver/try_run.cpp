#include "driver/try_run.h"

#include <algorithm>
#include <set>

#include "check/menu_trial.h"
#include "console/key_names.h"
#include "driver/command_line.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "platform/terminal.h"
#include "platform/terminal_keys.h"
#include "toolkit/report.h"

namespace {

// A key of the menu the terminal cannot send, and the key pressed for it.
struct Stand {
    std::string for_;  // the menu's key, as keyOf gives it
    std::string name;  // its bind name, pressed in the model
    std::string letter;
};

// Plays the menu in the terminal until the player quits. Returns the exit status.
int playLive(MenuTrial& trial, const std::vector<MenuKey>& keys, KeyboardInput& input, Reporter& reporter) {
    std::set<std::string> bound;
    for (const MenuKey& key : keys) bound.insert(keyOf(key.key));
    // A letter or digit for each key no terminal sends.
    std::vector<Stand> stands;
    std::vector<MenuKey> shown = keys;
    const std::string spare = "123456789abcdefghijklmnoprstuvwxyz";
    std::size_t next = 0;
    for (MenuKey& key : shown) {
        const std::string game = keyOf(key.key);
        if (terminalSends(game)) continue;
        while (next < spare.size() && bound.count(std::string(1, spare[next])) > 0) ++next;
        if (next >= spare.size()) continue;
        stands.push_back({game, key.name, std::string(1, spare[next])});
        key.name += " (press " + stands.back().letter + ")";
        ++next;
    }
    const bool qBound = bound.count("q") > 0;
    reporter.message(keyLine(shown, qBound ? "Ctrl+C or Esc Esc quit" : "q quit") + "\n");
    const bool colours = standardOutputShowsColours();
    std::string key, last;
    while (input.next(key)) {
        if (key == controlC || (!qBound && key == "q") || (qBound && key == "ESCAPE" && last == "ESCAPE")) break;
        last = key;
        if (key.empty()) continue;  // a key the game has no name for
        std::string pressed = key;
        for (const Stand& stand : stands)
            if (key == stand.letter) pressed = stand.name;
        reporter.message(pressLines(pressed, trial.press(pressed), colours));
    }
    return 0;
}

}  // namespace

int trySource(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const CommandLine& line = context.line;
    KeyboardInput input;
    if (!line.keysGiven && !input.start()) {
        showFailure(Status::failure(FindingId::TryNeedsTerminal), std::string(), reporter);
        return 1;
    }
    SourceSteps steps;
    int status = 0;
    if (!prepareMenu(path, context, steps, status)) return status;
    MenuTrial trial(steps.menu, steps.script.files);
    const std::vector<MenuKey> keys = menuKeys(steps.menu);
    status = steps.findings.errorCount() > 0 ? 1 : 0;
    if (!line.keysGiven) return std::max(status, playLive(trial, keys, input, reporter));
    reporter.message(keyLine(keys, std::string()) + "\n");
    for (const std::string& key : keyList(line.keys)) reporter.message(pressLines(key, trial.press(key), false));
    return status;
}
