// A source file taken through every step before its script is committed,
// checked or drawn: one way for every mode, so that none reads a source its
// own way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "generator/menu.h"
#include "generator/script.h"
#include "generator/script_names.h"
#include "toolkit/status.h"
#include "toolkit/warnings.h"

class Toolkit;

/// The steps' values, each filled as far as the steps went.
struct SourceSteps {
    std::optional<LoadedDocument> loaded;
    Menu menu;
    ScriptNames names;
    Script script;
    /// The source file's warnings in the order of its lines, then the
    /// script's.
    Warnings warnings;
    /// What ended the steps early, in the order to show; empty when the
    /// script is ready. The first holds the console's message; each names
    /// its file.
    std::vector<Status> failures;
    /// True when the file could not be opened or read to its end.
    bool unreadable() const { return loaded && !loaded->status.ok(); }
};

/// Takes the source file `path` through the steps into `steps`, up to the
/// first that fails: read, menu, checks, names, script in memory, and the
/// refusals a run makes before it writes. A relative output lies beside the
/// source when `besideSource`.
void prepareSource(const std::string& path, bool besideSource, Toolkit& toolkit, SourceSteps& steps);
