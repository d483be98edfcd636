/*
 * Reads console log lines one at a time. A "Server: " line counts as a loaded map only on the line
 * right after the initialization line. "X resolved to Y" counts as joining X, except where X is
 * empty, holds a space, or is localhost or loopback.
 */
#include "extractor/game_log.h"

#include "toolkit/toolkit.h"

MapLine LogMaps::read(std::string_view line) {
    MapLine said;
    const bool after = afterInitialization_;
    // This is reset on every line, so any line in between breaks the pairing.
    afterInitialization_ = line == serverInitializationLine;
    if (after && line.substr(0, serverMapPrefix.size()) == serverMapPrefix) {
        const std::string_view map = trimBlanks(line.substr(serverMapPrefix.size()));
        if (!map.empty()) {
            said.kind = MapLine::Kind::Loaded;
            said.text = std::string(map);
        }
        return said;
    }
    // "SERVER resolved to ADDRESS": the game's own server is "localhost".
    const std::string_view::size_type resolved = line.find(resolvedInfix);
    if (resolved == std::string_view::npos || resolved == 0) return said;
    const std::string_view server = line.substr(0, resolved);
    if (server.find(' ') != std::string_view::npos || server == "localhost" || server == "loopback") return said;
    said.kind = MapLine::Kind::Joined;
    said.text = std::string(server);
    return said;
}
