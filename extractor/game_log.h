// What the game's console log says of the map the game is on. A server,
// the player's own game included (a map loaded with "map q3dm6"), writes
// "------ Server Initialization ------" and then "Server: q3dm6"; a game
// that joins another's server writes "127.0.0.1:27960 resolved to ..." and
// never names the map.
#pragma once

#include <string>
#include <string_view>

/// The line a server writes before the map it loads.
inline const std::string serverInitializationLine = "------ Server Initialization ------";
/// What begins the line that names the map, right after it.
inline const std::string serverMapPrefix = "Server: ";
/// What the game writes when it connects to a server by its address.
inline const std::string resolvedInfix = " resolved to ";

/// What a line of the log says of the map.
struct MapLine {
    enum class Kind {
        None,    ///< nothing
        Loaded,  ///< the game loaded the map `text`
        Joined,  ///< the game joined the server `text`, whose map the log does not name
    };
    Kind kind = Kind::None;
    std::string text;
};

/// Reads the log's lines one after the other for what they say of the map.
class LogMaps {
public:
    /// Reads `line`, the next whole line of the log without its line end.
    MapLine read(std::string_view line);

private:
    bool afterInitialization_ = false;  // the line before was the server's first
};
