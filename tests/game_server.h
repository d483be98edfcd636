// The game's own dedicated server, started for a test: its console reads
// the commands a test types, and writes every line it prints to its log as
// the game does with logfile 2.
#pragma once

#include <chrono>
#include <string>

/// Returns the path of the dedicated server of the engine family
/// (ioquake3-server), or empty when it is not installed.
std::string engineProgram();

/// Makes the game folder `game` of a run of the dedicated server: its
/// scripts' folder tv/ with the default.cfg the engine starts only with.
void makeGameFolder(const std::string& game);

/// Returns true when Debian's openarena-server is installed: free game data
/// with real maps for the dedicated server of the engine family.
bool openArenaInstalled();

/// The first map a server of OpenArena's data loads.
inline const std::string openArenaMap = "oa_dm1";

/// A dedicated server with the game folder `game` (made by makeGameFolder),
/// its console log on (logfile 2), reading console commands from a pipe.
/// With `realMaps`, it runs OpenArena's data with `game` as its home folder
/// (its log and scripts in game/baseoa/), on the map openArenaMap.
class GameServer {
public:
    explicit GameServer(const std::string& game, bool realMaps = false);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// True once the server has started and opened its log.
    bool started() const { return started_; }

    /// Types `command` into its console.
    void type(const std::string& command);

    /// Waits until its log holds `text` after what earlier waits found;
    /// false when it does not within `limit` (a guard, not a pace).
    bool waitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60));

    /// The path of its console log.
    std::string logPath() const;

    /// Quits it and waits for it to end.
    void quit();

private:
    std::string game_;
    bool realMaps_ = false;
    int pid_ = -1;
    int input_ = -1;
    bool started_ = false;
    std::size_t seen_ = 0;  // how much of the log earlier waits looked through
};
