#include "toolkit/findings.h"

#include <array>
#include <cstdlib>

#include "toolkit/terminal_text.h"

namespace {

constexpr Severity W = Severity::Warning;
constexpr Severity E = Severity::Error;

// The console line of an error that the transcript says in its own words,
// as a sentence.
constexpr const char* said = "ERROR : {Words}.\n";

// The rows, in the order of FindingId.
const FindingRow rows[] = {
    // The call itself.
    {FindingId::UnknownOption, E, "unknown option \"{1}\"{2?: did you mean \"{2}\"?} (see telvorin --help)", nullptr},
    {FindingId::OptionWithoutValue, E, "{1} needs a value after it (see telvorin --help)", nullptr},
    {FindingId::ModesTogether, E, "{1} and {2} do not go together: give one of them", said},
    {FindingId::OptionNotForMode, E, "{1} {2}: it goes with {3} only", said},
    {FindingId::ModeNeedsFile, E, "{1} needs the name of the file to {2}", said},
    {FindingId::ModeTakesOneFile, E, "{1} needs the name of one file to {2}, not {3}", said},
    {FindingId::ModeReadsNoDump, E, "{1} reads source files, and this file is a console dump, which has no menu", said},
    {FindingId::IntoWithoutDump, E,
     "--into puts the points of a console dump (a file whose name ends in \"{1}\") into a source file: name the dump "
     "before it",
     said},
    {FindingId::ModeReadsNoFile, E, "{1} reads the log it follows and no file besides: {2} goes without it", said},
    {FindingId::FollowNeedsInto, E,
     "--follow puts the points marked in the game into a map of a source file: give --into SOURCE and --map MAP too",
     said},
    {FindingId::MapWithoutInto, E,
     "--map names the map of the source file --into puts a dump's points into: give --into too", said},
    {FindingId::BatchWithoutFile, E, "--batch needs the names of the files to read: it asks for none", said},
    {FindingId::NoFileNamed, E, "no file was named at the prompt, so there is nothing to read", said},
    {FindingId::StandardOutputLost, E, "cannot write to standard output: {reason}", nullptr},
    {FindingId::SameOutputTwice, W,
     "{1} writes {2} too, earlier in this call, and this file's script replaces it: give each source file its own "
     "output",
     nullptr},
    {FindingId::MoreFindingsNotShown, W, "{1} more warnings are not shown: mend the ones above first", nullptr},
    {FindingId::TryNeedsTerminal, E,
     "--try reads the keys from a terminal, and standard input is none: name the keys to press with --keys, as in "
     "--keys \"F7 F7 F9\"",
     said},

    // Reading a source file.
    {FindingId::CannotOpenSource, E, "cannot open the file: {reason}",
     "ERROR : The file you indicated does not seem adequate.\n"},
    {FindingId::CannotReadToTheEnd, E, "cannot read the file to its end: {reason}", "ERROR : Cannot read {1}: {reason}\n"},
    {FindingId::SourceInDumpCase, W,
     "the file name ends in \"{1}\", not \"{2}\", so it is read as a source file, not as a console dump: to extract "
     "its points, rename it to end in \"{2}\"",
     nullptr},
    {FindingId::DumpNamedOtherwise, E,
     "{1} holds marker lines and naming instructions: it is a console dump, which a run reads as one only when its "
     "name ends in \"{2}\": rename it (to {3}, say) to extract its points",
     "ERROR : {words}.\n"},
    {FindingId::ListStartedAgain, W,
     "this line starts the list \"{1}\" again (it was started at line {2}): its items replace the earlier ones from "
     "the first on, and earlier items past them stay in the list; give each list once",
     nullptr},
    {FindingId::CarriageReturnsAlone, W,
     "the lines of this file end in a carriage return alone, without a line feed, so the whole file reads as one "
     "line: save it with Windows (CR LF) or Unix (LF) line ends",
     nullptr},
    {FindingId::TableFull, W,
     "the table is full ({1} entries): this line and every line after it are not read; split the maps over several "
     "source files",
     nullptr},
    {FindingId::SavedAsUtf16, W,
     "this file is saved as UTF-16 (Notepad's \"Unicode\"), which is not read as text: save it as ANSI or UTF-8 (in "
     "Notepad: File, Save As, Encoding)",
     nullptr},
    {FindingId::BlockCommentOpen, W,
     "this block comment is never closed: the rest of the file is a comment; end it with a line holding only \"*/\"",
     nullptr},
    {FindingId::SectionsStillOpen, W,
     "sections are still open at the end of the file (the path is \"{1}\"): a \"}\" line is missing", nullptr},
    {FindingId::ListStartWithoutEquals, W,
     "this \"{1}()\" line has no \"=\": it starts no list; write \"{1}() name = first item\"", nullptr},
    {FindingId::EntryWithoutEquals, W, "this \"{1}\" line has no \"=\": it sets nothing; write \"{1} name = value\"",
     nullptr},
    {FindingId::TooManySections, W,
     "the file opens more sections than the table has room for ({1}): this line and every line after it are not "
     "read; split the maps over several source files",
     nullptr},
    {FindingId::BraceClosesNothing, W, "more \"}\" than open sections: this one closes nothing", nullptr},
    {FindingId::ItemAfterSectionStart, W,
     "this list item is ignored, and the items right after it: the list ended at the \"{\" line before it; put the "
     "section after the list's last item",
     nullptr},
    {FindingId::LineOutsideAnyList, W,
     "this line is ignored, and the list items right after it: no list is open; start the list with \"$() name = "
     "first item\"",
     nullptr},

    // The settings.
    {FindingId::NoOutput, E,
     "no \"output\" setting names the script file to write (a line such as \"$ output = tele.cfg\")",
     "ERROR : The file you indicated does not seem adequate.\n"},
    {FindingId::NoNextMapKey, E,
     "no key_next_map setting names the key that selects the next map (a line such as \"$ key_next_map = F5\")",
     "ERROR : No next map key has been defined ! It doesn't make any sense.\n"},
    {FindingId::NoNextPointKey, E,
     "no key_next_point setting names the key that selects the next point (a line such as \"$ key_next_point = "
     "F7\")",
     "ERROR : No next point key has been defined ! It doesn't make any sense.\n"},
    {FindingId::NoGoKey, E, "no key_go setting names the key that teleports (a line such as \"$ key_go = F9\")",
     "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense."},
    {FindingId::SuffixLengthRange, E, "random_suffix_length must lie between 0 and {1}", "ERROR : {words}.\n"},
    {FindingId::OutputHoldsQuote, E, "the output file name holds a double quote, which the game cannot execute", said},
    {FindingId::OutputHoldsLineBreak, E, "the output file name holds a line break, which the game's exec cannot name",
     said},
    {FindingId::KeySplitByConsole, E,
     "the key \"{1}\" of {2} cannot be bound in the game's console, which reads a blank in it (a space, a control "
     "byte or a byte from 128 up) and so binds nothing: choose another key",
     said},
    {FindingId::KeyBindsAnother, E,
     "the key \"{1}\" of {2} cannot be bound in the game's console, which would bind the key \"{3}\" instead: "
     "choose another key",
     said},
    {FindingId::CountOutOfRange, W,
     "{1} {2} lies outside 0 to 4294967295, so the count taken is {3}: write a number in that range", nullptr},
    {FindingId::TextSettingOnNumberLine, W,
     "{1} is a text setting, but this \"%\" line gives a number, so it stays unset; write it on a \"$\" line",
     nullptr},
    {FindingId::NumberSettingOnTextLine, W,
     "{1} is a number setting, but this \"$\" line gives a text, so it stays 0; write it on a \"%\" line", nullptr},
    {FindingId::NotASetting, W, "\"{1}\" is not a setting, so this line is not read: did you mean \"{2}\"?", nullptr},

    // The menu.
    {FindingId::ListGap, W, "the list \"{1}\" has no item {2}, so this item and the ones after it are never read",
     nullptr},
    {FindingId::MapWithoutSection, W,
     "the map \"{1}\" has no section \"{ {1}\", so it has no name and no points{2?: did you mean the section "
     "\"{2}\"?}",
     nullptr},
    {FindingId::PointWithoutSeparator, W,
     "this point has no \";\" between its label and its coordinates, so it teleports to \"{1}\"", nullptr},
    {FindingId::SectionOfNoMap, W,
     "no map in the list \"maps\" names the section \"{1}\", so it is not written into the script", nullptr},
    {FindingId::MapWithoutPoints, W,
     "the map \"{1}\" has no points, so its keys show its name and teleport nowhere: give its section a list \"$() "
     "points = LABEL ; X Y Z\"",
     nullptr},
    {FindingId::NotCoordinates, W,
     "the coordinates \"{1}\" of point \"{2}\" are not three to five numbers (x y z, then the view angles), so the "
     "game cannot teleport there",
     nullptr},
    {FindingId::SamePlace, W,
     "the point \"{1}\" of map \"{2}\" is at the place of point \"{3}\" (line {4}): one of the two is likely pasted "
     "twice or mistyped",
     nullptr},
    {FindingId::UnknownKey, E, "\"{1}\" is no key the game knows, so {2} binds nothing{3?: did you mean \"{3}\"?}",
     nullptr},
    {FindingId::KeyGivenTwice, W,
     "{1} (line {2}) and {3} are both the key \"{4}\", which does one thing in the game: give each its own key",
     nullptr},
    {FindingId::NotAMapSetting, W,
     "\"{1}\" is not a setting of a map section, so this line is not read{2?: did you mean \"{2}\"?| (a map section "
     "has name, echo_point_prefix and points)}",
     nullptr},
    {FindingId::MapSectionAgain, W,
     "the section \"{1}\" is given again (first at line {2}): what it sets again replaces the first one's, and a list "
     "given again starts over at its first item",
     nullptr},
    {FindingId::NotConsoleSafe, W,
     "{1} \"{2}\"{3} is written into the script as \"{4}\": a double quote, \";\", line break or NUL byte in it would "
     "cut the menu's commands short or run commands of its own in the game, and \"//\" or \"/*\" would start a "
     "comment",
     nullptr},
    {FindingId::NotConsoleSafeName, W,
     "{1} \"{2}\"{3} is written into the script as \"{4}\": a double quote, \";\", line break or NUL byte in it would "
     "cut the menu's commands short or run commands of its own in the game, and \"//\" or \"/*\" would start a "
     "comment, and a blank, a backslash or a byte the game reads as a blank (a control byte or a byte from 128 up) "
     "would break the variable name",
     nullptr},
    {FindingId::NotConsoleSafeKey, W,
     "{1} \"{2}\"{3} is written into the script as \"{4}\": a double quote, \";\", line break or NUL byte in it would "
     "cut the menu's commands short or run commands of its own in the game, and \"//\" or \"/*\" would start a "
     "comment, and a blank would bind the key to another command",
     nullptr},
    {FindingId::NotShownByGame, W,
     "{1} \"{2}\"{3} holds bytes the game does not show (it shows ASCII letters, digits and signs only), so it shows "
     "as \"{4}\"",
     nullptr},
    {FindingId::TooManyVariables, W,
     "the script creates {1} console variables; engines of the game hold 1024 to 8192 in all, their own several "
     "hundred included: a game that stops with \"Too many cvars\" needs fewer points per script",
     nullptr},
    {FindingId::SharedVariables, W,
     "the maps \"{1}\"{2? (line {2})} and \"{3}\" would share their console variables (\"{4}_...\"), whose names the "
     "game compares without letter case: this map's get the tail \"{5}\" to set them apart",
     nullptr},

    // The script files.
    {FindingId::OutputOverwritesSource, E, "the output file would overwrite the source file", said},
    {FindingId::OutputWithoutExtension, E,
     "the output file \"{1}\" has no extension, and the game's exec adds \".cfg\" to a name without one, so it runs "
     "neither this file nor its follow-on files: name it \"{1}.cfg\"",
     nullptr},
    {FindingId::ScriptNameTooLong, E,
     "the script file name \"{1}\" is {2} characters long, and the game's exec keeps {3}, so it looks for another "
     "file: name the output with fewer characters",
     nullptr},
    {FindingId::OutputRefusedByGame, E,
     "the output file name \"{1}\" holds \"{2}\", which the game's file system refuses, so exec cannot run it: "
     "rename it",
     nullptr},
    {FindingId::ScriptHasOtherNames, W,
     "the file {1} has other names (hard links), and the run replaces this name only: the others keep the earlier "
     "script",
     nullptr},
    {FindingId::ScriptUnreadable, W,
     "the file {1} exists and cannot be read ({reason}), so whether it is a script Telvorin wrote is unknown, and the "
     "run replaces it: name another output file to keep it",
     nullptr},
    {FindingId::NotAScriptOfOurs, W,
     "the file {1} exists and does not look like a script Telvorin wrote, and the run replaces it: name another output "
     "file to keep it",
     nullptr},
    {FindingId::LineTooLongForConsole, W,
     "this line is longer than the {1} characters the game's console runs, so the console cuts it and this menu entry "
     "breaks: shorten the names and labels it holds",
     nullptr},
    {FindingId::MoreLinesTooLong, W, "{1} more lines are longer than {2} characters", nullptr},
    {FindingId::ScriptTooLargeForConsole, W,
     "this script file is {1} bytes, and the game's console runs a file only when it fits in its {2}-byte buffer "
     "with one byte more and the commands still queued beside it, so the game may run none of it: set max_lines to "
     "{3} or less to spread the script over several files",
     nullptr},
    {FindingId::CannotWriteScript, E, "cannot write {1}: {reason}", "ERROR : Cannot write the script file {1}\n"},

    // A console dump.
    {FindingId::CannotOpenDump, E, "cannot open the console dump: {reason}", "Error opening condump file...\n"},
    {FindingId::MarkerWithoutBracket, W,
     "this marker line does not end with \")\" as the game writes it, so its last character is taken for the "
     "bracket and its coordinates are \"{1}\"",
     nullptr},
    {FindingId::NameAfterName, W,
     "this name follows the name \"{1}\" with no marker line between, so both points are at the place of one marker "
     "({2}): mark each point before naming it",
     nullptr},
    {FindingId::EmptyName, W,
     "this naming instruction names nothing after \"{1}\", so its point has an empty label: write the name after it",
     nullptr},
    {FindingId::NameBeforeMarker, W,
     "this name comes before any marker line (\"{1}...)\"), so its point is \"{2}\": mark the point in the game "
     "before naming it",
     nullptr},
    {FindingId::NamedAgainElsewhere, W,
     "the point \"{1}\" was named at line {2} already, at another place ({3}): both are extracted, and --into keeps "
     "this one, the later",
     nullptr},
    {FindingId::DumpCarriageReturnsAlone, W,
     "the lines of this file end in a carriage return alone, without a line feed, so the whole file reads as one "
     "line, in which no marker or name is found: save it with Windows (CR LF) or Unix (LF) line ends",
     nullptr},
    {FindingId::DumpLineTooLong, W,
     "this line is longer than {1} bytes: only its first {1} are read, so a marker or a name after them is missed",
     nullptr},
    {FindingId::NameWithSemicolon, W,
     "the point name \"{1}\" is written with commas for its \";\", which would end the name in a source file",
     nullptr},
    {FindingId::DumpWithoutPoints, W,
     "this dump holds no marker line and no name, so the extract file {1} of an earlier dump is kept as it was",
     nullptr},
    {FindingId::ExtractHasOtherNames, W,
     "the file {1} has other names (hard links), and the run replaces this name only: the others keep the earlier "
     "extract",
     nullptr},
    {FindingId::ExtractOverwritesDump, E, "the extract file would overwrite the console dump", said},
    {FindingId::CannotWriteExtract, E, "cannot write {1}: {reason}", "ERROR : Cannot write the extract file {1}\n"},

    // --into.
    {FindingId::IntoSourceNotAFile, E, "{1} is {reason}, not a file that --into can edit: it stays as it was",
     "ERROR : The source file {1} is not a file that --into can edit: it stays as it was.\n"},
    {FindingId::IntoNeedsMap, E, "--into needs the map to put the points into: --map NAME. The maps of {1}: {2}", said},
    {FindingId::IntoSourceReadOnly, E, "the source file {1} is read-only: it stays as it was", said},
    {FindingId::IntoUnsafe, E,
     "--into cannot put the points into the source file safely: {1}. The source file stays as it was: paste the "
     "points from {2} by hand",
     said},
    {FindingId::MapNameUnwritable, E, "the map name \"{1}\" cannot be written into a source file: {2}", said},
    {FindingId::NoMapsList, E,
     "the source file has no list \"maps\" to add the map to: start one with a line such as \"$() maps = {1}\"", said},
    {FindingId::IntoSourceHasOtherNames, W,
     "this file has other names (hard links), and --into replaces this name only: the others keep the earlier source",
     nullptr},
    {FindingId::LabelUnwritable, E,
     "the point \"{1}\" (line {2} of the dump) cannot be written into the source file: in its {3}, {4}; rename the "
     "point, or give the file another line-break sign",
     said},
    {FindingId::MapDiffersInCase, E,
     "the map \"{1}\" differs from the map \"{2}\" of the source file in letter case only, and the game would give "
     "both one set of console variables: did you mean \"{2}\"?",
     said},
    {FindingId::MapAdded, W, "the map \"{1}\" is not in the list maps, so it is added to it{2?: did you mean \"{2}\"?}",
     nullptr},
    {FindingId::CannotWriteSource, E, "cannot write {1}: {reason}", "ERROR : Cannot write the source file {1}\n"},

    // --plot.
    {FindingId::PictureOverwritesInput, E, "the picture would overwrite {1}", said},
    {FindingId::NoMapsToDraw, E, "no list \"maps\" names a map to draw (a line such as \"$() maps = base/arena1\")",
     "ERROR : {1} has no maps to draw.\n"},
    {FindingId::CannotWritePicture, E, "cannot write {1}: {reason}", "ERROR : Cannot write the picture {1}\n"},

    // --check's walk.
    {FindingId::GameDiffersFromMenu, E, "{1}", "ERROR : {1}\n"},
    {FindingId::MoreStepsDiffer, E, "and {1} more steps where the game differs from the menu", "ERROR : {words}\n"},
};

static_assert(sizeof rows / sizeof rows[0] == static_cast<std::size_t>(FindingId::Count),
              "a row for every finding");

// The text from `at` (just after a "{") to its matching "}", and where
// it ends; npos when it does not end.
std::size_t matchingBrace(const std::string& text, std::size_t at) {
    int depth = 1;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return i;
    }
    return std::string::npos;
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string fill(const std::string& text, const std::vector<std::string>& subjects, const std::string& reason,
                 const std::string& words) {
    std::string filled;
    filled.reserve(text.size() + 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            filled += text[i];
            continue;
        }
        const std::size_t end = matchingBrace(text, i + 1);
        const std::string inside = end == std::string::npos ? std::string() : text.substr(i + 1, end - i - 1);
        std::size_t digits = 0;
        while (digits < inside.size() && inside[digits] >= '0' && inside[digits] <= '9') ++digits;
        const auto subject = [&subjects, &inside, digits]() -> const std::string& {
            static const std::string none;
            const auto n = static_cast<std::size_t>(std::atoi(inside.substr(0, digits).c_str()));
            return n >= 1 && n <= subjects.size() ? subjects[n - 1] : none;
        };
        if (digits > 0 && digits == inside.size()) {
            filled += subject();
        } else if (digits > 0 && inside[digits] == '?') {
            // "{N?A|B}": the bar at the top level of the inside parts them.
            std::size_t bar = std::string::npos;
            int depth = 0;
            for (std::size_t k = digits + 1; k < inside.size() && bar == std::string::npos; ++k) {
                if (inside[k] == '{') ++depth;
                if (inside[k] == '}') --depth;
                if (inside[k] == '|' && depth == 0) bar = k;
            }
            const std::string given = inside.substr(digits + 1, bar == std::string::npos ? std::string::npos : bar - digits - 1);
            const std::string otherwise = bar == std::string::npos ? std::string() : inside.substr(bar + 1);
            filled += fill(subject().empty() ? otherwise : given, subjects, reason, words);
        } else if (inside == "reason") {
            filled += reason;
        } else if (inside == "words") {
            filled += words;
        } else if (inside == "Words") {
            filled += capitalised(words);
        } else {
            filled += text[i];  // a brace of the words themselves
            continue;
        }
        i = end;
    }
    return filled;
}

}  // namespace

const FindingRow& findingRow(FindingId id) { return rows[static_cast<std::size_t>(id)]; }

std::string fillPlaceholders(const char* text, const std::vector<std::string>& subjects, const std::string& reason,
                             const std::string& words) {
    return fill(text, subjects, reason, words);
}

std::string Finding::words() const { return fill(findingRow(id).words, subjects, reason, std::string()); }

namespace {

// `text` (a row's template) filled with the subjects, the reason and the
// words of `finding` as a terminal may show them; the template's own line
// feeds kept.
std::string shownFilled(const char* text, const Finding& finding) {
    std::vector<std::string> subjects;
    for (const std::string& subject : finding.subjects) subjects.push_back(shownOnTerminal(cutText(subject, quotedLength)));
    const std::string reason = shownOnTerminal(finding.reason);
    return fill(text, subjects, reason, fill(findingRow(finding.id).words, subjects, reason, std::string()));
}

// "PATH:LINE", or "PATH", or "telvorin", safe for a terminal.
std::string placeOf(const Finding& finding) {
    std::string place = shownOnTerminal(finding.path.empty() ? std::string("telvorin") : finding.path);
    if (finding.line != 0) place += ":" + std::to_string(finding.line);
    return place;
}

}  // namespace

std::string Finding::consoleText() const {
    const char* text = findingRow(id).console;
    return text == nullptr || !console ? std::string() : shownFilled(text, *this);
}

std::string findingLine(const Finding& finding) {
    return placeOf(finding) + (finding.severity() == Severity::Error ? ": error: " : ": warning: ") +
           shownFilled("{words}", finding);
}

std::string cutText(std::string text, std::size_t most) {
    if (text.size() <= most) return text;
    // Cut between two letters, not inside one.
    std::size_t cut = most - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

std::string summaryLine(const Finding& finding) {
    return cutText(placeOf(finding) + ": " + shownFilled("{words}", finding), summaryLineLength);
}

std::string errorListingLine(const Finding& finding) {
    const char* text = findingRow(finding.id).console;
    std::string line = shownFilled(text == nullptr ? "ERROR : {words}\n" : text, finding);
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}
