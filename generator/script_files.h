// The script files on disk: which targets a rendered script replaces, what
// is wrong with them, and putting them in place whole.
#pragma once

#include <string>
#include <vector>

#include "toolkit/status.h"
#include "toolkit/finding_list.h"

class Reporter;
struct Menu;
struct Script;

/// Fails with FindingId::OutputOverwritesSource when any file of `script`, not only the first, is the source file at
/// `sourcePath`, however the paths are spelled.
Status refuseToOverwriteSource(const Script& script, const std::string& sourcePath);

/// Returns the findings about the files of `script`, at the line of the
/// output setting of the source file `sourcePath`: the errors of a first
/// file the game's exec cannot run by its name (no extension, longer than
/// it keeps, a part its file system refuses); the warnings of each file that is there already and does not
/// look like a script Telvorin wrote, since the run replaces it, and each
/// file with other names (hard links), which keep the earlier file.
Findings checkScriptFiles(const Menu& menu, const Script& script, const std::string& sourcePath);

/// Returns true when the file at `path` begins as a script Telvorin wrote
/// begins: a first file (`first`) with the banner's first three lines, a
/// follow-on file with its first line; carriage returns are passed over.
/// False, with the system's reason in `reason`, when it cannot be opened.
bool looksLikeScript(const std::string& path, bool first, std::string& reason);

/// Returns the name an earlier file at `path` that Telvorin did not write
/// is kept under, where a link leads: `path` and ".bak", or ".bak.2",
/// ".bak.3", ... where such a copy is there already.
std::string keptName(const std::string& path);

/// Takes the lock of the first file's folder (waiting, with a message on
/// `reporter`, while another run holds it), then writes each file of
/// `script` aside, keeps each earlier file at a target that is no script
/// Telvorin wrote under keptName (saying so), and puts them in place of
/// their targets: the follow-on files first, the first file (the one the player
/// executes) last, so that a new first file never chains into old
/// follow-on files. Says each note of a file on `reporter` once the file is
/// written up to its place. Fails with FindingId::CannotWriteScript (the
/// file its subject, no path: the caller's source) for the first file that
/// could not be written or put in place, FindingId::CannotKeepEarlier for an
/// earlier file that could not be kept; every file not yet in place is then
/// left as it was, and nothing after the failed write is written or said.
Status commitScript(const Script& script, Reporter& reporter);

/// Tries each target of `script` as a commit would try it (a temporary
/// file made beside it and removed at once), changing nothing; sets
/// `replaces` to whether something is at each target already. Fails as
/// commitScript would for the first target that cannot be written.
Status tryScriptFiles(const Script& script, std::vector<bool>& replaces);
