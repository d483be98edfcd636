// What the modes of a run share: how the run ends, what it leaves for the
// closing summary, and the one way a failure is shown. Each mode is a file
// of its own (source_run, dump_run, check_run, picture_run); driver/run.cpp
// chooses among them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/status.h"

struct CommandLine;
struct ExtractedPoint;
struct GeneratorSettings;
class Reporter;
class Toolkit;

/// What a run does at its end, as the command line and the desktop allow.
struct Closing {
    bool open = true;   ///< the written file is opened in the desktop shell
    bool pause = true;  ///< the run waits for a key
    /// Started from Explorer (a drop or a double click): a relative output
    /// lies beside the source, and the run names the file it wrote in full.
    bool fromDesktop = false;
};

/// What the closing summary says beside the warnings and errors, which the
/// Reporter counts.
struct Summary {
    std::vector<std::string> written;  ///< every file written, by its full path
    std::vector<std::string> commands; ///< what to type in the game ("exec tele.cfg")
    std::size_t moreErrors = 0;        ///< errors counted beyond those written to standard error
    bool said = false;                 ///< written already (before a pause)
};

/// What every mode is handed.
struct ModeContext {
    const CommandLine& line;
    Reporter& reporter;
    Closing closing;
    Summary& summary;
    Toolkit& toolkit;
};

/// Shows `failure` once: its console message on standard output (where it
/// has one; muted when quiet) and always one line on standard error as a
/// compiler writes it: "PATH:LINE: error: TEXT", "telvorin: error: TEXT"
/// for a failure about no file.
void reportFailure(const Status& failure, Reporter& reporter);

/// Opens `path` in the desktop shell, or says once that there is none.
void display(const std::string& path, Reporter& reporter);

/// Names the file a run wrote by its full path (a run from the desktop).
void nameInFull(const std::string& path, Reporter& reporter);

/// Returns `text` in double quotes as a terminal may show it.
std::string quotedText(const std::string& text);

/// The end of every console-dump file name.
inline const std::string consoleDumpSuffix = "condump.txt";

/// Returns true when `path` names a console dump: when it ends with
/// consoleDumpSuffix, case-sensitive.
bool isConsoleDump(const std::string& path);

/// The modes. Each takes one file and returns its exit status (0, 1, or 2
/// for a check that warns); each reports its own failures.

/// Writes the script of the source file `path`; fills `settings` for the
/// closing steps (source_run.cpp).
int runSource(const std::string& path, ModeContext& context, GeneratorSettings& settings);

/// Extracts the console dump `path`, and with --into puts its points into
/// the source (dump_run.cpp).
int runDump(const std::string& path, ModeContext& context);

/// Fails when --into cannot be done whatever the dump holds: a source that
/// is no file, no --map (the error names the source's maps), a map name the
/// format cannot hold (dump_run.cpp).
Status checkInto(const CommandLine& line);

/// Puts `points` into the map of --map of the source file of --into, or
/// with `check` says only what would change and whether it could be
/// written; a file written goes into `summary` when given (dump_run.cpp).
int putIntoSource(const CommandLine& line, const std::vector<ExtractedPoint>& points, bool check, Reporter& reporter,
                  Summary* summary);

/// Checks `path`, a source file or a dump, writing nothing; `earlier`
/// counts the warnings already given (check_run.cpp).
int checkFile(const std::string& path, std::size_t earlier, ModeContext& context);

/// Draws the points of `path` beside it (picture_run.cpp).
int drawPicture(const std::string& path, ModeContext& context);

/// Plays the menu of the source file `path` (--try): reads it as a run
/// would, with its warnings and failures, renders its script in memory,
/// runs it in the model of the game's console and presses the keys --keys
/// names, or those the player presses in the terminal until q (Ctrl+C, or
/// Esc Esc when the menu binds q). Writes nothing. Returns 1 when the
/// source fails as a run would, or there are no keys to read; else 0.
int tryMenu(const std::string& path, ModeContext& context);
