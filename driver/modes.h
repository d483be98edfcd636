// The table of modes, as a tool keeps its subcommands: each mode a row
// with the option that chooses it, the options it takes, whether it reads
// several files, and the function that runs it on one source file and on
// one console dump. Whether a file is a source or a dump is decided here,
// once, where the file is first looked at.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "toolkit/status.h"

class Reporter;
class RandomSource;

/// What a run does at its end, as the command line and the desktop allow.
struct Closing {
    bool open = true;   ///< the written file is opened in the desktop shell
    bool pause = true;  ///< the run waits for a key
    /// Started from Explorer (a drop or a double click): a relative output
    /// lies beside the source, and the run names the file it wrote in full.
    bool fromDesktop = false;
};

/// What became of one file of a call.
struct FileVerdict {
    std::string path;           ///< as the user named it
    int status = 0;             ///< what its mode returned for it
    std::size_t warnings = 0;   ///< the warnings and errors said about it
    std::size_t errors = 0;
    std::string skipped;        ///< why it was passed over (no menu of its own), or ""
    std::vector<std::string> outputs;  ///< the files its menu writes, by full path, where errors kept them as they were
};

/// What the closing summary says beside the warnings and errors, which the
/// Reporter counts.
struct Summary {
    std::vector<std::string> written;  ///< every file written, by its full path
    std::vector<std::string> commands; ///< what to type in the game ("exec tele.cfg")
    std::vector<FileVerdict> files;    ///< each file of the call, in order
    bool said = false;  ///< written already (before a pause)

    /// Adds `path` to what was written, once.
    void wrote(const std::string& path);
};

/// What every mode is handed, for each file in turn.
struct ModeContext {
    const CommandLine& line;
    Reporter& reporter;
    Closing closing;
    Summary& summary;
    RandomSource& random;
    /// The script files the sources of this call write (or would write),
    /// by full path, and the source that writes each: a later source that
    /// writes one again is warned of.
    std::map<std::string, std::string> outputs;
    /// A file of the call asks for the pause at the end (a source whose
    /// terminate setting is 0, and every dump).
    bool pauseAsked = false;
};

/// The options a mode may take besides those every mode takes.
enum ModeOptions : unsigned {
    takesInto = 1,       ///< --into SOURCE --map MAP, with a console dump
    takesKeys = 2,       ///< --keys KEYS
    takesFromStart = 4,  ///< --from-start
    takesCheck = 8,      ///< --check: says what it would do, and writes nothing
};

/// How a mode begins and ends a call.
enum class Ending {
    /// As a window a file was dropped on: the console's colours and title,
    /// the credits, "Input :" for each file, "Terminating program" and the
    /// pause the files ask for, with the summary before it.
    Transcript,
    /// The summary at the end, and nothing else.
    Summary,
    /// The summary; in a window of its own, the pause after it.
    SummaryThenPause,
};

/// One mode: everything a call of it needs to know, in one row.
struct Mode {
    const char* option;  ///< the option that chooses it; null for a run, the mode when none is given
    /// Where the argument after the option goes (--follow LOG); null for an
    /// option that takes none.
    std::string CommandLine::*value;
    const char* shown;   ///< how an error names it: "--check", "a run"
    const char* verb;    ///< what it does with a file: "check", "read"
    const char* done;    ///< a file's verdict when it has no error: "written", "would be written"
    const char* undone;  ///< and when it has: "not written", "would not be written"
    const char* synopsis;  ///< its line of the usage's synopsis, after "telvorin "
    const char* help;      ///< its lines among the usage's options, each ending in a line feed; null for none
    unsigned options;    ///< ModeOptions it takes
    bool severalFiles;   ///< reads each of several files in turn
    bool prompts;        ///< asks for a file when none is named
    Ending ending;
    /// Runs the mode on a source file or a console dump; returns the exit
    /// status (0, 1, or 2 for a check that warns). Every mode reads a
    /// source; `dump` is null for a mode that reads no dump.
    int (*source)(const std::string& path, ModeContext& context);
    int (*dump)(const std::string& path, ModeContext& context);
    /// For a mode that reads a file of its own and none of the command
    /// line's (--follow its log): runs it; null for the others.
    int (*call)(ModeContext& context);
};

/// The modes: --follow, --import, --check, --plot, --page, --try, a run.
const std::vector<Mode>& modes();

/// Returns the mode `line` chooses: the first mode whose option it gives,
/// else a run. (usageError refuses two of them, but for one that another
/// takes as its option, such as --check with --follow.)
const Mode& modeOf(const CommandLine& line);

/// Returns the mode whose option is `option`, or null.
const Mode* modeByOption(const std::string& option);

/// Returns the modes `line` gives that it cannot take together: all of them
/// but one that the first takes as its option.
std::vector<const Mode*> modesTogether(const CommandLine& line);

/// The end of every console-dump file name.
inline const std::string consoleDumpSuffix = "condump.txt";

/// Returns true when `path` names a console dump: when it ends with
/// consoleDumpSuffix, case-sensitive. The one place a file is told a
/// source or a dump; a dump saved under another name is told as it is
/// read (FindingId::DumpNamedOtherwise).
bool isConsoleDump(const std::string& path);

/// Returns the status of a call of two files whose statuses are `a` and
/// `b`: the worse by meaning, 1 (an error) over 2 (warnings) over 0.
int worseStatus(int a, int b);

/// Runs `mode` on the file `path`, a source or a dump as isConsoleDump
/// tells, and returns its exit status; a kind of file the mode does not
/// read is an error of the file.
int runMode(const Mode& mode, const std::string& path, ModeContext& context);

/// Shows `failure`, an error about the file `path` unless it names a file
/// of its own: its console line on standard output (muted when quiet, and
/// left out with `consoleLine` false), its line on standard error. The one
/// place a failure gets its file before it is shown.
void showFailure(const Status& failure, const std::string& path, Reporter& reporter, bool consoleLine = true);

/// Shows each of `failures` about the file `path`, as showFailure does: the
/// console's transcript names the first only.
void showFailures(const std::vector<Status>& failures, const std::string& path, Reporter& reporter);

/// Opens `path` in the desktop shell, or says once that there is none.
void display(const std::string& path, Reporter& reporter);

/// Names the file a run wrote by its full path (a run from the desktop).
void nameInFull(const std::string& path, Reporter& reporter);

/// Warns, at `line` of the source `path`, when the script file `output`
/// (a full path) is written by an earlier source of this call, and
/// records that `path` writes it. Returns true when it warned.
bool noteOutput(const std::string& output, const std::string& path, std::int64_t line, ModeContext& context);
