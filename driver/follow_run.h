// --follow: the game's console log read as the game writes it; each point
// marked and named in the game put into a map of a source file, and the
// script written anew, while the player plays.
#pragma once

struct ModeContext;

/// Follows the log of --follow until Ctrl+C, SIGTERM or q in a terminal
/// (never inside an edit): reads it from its end (from its start with
/// --from-start, or when it appears only once the follow has begun), as the
/// dump scan reads a dump; puts each burst of points into the map of --into
/// as --into does, then writes the script files of the source as a run
/// writes them, and says in one line each point's place, the map's count
/// and what to type in the game. With --check, says what each burst would
/// change and writes nothing. Ends with what it added. Returns 1 after an
/// error, else 0.
int follow(ModeContext& context);
