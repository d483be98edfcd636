// The game's own console is the judge of the model: the same generated
// scripts run in the model and in the dedicated server of the engine
// family (Debian's ioquake3-server), each key press replayed there as the
// command its bind runs, must give the same echoes and leave the same go
// command after every press. Menus: the example, hostile texts, and a few
// hundred seeded random ones, chained and not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/game_console.h"
#include "console/key_names.h"
#include "console/console_text.h"
#include "console/game_rules.h"
#include "generator/script_output.h"
#include "tests/fixtures.h"
#include "tests/game_server.h"
#include "tests/process.h"

namespace {

// Makes the game folder of a run of the dedicated server in `folder`: its
// scripts' folder tv/ with the default.cfg the engine starts only with.
// Returns the game folder.
std::string gameFolder(const TempFolder& folder) {
    const std::string game = folder / "game";
    mkdir(game.c_str(), 0777);
    mkdir((game + "/tv").c_str(), 0777);
    writeFile(game + "/tv/default.cfg", "// the engine starts only with one\n");
    return game;
}

// What the dedicated server prints once it is ready for commands.
const std::string engineStarted = "--- Common Initialization Complete ---";

// Runs the dedicated server with the game folder `game` (scripts in its
// folder tv/) and the console commands `commands` ("+exec NAME ..."), and
// returns everything it printed, which holds the line `reached` unless the
// server failed three times to get that far.
std::string runEngine(const std::string& game, const std::string& commands, const std::string& reached) {
    const std::string command = engineProgram() + " +set com_basegame tv +set dedicated 1 +set net_enabled 0 " +
                                "+set fs_basepath " + game + " +set fs_homepath " + game + " " + commands +
                                " +quit </dev/null 2>&1";
    // A server that stopped short (on a loaded machine) is started again.
    std::string output;
    for (int attempt = 0; attempt < 3 && output.find("\n" + reached + "\n") == std::string::npos; ++attempt) {
        output.clear();
        std::FILE* pipe = popen(command.c_str(), "re");
        if (pipe == nullptr) continue;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// Runs the dedicated server with the game folder `game` and the console
// commands `commands` (as runEngine), then writes each of `frames` to its
// command pipe once the one before has printed what it prints, so that each
// runs in an execution of the command buffer of its own, as a key press
// does; returns everything it printed.
// What the server prints once a frame has run.
const std::string doneMarker = "==frame done ";  // what the filter below takes out: "==frame"

std::string runEngineInFrames(const std::string& game, const std::string& commands,
                              const std::vector<std::string>& frames) {
    const std::string pipe = game + "/tv/frames.fifo";
    const std::string printed = game + "/printed.txt";
    const std::string command = engineProgram() + " +set com_basegame tv +set dedicated 1 +set net_enabled 0 " +
                                "+set fs_basepath " + game + " +set fs_homepath " + game +
                                " +set com_pipefile frames.fifo " + commands + " </dev/null >" + printed + " 2>&1";
    const pid_t server = fork();
    if (server == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<std::string> sent = frames;
    sent.push_back("quit");
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Each frame ends by saying so, in the same execution of the buffer
        // (after every text it puts before the rest), and the next is
        // written once it has: two written in one server frame would run
        // in one execution of the buffer, as no two key presses do. A
        // comment the frame leaves open is closed first (outside one, the
        // closing sign is a command the server does not know).
        const std::string done = doneMarker + std::to_string(i);
        const std::string text = sent[i] == "quit" ? "quit\n" : sent[i] + "\n*/ " + doneMarker + "\necho " + done + "\n";
        // The server makes its pipe, then opens it: until it has, there is no
        // reader to write to.
        int fd = -1;
        if (!waitUntil([&] { return (fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }, std::chrono::seconds(60)))
            break;
        const ssize_t written = write(fd, text.data(), text.size());
        close(fd);
        if (written != static_cast<ssize_t>(text.size()) || sent[i] == "quit") break;
        if (!waitUntil([&] { return readFile(printed).find(done + "\n") != std::string::npos; }, std::chrono::seconds(60)))
            break;
    }
    int status = 0;
    if (!waitUntil([&] { return waitpid(server, &status, WNOHANG) != 0; }, std::chrono::seconds(60))) {
        kill(server, SIGKILL);
        waitpid(server, &status, 0);
    }
    // Without the lines that said a frame was done, and what the server
    // said of the closing sign and the words after it.
    std::string output;
    for (const std::string& line : splitLines(readFile(printed)))
        if (line.find("==frame") == std::string::npos && line.rfind("Unknown command \"*/", 0) != 0) output += line + "\n";
    return output;
}

// What one press showed: the echoed lines and the go command left set.
struct Shown {
    std::vector<std::string> echoes;
    std::string go;
    bool operator==(const Shown& other) const { return echoes == other.echoes && go == other.go; }
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << "echoes {";
    for (const std::string& echo : shown.echoes) out << " [" << echo << "]";
    return out << " } go [" << shown.go << "]";
}

const std::string markerStart = "==press ";

// The keys a player presses to walk the whole menu: the previous map key
// first, then each map with its points forward and back, then round the
// maps both ways.
std::vector<std::string> pressesFor(std::size_t maps, const std::vector<std::size_t>& points, bool previousKeys) {
    std::vector<std::string> keys;
    if (previousKeys) keys.push_back("F6");
    for (std::size_t m = 0; m < maps; ++m) {
        keys.push_back("F5");
        for (std::size_t p = 0; p <= points[m]; ++p) keys.push_back("F7");
        if (previousKeys)
            for (std::size_t p = 0; p <= points[m]; ++p) keys.push_back("F8");
    }
    keys.push_back("F5");
    if (previousKeys)
        for (std::size_t m = 0; m <= maps; ++m) keys.push_back("F6");
    return keys;
}

class Judge {
public:
    Judge() : engine_(engineProgram()) {}
    const std::string& engine() const { return engine_; }

    /// Generates `source` and runs its scripts in both consoles; each
    /// disagreement fails the test naming `name` and the press. Returns what
    /// the engine showed at each press; with `folder`, leaves the scripts in
    /// it.
    std::vector<Shown> compare(const std::string& name, const std::string& source, const std::vector<std::string>& keys,
                               const std::string& script = "tele.cfg", bool inFrames = false,
                               const std::string& scripts = "") {
        SCOPED_TRACE(name);
        std::vector<Shown> seen;
        compareInto(seen, source, keys, script, inFrames, scripts);
        return seen;
    }

private:
    void compareInto(std::vector<Shown>& seen, const std::string& source, const std::vector<std::string>& keys,
                     const std::string& script, bool inFrames, const std::string& scripts) {
        TempFolder folder;
        const std::string game = gameFolder(folder);
        writeFile(game + "/tv/menu.txt", source);
        const Outcome run = runPinned(game + "/tv", {"--batch", "menu.txt"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;

        GameConsole model(1u << 20);
        for (const auto& file : std::filesystem::directory_iterator(game + "/tv"))
            model.addFile(file.path().filename().string(), readFile(file.path().string()));
        const std::string exec = execCommand(script);
        model.run(exec);
        // What each key runs, and the go key's variable.
        std::string presses;
        std::vector<std::string> frames = {"echo " + markerStart + "start"};
        const std::string goBind = model.binds["f9"];
        ASSERT_EQ(goBind.substr(0, 5), "vstr ") << goBind;
        const std::string goVariable = goBind.substr(5);
        std::vector<Shown> expected;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::size_t before = model.echoes.size();
            model.press(keys[i]);
            expected.push_back({{model.echoes.begin() + static_cast<std::ptrdiff_t>(before), model.echoes.end()},
                                model.variable(goVariable)});
            const std::string press =
                model.binds[keyOf(keys[i])] + "\necho " + markerStart + std::to_string(i) + "\n" + goVariable;
            presses += press + "\n";
            frames.push_back(press);
        }
        // Then the count of every variable the engine holds, its own included.
        writeFile(game + "/tv/presses.cfg", presses + "cvarlist\n");
        frames.push_back("cvarlist");

        // All presses in one execution of the buffer, or each in a frame of its own.
        const std::string load = "+exec '" + exec.substr(5) + "'";
        const std::string started = inFrames ? markerStart + "start" : "execing presses.cfg";
        const std::string output =
            inFrames ? runEngineInFrames(game, load, frames) : runEngine(game, load + " +exec presses.cfg", started);

        // The engine's lines after the presses begin, cut at each marker.
        const std::vector<std::string> lines = splitLines(output);
        std::size_t start = 0;
        while (start < lines.size() && lines[start] != engineStarted) ++start;
        std::size_t at = start;
        while (at < lines.size() && lines[at] != started) ++at;
        ASSERT_LT(at, lines.size()) << output;
        // What the load printed about failures, in both.
        std::vector<std::string> engineProblems, modelProblems;
        for (std::size_t i = start; i < at; ++i)
            if (lines[i].find("overflowed") != std::string::npos || lines[i].rfind("couldn't exec", 0) == 0)
                engineProblems.push_back(lines[i]);
        for (const std::string& problem : model.problems)
            if (problem.find("overflowed") != std::string::npos || problem.rfind("couldn't exec", 0) == 0)
                modelProblems.push_back(problem);
        EXPECT_EQ(engineProblems, modelProblems);
        Shown shown;
        std::size_t press = 0;
        bool afterMarker = false;  // the next line prints the go variable
        for (++at; at < lines.size() && press < keys.size(); ++at) {
            const std::string& line = lines[at];
            if (afterMarker) {
                afterMarker = false;
                const std::string is = "\" is:\"";
                const std::size_t value = line.find(is);
                if (line[0] == '"' && value != std::string::npos) {
                    const std::size_t end = line.find('"', value + is.size());
                    shown.go = line.substr(value + is.size(), end - value - is.size());
                    if (shown.go.size() >= 2 && shown.go.compare(shown.go.size() - 2, 2, "^7") == 0)
                        shown.go.resize(shown.go.size() - 2);
                    EXPECT_EQ(shown, expected[press]) << "press " << press << ": " << keys[press];
                    seen.push_back(shown);
                    ++press;
                    shown = Shown();
                    continue;
                }
                // A go variable not yet set prints nothing.
                EXPECT_EQ(shown, expected[press]) << "press " << press << ": " << keys[press];
                seen.push_back(shown);
                ++press;
                shown = Shown();
            }
            if (line == markerStart + std::to_string(press)) {
                afterMarker = true;
                shown.go.clear();
                continue;
            }
            // The server's own complaint about a loaded machine is no echo.
            if (line != "WARNING: Com_PushEvent overflow") shown.echoes.push_back(line);
        }
        if (afterMarker && press < keys.size()) {
            EXPECT_EQ(shown, expected[press]) << "press " << press << ": " << keys[press];
            seen.push_back(shown);
            ++press;
        }
        EXPECT_EQ(press, keys.size()) << output;
        // Once every key is pressed, the engine holds the variables a check counts beside its own.
        const Outcome checked = runPinned(game + "/tv", {"--check", "menu.txt"});
        const std::string counted = "\nConsole variables: ";
        const std::size_t count = checked.out.find(counted);
        ASSERT_NE(count, std::string::npos) << checked.out;
        EXPECT_EQ(engineVariables(output) - ownVariables(), std::stoul(checked.out.substr(count + counted.size())));
        if (!scripts.empty())
            for (const auto& file : std::filesystem::directory_iterator(game + "/tv"))
                if (file.path().filename().string().rfind(script, 0) == 0)
                    std::filesystem::copy_file(file.path(), scripts + "/" + file.path().filename().string());
    }

public:

    /// Returns the count of variables in the last "N total cvars" line of
    /// what the engine printed; 0 when there is none.
    static std::size_t engineVariables(const std::string& output) {
        const std::string total = " total cvars";
        std::size_t count = 0;
        for (const std::string& line : splitLines(output))
            if (line.size() > total.size() && line.compare(line.size() - total.size(), total.size(), total) == 0)
                count = std::stoul(line);
        return count;
    }

    /// Runs telvorin in `folder` with `arguments` at one pinned second: the
    /// run that writes the script and the check that counts its variables
    /// draw the same names, however long apart they start (names drawn
    /// otherwise may meet otherwise, which changes the count).
    static Outcome runPinned(const std::string& folder, std::vector<std::string> arguments) {
        Invocation invocation;
        invocation.folder = folder;
        invocation.arguments = std::move(arguments);
        invocation.wrapper = pinnedClock("2026-01-01 00:00:00");  // none where faketime cannot run: a second apart seldom
        return runTelvorinBinary(invocation);
    }

public:
    /// The variables the engine holds of its own, once: as it starts and
    /// runs a file that makes none.
    std::size_t ownVariables() {
        if (ownVariables_ == 0) {
            TempFolder folder;
            const std::string game = gameFolder(folder);
            writeFile(game + "/tv/presses.cfg", "echo " + markerStart + "\ncvarlist\n");
            ownVariables_ = engineVariables(runEngine(game, "+exec presses.cfg", "execing presses.cfg"));
        }
        return ownVariables_;
    }

private:
    std::string engine_;
    std::size_t ownVariables_ = 0;
};

const std::string settings = minimalSettings;
const std::string previousKeys = "$ key_previous_map = F6\n$ key_previous_point = F8\n";

// The example menu, with prefixes.
const std::string example = settings + previousKeys +
                            "$ global_echo_map_prefix = ^3\n$ global_echo_point_prefix = ^7\n% repeat_prefixes = 1\n"
                            "$() maps = base/arena1\nbase/duel2\n"
                            "{ base/arena1\n$ name = First arena\n$ echo_point_prefix = ^2\n"
                            "$() points = Spawn ; 100 200 30 90 0\nUpper bridge ; -50 10 30 180 0\n}\n"
                            "{ base/duel2\n$ name = Duel\n$() points = Gate ; 1 2 3 0 0\nTower ; 300 -20 120 270 0\n}\n";
// A menu of texts that break out of their quotes, comments and lines.
const std::string hostile = settings + previousKeys + "$ global_echo_map_prefix = ^3\";set y 2;\"\n#CR = ||\n"
                            "$() maps = evil\";quit;\" map\nmaps\\dm1\nhttp://x/*y\n"
                            "{ evil\";quit;\" map\n$ name = Duel\";set x 1;\"||quit\n$ echo_point_prefix = ^1\";quit;\"\n"
                            "$() points = \";set x 1;\" ; 1 2 3 0\nGate\"\";set x 1;\" ; 4 5 6 0\nTower ; 7 8 9 0;quit\n}\n"
                            "{ maps\\dm1\n$ name = /see http://example.org/ now\n$ echo_point_prefix = /*\n"
                            "$() points = Spawn // here ; 100 200 30 90 0\nUp/*per*/ ; -50 10 30 180 0\n}\n"
                            "{ http://x/*y\n$ name = Duel //*\n$() points = Gate ; 1 2 3 0 0//quit\nTower /* ; 4 5 6 0\n}\n";

// Pieces of hostile texts: the console's separators, comment signs, quotes,
// control and high bytes, colour codes, letters in both cases.
const char* const pieces[] = {"a",  "B",  "z9", " ",   "  ", "\"",   ";",    "//", "/*", "*/",  "\\",   "\t",
                              "^3", "^",  "/",  "*",   "%",  "$",    "\x7F", "\xE9", "\xA7", "\x01", "caf\xC3\xA9",
                              "{",  "}",  "(",  "0x1", "-",  ".",    "||",   "echo", "quit", ",",   "'"};

std::string hostileText(std::mt19937& random, std::size_t most) {
    std::string text = std::uniform_int_distribution<int>(0, 1)(random) ? "L" : "l";  // never a line's first sign
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, most)(random);
    for (std::size_t i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    return text;
}

// A menu of hostile texts drawn from `seed`, and the presses that walk it;
// with `anyCoordinates`, some points' coordinates are hostile texts too.
struct RandomMenu {
    std::string source;
    std::vector<std::string> keys;
};

RandomMenu randomMenu(unsigned seed, bool anyCoordinates) {
    std::mt19937 random(seed);
    const auto chance = [&random](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
    const bool previous = !chance(3);
    std::string source = settings + (previous ? previousKeys : "");
    source += "$ global_echo_map_prefix = " + hostileText(random, 3) + "\n";
    source += "$ global_echo_point_prefix = " + hostileText(random, 3) + "\n";
    source += "% repeat_prefixes = " + std::to_string(chance(2)) + "\n";
    source += "% random_suffix_length = " + std::to_string(std::uniform_int_distribution<int>(0, 3)(random)) + "\n";
    source += "% max_lines = " + std::to_string(chance(2) ? 0 : std::uniform_int_distribution<int>(1, 3)(random)) + "\n";
    const std::size_t maps = std::uniform_int_distribution<std::size_t>(1, 4)(random);
    std::vector<std::string> names;
    std::vector<std::size_t> points;
    for (std::size_t m = 0; m < maps; ++m) names.push_back(hostileText(random, 4));
    source += "$() maps = " + names[0] + "\n";
    for (std::size_t m = 1; m < maps; ++m) source += names[m] + "\n";
    for (std::size_t m = 0; m < maps; ++m) {
        source += "{ " + names[m] + "\n$ name = " + hostileText(random, 6) + "\n";
        if (chance(2)) source += "$ echo_point_prefix = " + hostileText(random, 2) + "\n";
        points.push_back(std::uniform_int_distribution<std::size_t>(0, 4)(random));
        for (std::size_t p = 0; p < points.back(); ++p) {
            const bool hostile = chance(3) && anyCoordinates;
            source += std::string(p == 0 ? "$() points = " : "") + hostileText(random, 6) + " ; " +
                      (hostile ? hostileText(random, 3) : std::to_string(seed) + " " + std::to_string(p) + " 3 0") + "\n";
        }
        source += "}\n";
    }
    return {source, pressesFor(maps, points, previous)};
}

}  // namespace

TEST(Engine, AgreesWithTheModelOnEveryPress) {
    Judge judge;
    ASSERT_FALSE(judge.engine().empty()) << "the dedicated server ioq3ded is missing: scripts/setup.sh tests installs it";

    judge.compare("the example menu", example, pressesFor(2, {2, 2}, true));
    judge.compare("the example menu, chained", "% max_lines = 1\n% random_suffix_length = 3\n" + example,
                  pressesFor(2, {2, 2}, true));
    judge.compare("the example menu, each press in a frame of its own", example, pressesFor(2, {2, 2}, true), "tele.cfg",
                  true);

    judge.compare("the hostile menu", hostile, pressesFor(3, {3, 2, 2}, true));
    judge.compare("two maps in other letter cases", settings + "$() maps = Arena\narena\n{ Arena\n$() points = A ; 1 2 3\n}\n"
                                                               "{ arena\n$() points = B ; 4 5 6\nC ; 7 8 9\n}\n",
                  pressesFor(2, {1, 2}, false));

    judge.compare("two maps that are one once rewritten", settings + "$() maps = mp/a b\nmp/a_b\n{ mp/a b\n$() points = "
                                                                     "A ; 1 2 3\n}\n{ mp/a_b\n$() points = B ; 4 5 6\n}\n",
                  pressesFor(2, {1, 1}, false));
    judge.compare("map names with 8-bit and control bytes",
                  settings + "$() maps = mp/caf\xE9\nmp/a\x01" "b\n{ mp/caf\xE9\n$ name = Caf\xC3\xA9 one\n$() points = U1 ; 1 2 "
                             "3\nU2 ; 4 5 6\n}\n{ mp/a\x01" "b\n$() points = L1 ; 7 8 9\n}\n",
                  pressesFor(2, {2, 1}, false));
    judge.compare("a chain whose output holds an 8-bit byte",
                  "% max_lines = 1\n" + settings + "$ output = t\xE9le.cfg\n" + previousKeys +
                      "$() maps = m\n{ m\n$() points = A ; 1 2 3\nB ; 4 5 6\nC ; 7 8 9\n}\n",
                  pressesFor(1, {3}, true), "t\xE9le.cfg");
    // Texts that would make a comment where they meet.
    judge.compare("prefixes ending and starting with / and *",
                  settings + "$ global_echo_map_prefix = ^3/\n$ global_echo_point_prefix = ^3/\n"
                             "$() maps = m1\nm2\nm3\n{ m1\n$ name = /One\n$ echo_point_prefix = /^2\n"
                             "$() points = Spawn ; 1 2 3\n*x ; 4 5 6\n}\n{ m2\n$ name = *Two\n$ echo_point_prefix = *x/\n"
                             "$() points = /a ; 7 8 9\n}\n{ m3\n$() points = b ; 1 1 1\n}\n",
                  pressesFor(3, {2, 1, 1}, false));
    judge.compare("repeated prefixes ending in / before words starting with / and *",
                  settings + "$ global_echo_point_prefix = a/\n% repeat_prefixes = 1\n$() maps = m1\n{ m1\n"
                             "$ name = x /y *z\n$() points = b /c *d ; 1 2 3\ne f// ; 4 5 6\n}\n",
                  pressesFor(1, {2}, false));
    // The console reads no blank in the byte 127 and shows it.
    judge.compare("texts holding the byte 127",
                  "% max_lines = 1\n" + settings + "$ output = t\x7Fle.cfg\n$() maps = mp/caf\x7F\n{ mp/caf\x7F\n"
                  "$ name = Caf\x7F one\n$() points = A\x7F ; 1 2 3\nB ; 4 5 6\n}\n",
                  pressesFor(1, {2}, false), "t\x7Fle.cfg");
    judge.compare("the semicolon key", "$ output = tele.cfg\n$ key_next_map = ;\n$ key_next_point = F7\n$ key_go = F9\n"
                                       "$() maps = m\nn\n{ m\n$() points = A ; 1 2 3\n}\n{ n\n$() points = B ; 4 5 6\n}\n",
                  {";", "F7", ";", "F7", ";"});

    for (unsigned seed = 1; seed <= 250 && !HasFailure(); ++seed) {
        const RandomMenu menu = randomMenu(seed, true);
        judge.compare("random menu " + std::to_string(seed) + ":\n" + menu.source, menu.source, menu.keys);
    }
}

TEST(Engine, AnImportedScriptShowsInTheGameWhatTheFirstShowed) {
    // Each menu's script, and the script of the source --import makes of
    // it: the same press by press in the game, echoes and go command.
    Judge judge;
    ASSERT_FALSE(judge.engine().empty()) << "the dedicated server ioq3ded is missing: scripts/setup.sh tests installs it";
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> keys;
    } menus[] = {
        {"the example menu", example, pressesFor(2, {2, 2}, true)},
        {"the example menu, chained", "% max_lines = 2\n% random_suffix_length = 3\n" + example, pressesFor(2, {2, 2}, true)},
        {"random menu 3, hostile labels", randomMenu(3, false).source, randomMenu(3, false).keys},
        {"random menu 7, hostile labels", randomMenu(7, false).source, randomMenu(7, false).keys},
        {"map names with 8-bit and control bytes",
         settings + "$() maps = mp/caf\xE9\nmp/a\x01" "b\n{ mp/caf\xE9\n$ name = Caf\xC3\xA9 one\n$() points = U1 ; 1 2 "
                    "3\nU2 ; 4 5 6\n}\n{ mp/a\x01" "b\n$() points = L1 ; 7 8 9\n}\n",
         pressesFor(2, {2, 1}, false)},
    };
    for (const auto& menu : menus) {
        TempFolder scripts;
        const std::vector<Shown> first = judge.compare(menu.name, menu.source, menu.keys, "tele.cfg", false, scripts.path());
        const Outcome imported = runIn(scripts.path(), {"--import", "tele.cfg"});
        ASSERT_EQ(imported.status, 0) << menu.name << "\n" << imported.out << imported.err;
        const std::vector<Shown> again =
            judge.compare(std::string(menu.name) + ", imported", readFile(scripts / "tele.txt"), menu.keys);
        EXPECT_EQ(first, again) << menu.name;
    }
}

TEST(Engine, RunsAFileOnlyWhereItFitsBesideWhatIsQueued) {
    const std::string engine = engineProgram();
    ASSERT_FALSE(engine.empty()) << "the dedicated server ioq3ded is missing: scripts/setup.sh tests installs it";
    TempFolder folder;
    const std::string game = gameFolder(folder);
    // A file of `size` bytes that echoes "ran", executed by load.cfg with
    // `queued` after its exec line.
    const auto files = [](std::size_t size, const std::string& queued) {
        std::string big = "echo ran\n";
        big += std::string(size - big.size() - 1, '/') + "\n";
        return std::make_pair(big, "exec big.cfg\n" + queued);
    };
    std::string lastOutput;  // of the last run, for a failure
    const auto engineRuns = [&](std::size_t size, const std::string& queued) {
        const auto [big, load] = files(size, queued);
        writeFile(game + "/tv/big.cfg", big);
        writeFile(game + "/tv/load.cfg", load);
        // The variables an earlier run kept would run first.
        std::remove((game + "/tv/q3config_server.cfg").c_str());
        const std::string output = runEngine(game, "+exec load.cfg", "execing big.cfg");
        EXPECT_NE(output.find("execing big.cfg"), std::string::npos) << output;
        lastOutput = output;
        const std::vector<std::string> lines = splitLines(output);
        return std::find(lines.begin(), lines.end(), "ran") != lines.end();
    };
    // The largest file that runs with `queued` after its exec line.
    const auto largestRun = [&](const std::string& queued) {
        std::size_t runs = 100000, fails = consoleBufferBytes;
        if (!engineRuns(runs, queued)) return std::size_t{0};
        while (fails - runs > 1) {
            const std::size_t middle = (runs + fails) / 2;
            (engineRuns(middle, queued) ? runs : fails) = middle;
        }
        return runs;
    };
    // What the server queues itself (the rest of its command line, and
    // what its event loop adds on a loaded machine) can differ from one
    // start to the next: the measures count where it stayed the same.
    const std::string queued = std::string(20, ' ') + "echo 7 bytes\n" + std::string(100, ';') + "\n";
    std::size_t runs = 0, runsQueued = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        runs = largestRun("");
        runsQueued = largestRun(queued);
        if (runs != 0 && runs == largestRun("")) break;
        runs = 0;
    }
    if (runs == 0) GTEST_SKIP() << "the dedicated server queued a different amount at each start:\n" << lastOutput;
    // Every byte queued beside the file counts.
    EXPECT_EQ(runs - runsQueued, queued.size());
    // The model, given what the server queued itself as a comment of the
    // same length, runs the same files.
    const std::size_t engineQueued = consoleBufferBytes - 2 - runs;
    const std::string rest = std::string(engineQueued - 1, '/');
    for (std::size_t size : {runsQueued, runsQueued + 1, runs, runs + 1}) {
        SCOPED_TRACE(size);
        const auto [big, load] = files(size, queued);
        GameConsole model;
        model.addFile("big.cfg", big);
        model.addFile("load.cfg", load);
        model.run("exec load.cfg\n" + rest);
        const bool modelRan = std::find(model.echoes.begin(), model.echoes.end(), "ran") != model.echoes.end();
        EXPECT_EQ(modelRan, size <= runsQueued);
        const auto [bigAlone, loadAlone] = files(size, "");
        model = GameConsole();
        model.addFile("big.cfg", bigAlone);
        model.addFile("load.cfg", loadAlone);
        model.run("exec load.cfg\n" + rest);
        EXPECT_EQ(std::find(model.echoes.begin(), model.echoes.end(), "ran") != model.echoes.end(), size <= runs);
    }
}

TEST(Engine, StartsEachExecutionOfTheBufferOutsideAComment) {
    ASSERT_FALSE(engineProgram().empty()) << "the dedicated server ioq3ded is missing: scripts/setup.sh tests installs it";
    TempFolder folder;
    const std::string game = gameFolder(folder);
    const std::string script = "set v \"echo A /* x\"\n";
    writeFile(game + "/tv/comment.cfg", script);
    // A comment one frame leaves open; within a frame it goes on.
    const std::vector<std::string> frames = {"vstr v", "echo B", "vstr v;echo hidden", "echo C"};
    const std::string output = runEngineInFrames(game, "+exec comment.cfg", frames);
    const std::vector<std::string> lines = splitLines(output);
    auto at = std::find(lines.begin(), lines.end(), "execing comment.cfg");
    ASSERT_NE(at, lines.end()) << output;
    std::vector<std::string> engineEchoes;
    // The server's own complaint about a loaded machine is no echo.
    for (++at; at != lines.end(); ++at)
        if (*at != "WARNING: Com_PushEvent overflow") engineEchoes.push_back(*at);
    GameConsole model;
    model.run(script);
    for (const std::string& frame : frames) model.run(frame);
    EXPECT_EQ(engineEchoes, model.echoes) << output;
    EXPECT_EQ(model.echoes, (std::vector<std::string>{"A", "B", "A", "C"}));
}

TEST(Engine, EndsTheGameWhereTheModelRunsOutOfVariables) {
    Judge judge;
    ASSERT_FALSE(judge.engine().empty()) << "the dedicated server ioq3ded is missing: scripts/setup.sh tests installs it";
    const std::size_t own = judge.ownVariables();
    ASSERT_GT(own, 50u);
    ASSERT_LT(own, gameOwnVariables);  // a check keeps room enough for the server's own
    // One map of P points, no previous keys: the next-map, next-point, map
    // and go variables and one per point. Just what the server has room for,
    // and one more.
    for (const std::size_t more : {0u, 1u}) {
        SCOPED_TRACE(more);
        const std::size_t points = gameVariableLimit - own - 4 + more;
        std::string source = minimalSettings +
                             "% max_lines = 400\n$() maps = m\n{ m\n$() points = P0 ; 1 2 3\n";
        for (std::size_t p = 1; p < points; ++p) source += "P" + std::to_string(p) + " ; " + std::to_string(p) + " 2 3\n";
        source += "}\n";
        TempFolder folder;
        const std::string game = gameFolder(folder);
        writeFile(game + "/tv/menu.txt", source);
        ASSERT_EQ(runIn(game + "/tv", {"--batch", "menu.txt"}).status, 0);
        GameConsole model(gameVariableLimit - own);
        for (const auto& file : std::filesystem::directory_iterator(game + "/tv"))
            model.addFile(file.path().filename().string(), readFile(file.path().string()));
        model.run("exec tele.cfg");
        std::string presses;
        for (const char* key : {"f5", "f7", "f9"}) {
            presses += model.binds[key] + "\n";
            model.press(key);
        }
        writeFile(game + "/tv/presses.cfg", presses + "echo " + markerStart + "done\n");
        const std::string output = runEngine(game, "+exec tele.cfg +exec presses.cfg", "execing presses.cfg");
        const bool engineEnded = output.find("Too many cvars, cannot create a new one!") != std::string::npos;
        EXPECT_EQ(engineEnded, more == 1) << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
        EXPECT_EQ(model.stopped(), engineEnded);
    }
}

TEST(Engine, PrintsWhatTheModelSaysATypedLinePrints) {
    // A dump records a typed line, then what running it printed: the name
    // of a point is read from the typed line as the console prints it.
    ASSERT_FALSE(engineProgram().empty()) << "the dedicated server ioq3ded is missing: scripts/setup.sh tests installs it";
    const std::vector<std::string> typed = {
        "/echo $$$  Bridge   top", "/echo \"$$$ Red door\"", "/echo $$$ Quad // spot", "/echo $$$ Mega;echo health",
        "/echo $$$ a\tb", "\\echo   $$$ \"two  words\" end", "/echo \"$$$ open quote", "/echo x//$$$ y", "/echo $$$ http://site",
    };
    TempFolder folder;
    const std::string game = gameFolder(folder);
    std::string script;
    for (const std::string& line : typed) script += "echo BEGIN\n" + line.substr(1) + "\necho END\n";
    writeFile(game + "/tv/typed.cfg", script);
    const std::string output = runEngine(game, "+exec typed.cfg", "END");
    const std::vector<std::string> lines = splitLines(output);
    std::vector<std::string> printed;  // the first line each printed, or "" for none
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "BEGIN") printed.push_back(i + 1 < lines.size() && lines[i + 1] != "END" ? lines[i + 1] : "");
    ASSERT_EQ(printed.size(), typed.size()) << output;
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(printedByTypedLine(typed[i]), printed[i]) << typed[i];
}
