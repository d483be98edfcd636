// A source file taken through every step before its script is committed,
// checked, played or drawn: one way for every mode, so that none reads a
// source its own way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "menu/menu.h"
#include "generator/script.h"
#include "generator/script_names.h"
#include "toolkit/finding_list.h"
#include "toolkit/status.h"

class RandomSource;

/// The steps' values, each filled as far as the steps went.
struct SourceSteps {
    std::optional<LoadedDocument> loaded;
    Menu menu;
    ScriptNames names;
    Script script;
    /// The source file's findings in the order of its lines, then the
    /// script's: warnings, and errors that still let the script be written
    /// (a key the game does not know, an output name exec cannot load).
    Findings findings;
    /// What ended the steps early, in the order to show; empty when the
    /// script is ready. Each is about the source file unless it names a
    /// file of its own; the console's transcript says the first.
    std::vector<Status> failures;
    /// Why the file is passed over, holding no menu of its own (an extract
    /// of a console dump): its one finding; none when it is not.
    std::optional<Finding> skipped;
    /// True when the file could not be opened or read to its end.
    bool unreadable() const { return loaded && !loaded->status.ok(); }
    /// True when the file was read to its end and is a source file, not a
    /// console dump under another name: a run names its output.
    bool readAsSource() const;
};

/// Takes the source file `path` through the steps into `steps`, up to the
/// first that fails: read, menu, checks, names, script in memory, and the
/// refusals a run makes before it writes. A relative output lies in the
/// folder of `outputBase` when it is not empty (beside the source for a
/// run from the desktop, beside the game's log for a follow), else in the
/// working folder. A file that holds no output setting but a console
/// dump's marker lines and names is a dump under another name, one that
/// begins as a script this program wrote is a script: its one failure says
/// so, and the findings of reading it as a source are dropped.
void prepareSource(const std::string& path, const std::string& outputBase, RandomSource& random, SourceSteps& steps);

struct ModeContext;

/// Says why the file of `steps` is passed over, when it is (its finding,
/// and its verdict in the summary): returns true then, and the mode reads
/// no further.
bool passedOver(const SourceSteps& steps, ModeContext& context);

/// Prepares the source file `path` for a mode that plays its menu (--try,
/// --page): its steps as a run makes them, its findings and failures said
/// as a run says them. Returns false when there is no menu to play, with
/// `status` the call's: 0 for a file passed over, 1 after a failure.
bool prepareMenu(const std::string& path, ModeContext& context, SourceSteps& steps, int& status);

/// The same steps for the source file `path` read already into `loaded`,
/// with what its reader found, `reading`.
void prepareRead(const std::string& path, LoadedDocument loaded, Findings reading, const std::string& outputBase,
                 RandomSource& random, SourceSteps& steps);
