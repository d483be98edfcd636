// --follow: the game's console log read as the game writes it; each point
// marked and named in the game put into a source file, in the map the game
// is on, and the script written anew where the game's exec finds it, while
// the player plays.
#pragma once

struct ModeContext;

/// Follows the log of --follow until Ctrl+C, SIGTERM, SIGHUP or q in a
/// terminal, reading the log to its end first (a second Ctrl+C ends at
/// once, never inside an edit): reads it from its end (from its start with
/// --from-start, or when it appears only once the follow has begun), as the
/// dump scan reads a dump, its lines numbered as the file's. Each point the
/// log names goes into the source of --into, in the map of --map or else
/// the map the log says the game is on, as --into puts it in, and the
/// script is then written as a run writes it, in the log's folder where
/// its output is relative; "$$$ -" takes the last point back. A point that
/// cannot go in yet waits, named, and goes in once it can; one that never
/// can is refused alone, named. When the player saves the source, its
/// script is written anew. With --check, says what each point would change
/// and writes nothing. Ends with what it put in, the points still waiting
/// named as errors. Returns 1 after an error, else 0.
int follow(ModeContext& context);
