// The source file that makes the menu of a script read back: the settings
// the script's form holds (its keys, its name, its line limit, the length
// of its random suffixes, its echo prefixes) and each map's and point's
// texts, each line written through the source format's owner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ImportedScript;

/// How a source tells the script's echo texts.
enum class SourceShape {
    /// The game's colour codes that begin every echo of the maps, and of a
    /// map's points, as the echo prefixes (global, and a map's own), after
    /// each blank too where the script repeats them; the rest as the names
    /// and labels.
    Readable,
    /// Each echo text whole as the name or label, without prefixes: what a
    /// script whose prefixes cannot be told apart from its texts becomes.
    Literal,
};

/// The echo prefix a group of echo texts (the maps', or one map's points')
/// begins with, and whether it is repeated after each blank.
struct EchoPrefix {
    std::string prefix;
    bool repeated = false;
};

/// Returns the longest run of the game's colour codes that every text of
/// `echoes` begins with, and with `repeated` the longest such run that also
/// follows each of their blanks (a prefix repeated after each blank).
std::string commonColourRun(const std::vector<std::string_view>& echoes, bool repeated);

/// Returns `echo` without the prefix `prefix` at its start and, when
/// `repeated`, after each blank: the text that `prefix` was put before.
std::string withoutPrefix(std::string_view echo, const std::string& prefix, bool repeated);

/// Returns the bytes of a source file that makes the menu of `script` (its
/// output the script's own name, beside which the source is written), its
/// texts told as `shape` says. The first line says it was made by an
/// import of `scriptName`.
std::string importedSource(const ImportedScript& script, SourceShape shape);
