// Every warning and error of the table of findings, met as a user meets it:
// one file that gives it, run in every mode that reads that kind of file.
// Each mode says it in the same words and with the same severity, on
// standard error and in the summary, and its status follows the severity.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/findings.h"

namespace {

// The modes that read a file, as a user starts each.
const std::vector<std::string> run = {"--batch"};
// Each of these vectors holds the leading arguments of one mode. with() puts the file name and any
// extra arguments after them, so in every call built from a mode its own options come first.
const std::vector<std::string> check = {"--check"};
// The plot and page modes carry --no-open in every call built from them, as does the page vector
// below.
const std::vector<std::string> plot = {"--plot", "--no-open"};
// The value of --keys is an empty string, so with(play, "menu.txt") gives {"--try", "--keys", "",
// "menu.txt"}: the file follows the empty value. The --try row without a terminal spells its call
// out instead, because it must leave --keys out.
const std::vector<std::string> play = {"--try", "--keys", ""};
// The page mode's arguments match plot's in form, so sourceModes and dumpModes can append both in
// the same way.
const std::vector<std::string> page = {"--page", "--no-open"};

// One row: a file (or files) that gives the finding, the modes that must
// say it and how each is started around the file, and the line it is.
struct Row {
    // The finding the row must produce. The test collects every row's id in a set and then checks
    // that each id of the table, apart from the ones it skips, was met by at least one row.
    FindingId id;
    // A short description that starts each call's SCOPED_TRACE, ahead of the call's arguments, so
    // a failing expectation shows which row and call it came from.
    const char* what;
    // Fills a fresh TempFolder with the files the row needs. It runs once before every call of the
    // row, each call in its own folder, so no call sees what an earlier one wrote.
    std::function<void(const TempFolder&)> setup;
    // The test runs each inner vector as one call and checks the same line, summary and status for
    // it.
    std::vector<std::vector<std::string>> calls;  ///< each call's arguments, whole
    // The exact text of the finding as one whole line of standard error. The first "FOLDER" in it
    // is replaced by the canonical path of the call's folder before it is compared.
    std::string line;                             ///< its line on standard error
    /// The status of each call, where the file gives other errors too (-1:
    /// as the severity says: 1 for an error, 2 for a check's warning, else 0).
    int status = -1;
    // Copied for each call. The test then overwrites its folder and arguments, so a row sets only
    // the wrapper, limit, input or user here.
    Invocation invocation{};  ///< a wrapper, a limit, standard input
    /// A follow, which runs until it is stopped: once it has said the line,
    /// it is stopped as a service manager stops it (SIGTERM).
    bool follows = false;
};

// `mode` around the file `file`.
std::vector<std::string> with(const std::vector<std::string>& mode, const std::string& file,
                              const std::vector<std::string>& more = {}) {
    // The mode's vector is copied, so the shared mode constants stay unchanged.
    std::vector<std::string> call = mode;
    // The file goes right after the mode's options and before `more`. For example, with(run,
    // "condump.txt", {"--into", "menu.txt"}) gives {"--batch", "condump.txt", "--into",
    // "menu.txt"}.
    call.push_back(file);
    // Extra arguments such as --into and --map come last, after the file.
    call.insert(call.end(), more.begin(), more.end());
    // The result is a whole argument list, as Row::calls expects.
    return call;
}

// The calls of every mode that reads a source file `file`; without the
// picture, which draws a menu whose settings a run could not use.
std::vector<std::vector<std::string>> sourceModes(const std::string& file = "menu.txt", bool picture = true) {
    // Run, check and play always read the file. The order here is only the order the calls are
    // made in.
    std::vector<std::vector<std::string>> calls = {with(run, file), with(check, file), with(play, file)};
    // Rows whose source lacks a setting, or breaks one, pass picture = false and leave out plot
    // and page.
    if (picture) calls.push_back(with(plot, file));
    // Page is added under the same condition as plot, so the two picture modes are always tested
    // together.
    if (picture) calls.push_back(with(page, file));
    return calls;
}

// The dump modes leave out play, because --try refuses a console dump, as the ModeReadsNoDump row
// expects.
std::vector<std::vector<std::string>> dumpModes(const std::string& file = "condump.txt") {
    // Each call names the dump file alone. Rows that need --into build their calls with intoModes
    // instead.
    return {with(run, file), with(check, file), with(plot, file), with(page, file)};
}

// Builds a setup that writes each named file with its content into the folder. An empty map writes
// nothing, which leaves the named file absent.
std::function<void(const TempFolder&)> files(std::map<std::string, std::string> contents) {
    // The map is captured by value, so the setup can run long after the call to files() that built
    // it. It runs once for each call of the row.
    return [contents](const TempFolder& folder) {
        // The files are written in the std::map's name order. No row's setup depends on that
        // order.
        for (const auto& [name, content] : contents) writeFile(folder / name, content);
    };
}

// The common case: a single source file called menu.txt. This is the default file name of
// sourceModes.
std::function<void(const TempFolder&)> source(const std::string& content) { return files({{"menu.txt", content}}); }

// The line of the summary that names the finding of `line`, a line of
// standard error: without its severity, cut as the summary cuts it.
std::string summaryForm(const std::string& line) {
    // Works on a copy of the standard error line. Only the first severity word found at the line's
    // head is taken out.
    std::string form = line;
    // " error:" is tried before " warning:". The loop stops at the first one removed.
    for (const char* severity : {" error:", " warning:"}) {
        // The severity words begin with a space, so a match is the word itself and not a part of a
        // longer one.
        const std::size_t at = form.find(severity);
        // The tag counts only if it starts at or before the first blank, that is, right after the
        // location. For "menu.txt:9: warning: x" the first blank sits just before "warning:", so
        // the tag is removed. A " warning:" inside the message further on is kept.
        if (at != std::string::npos && at <= form.find(' ')) {
            // Removing the tag with its leading space leaves "menu.txt:9: x", since the blank
            // before the message stays.
            form.erase(at, std::string(severity).size());
            // At most one severity is taken out of a line.
            break;
        }
    }
    // A form longer than summaryLineLength keeps its first summaryLineLength - 3 characters and
    // gets "...", so it is exactly summaryLineLength long. A form at or under that length is left
    // whole.
    if (form.size() > summaryLineLength) form = form.substr(0, summaryLineLength - 3) + "...";
    // Summary lines are indented by four spaces and end in a line feed. The test finds this whole
    // form as a substring of the summary.
    return "    " + form + "\n";
}

// The settings that open every hand-built menu. menuOf and the rows that spell out "$() maps =
// ..." after head count their expected line numbers from the line after it.
const std::string head = minimalSettings;
// A menu with one map whose section is `section` (its lines), from line 5
// of the file: "$() maps = m" is line 5, "{ m" line 6, `section` from 7.
std::string menuOf(const std::string& section) { return head + "$() maps = m\n{ m\n" + section + "}\n"; }
const std::string points = "$() points = A ; 1 2 3 0\nB ; 4 5 6 0\n";

// Builds the whole table anew on each call. The test calls it once and runs every call of every
// row.
std::vector<Row> rows() {
    std::vector<Row> rows;
    // Rows are taken by value and moved into the vector, so each row literal below can be passed
    // straight in.
    const auto add = [&rows](Row row) { rows.push_back(std::move(row)); };

    // The call itself: no file is read.
    add({FindingId::UnknownOption, "a misspelt option", source(minimalSource), {{"--chek", "menu.txt"}},
         "telvorin: error: unknown option \"--chek\": did you mean \"--check\"? (see telvorin --help)"});
    // The option --keys stands last, with no value after it.
    add({FindingId::OptionWithoutValue, "an option without its value", source(minimalSource), {{"menu.txt", "--keys"}},
         "telvorin: error: --keys needs a value after it (see telvorin --help)"});
    // The message names the two modes in the order the call gives them.
    add({FindingId::ModesTogether, "two modes", source(minimalSource), {{"--plot", "--try", "menu.txt"}},
         "telvorin: error: --plot and --try do not go together: give one of them"});
    // --keys goes with --try only, so giving it to --check is refused before any file is read.
    add({FindingId::OptionNotForMode, "--keys without --try", source(minimalSource), {{"--check", "menu.txt", "--keys", "F7"}},
         "telvorin: error: --keys names the keys --try presses: it goes with --try only"});
    // The call holds no file name at all, only the mode.
    add({FindingId::ModeNeedsFile, "--plot without a file", source(minimalSource), {{"--plot"}},
         "telvorin: error: --plot needs the name of the file to picture"});
    // The same file named twice still counts as two files, so the message ends "not 2".
    add({FindingId::ModeTakesOneFile, "--try of two files", source(minimalSource),
         {{"--try", "menu.txt", "menu.txt", "--keys", "F5"}}, "telvorin: error: --try needs the name of one file to play, not 2"});
    // The dump's name ends in condump.txt, so it is read as a console dump, and --try does not
    // read dumps.
    add({FindingId::ModeReadsNoDump, "--try of a dump", files({{"condump.txt", roofDump}}), {{"--try", "condump.txt", "--keys", "F5"}},
         "condump.txt: error: --try reads source files, and this file is a console dump, which has no menu"});
    // --into follows a source file here, where a console dump is needed.
    add({FindingId::IntoWithoutDump, "--into after a source", source(minimalSource),
         {{"--batch", "menu.txt", "--into", "menu.txt", "--map", "m"}},
         "telvorin: error: --into puts the points of a console dump (a file whose name ends in \"condump.txt\") into a "
         "source file: name the dump before it"});
    // The source file named after --map is one file more than --follow takes.
    add({FindingId::ModeReadsNoFile, "--follow with a file", source(minimalSource),
         {{"--follow", "qconsole.log", "--into", "menu.txt", "--map", "m", "menu.txt"}},
         "telvorin: error: --follow reads the log it follows and no file besides: menu.txt goes without it"});
    // --follow is given its log but no --into.
    add({FindingId::FollowNeedsInto, "--follow without --into", source(minimalSource), {{"--follow", "qconsole.log"}},
         "telvorin: error: --follow puts the points marked in the game into a source file: give --into SOURCE too (and "
         "--map MAP for a map of your choice)"});
    // A dump with --map but no --into. The message asks for --into.
    add({FindingId::MapWithoutInto, "--map alone", files({{"condump.txt", roofDump}}), {{"--batch", "condump.txt", "--map", "m"}},
         "telvorin: error: --map names the map of the source file --into puts a dump's points into: give --into too"});
    // --batch with no file names after it.
    add({FindingId::BatchWithoutFile, "--batch alone", source(minimalSource), {{"--batch"}},
         "telvorin: error: --batch needs the names of the files to read: it asks for none"});
    {
        // With --no-pause and no file named, the program reads a file name from standard input.
        // The single line feed given as input below answers the prompt with an empty line.
        Row row{FindingId::NoFileNamed, "an empty line at the prompt", source(minimalSource), {{"--no-pause"}},
                "telvorin: error: no file was named at the prompt, so there is nothing to read"};
        // One empty line, so the prompt gets a name of nothing.
        row.invocation.input = "\n";
        add(row);
    }
    {
        // Only run and check are called, each with its output sent to a full device.
        Row row{FindingId::StandardOutputLost, "standard output on a full disk", source(minimalSource),
                {with(run, "menu.txt"), with(check, "menu.txt")},
                "telvorin: error: cannot write to standard output: No space left on device"};
        // The shell replaces itself with the program and its arguments ("$0" and "$@"), with
        // standard output redirected to /dev/full. Every write to /dev/full fails with "No space
        // left on device".
        row.invocation.wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
        // The wrapper is stored in the row's invocation, so each call of the row gets it.
        add(row);
    }
    // Both files use the default output, so the second one names the first. "FOLDER" in the
    // expected line becomes the folder's canonical path when the test runs.
    add({FindingId::SameOutputTwice, "two sources of one output",
         files({{"menu.txt", minimalSource}, {"other.txt", minimalSource}}),
         {{"--batch", "menu.txt", "other.txt"}, {"--check", "menu.txt", "other.txt"}},
         "other.txt:1: warning: menu.txt writes " + std::string("FOLDER/tele.cfg") +
             " too, earlier in this call, and this file's script replaces it: give each source file its own output"});
    {
        // minimalSource is followed by 10001 lines "$ x". Each of them lacks "=", which the
        // EntryWithoutEquals row below shows is a warning of its own.
        std::string many = minimalSource;
        // Warnings past those shown are counted in one line, and the expected line counts exactly
        // one of them.
        for (int i = 0; i < 10001; ++i) many += "$ x\n";
        // The count line is a warning, so the status follows the usual rule: 2 under --check and 0
        // in the other modes.
        add({FindingId::MoreFindingsNotShown, "ten thousand and one warnings", source(many), sourceModes(),
             "menu.txt: warning: 1 more warnings are not shown: mend the ones above first"});
    }
    {
        // --try is called with no --keys, so its keys would have to come from a terminal. The
        // message says standard input is none.
        Row row{FindingId::TryNeedsTerminal, "--try without a terminal", source(minimalSource), {{"--try", "menu.txt"}},
                "telvorin: error: --try reads the keys from a terminal, and standard input is none: name the keys to "
                "press with --keys, as in --keys \"F7 F7 F9\""};
        // The row uses the default invocation, with no input given.
        add(row);
    }

    // Reading a source file.
    add({FindingId::CannotOpenSource, "a source that is not there", source(minimalSource), sourceModes("none.txt"),
         "none.txt: error: cannot open the file: No such file or directory"});
    {
        // An empty path means no strace is at hand for the tests. The row is then left out here,
        // and the final loop skips its id.
        const std::string strace = straceForTests();
        // Only run and check are called, each under strace.
        Row row{FindingId::CannotReadToTheEnd, "a read that fails", source(minimalSource),
                {with(run, "menu.txt"), with(check, "menu.txt")},
                "menu.txt: error: cannot read the file to its end: Input/output error"};
        // The first read of the source (after the program's own files).
        row.invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-P", "menu.txt", "-e", "trace=read",
                                  "-e", "inject=read:error=EIO"};
        // Added only when strace was found.
        if (!strace.empty()) add(row);
    }
    // The name ends in the dump's name in capitals, so it is read as a source and warned about.
    // Since minimalSource is a valid source, every source mode still reads it.
    add({FindingId::SourceInDumpCase, "a source named as a dump in capitals", files({{"CONDUMP.TXT", minimalSource}}),
         sourceModes("CONDUMP.TXT"),
         "CONDUMP.TXT:1: warning: the file name ends in \"CONDUMP.TXT\", not \"condump.txt\", so it is read as a source "
         "file, not as a console dump: to extract its points, rename it to end in \"condump.txt\""});
    // The content is a dump, but the name does not end in condump.txt, so the dump is read as a
    // source and the run stops with an error.
    add({FindingId::DumpNamedOtherwise, "a dump saved as dump2.txt", files({{"dump2.txt", roofDump}}), sourceModes("dump2.txt"),
         "dump2.txt: error: dump2.txt holds marker lines and naming instructions: it is a console dump, which a run "
         "reads as one only when its name ends in \"condump.txt\": rename it (to dump2_condump.txt, say) to extract its "
         "points"});
    add({FindingId::ListStartedAgain, "a list started again",
         source(menuOf("$() points = A ; 1 2 3 0\n$() points = B ; 4 5 6 0\n")), sourceModes(),
         "menu.txt:8: warning: this line starts the list \"points\" again (it was started at line 7): its items replace "
         "the earlier ones from the first on, and earlier items past them stay in the list; give each list once"});
    {
        // Every line feed of the minimal source becomes a lone carriage return.
        std::string alone = minimalSource;
        // Each character is changed in place, so the file keeps its length.
        for (char& c : alone)
            if (c == '\n') c = '\r';
        // The whole file reads as one line, so it gives errors besides this warning. The status is
        // therefore fixed at 1 for every mode, and the picture modes are left out.
        add({FindingId::CarriageReturnsAlone, "lines that end in a carriage return alone", source(alone),
             sourceModes("menu.txt", false),
             "menu.txt:1: warning: the lines of this file end in a carriage return alone, without a line feed, so the "
             "whole file reads as one line: save it with Windows (CR LF) or Unix (LF) line ends",
             1});
    }
    {
        // minimalSource stores six entries: the table is full after 10994 more.
        const std::string full = minimalSource + repeated("$ x = 1\n", 10994) + "$ y = 2\n";
        add({FindingId::TableFull, "a table filled", source(full), sourceModes(),
             "menu.txt:11003: warning: the table is full (11000 entries): this line and every line after it are not "
             "read; split the maps over several source files"});
    }
    // A UTF-16 little-endian byte-order mark and the source in UTF-16. It gives other errors too,
    // so the status is fixed at 1 and the picture modes are left out.
    add({FindingId::SavedAsUtf16, "a source saved as UTF-16", source("\xFF\xFE" + utf16(minimalSource)), sourceModes("menu.txt", false),
         "menu.txt:1: warning: this file is saved as UTF-16 (Notepad's \"Unicode\"), which is not read as text: save it "
         "as ANSI or UTF-8 (in Notepad: File, Save As, Encoding)",
         1});
    add({FindingId::BlockCommentOpen, "a block comment never closed", source(minimalSource + "/* notes\n"), sourceModes(),
         "menu.txt:9: warning: this block comment is never closed: the rest of the file is a comment; end it with a "
         "line holding only \"*/\""});
    add({FindingId::SectionsStillOpen, "a section never closed", source(head + "$() maps = m\n{ m\n" + points),
         sourceModes(),
         "menu.txt:6: warning: sections are still open at the end of the file (the path is \"m.\"): a \"}\" line is "
         "missing"});
    // A "%()" line with a name but no "=".
    add({FindingId::ListStartWithoutEquals, "a list start without \"=\"", source(minimalSource + "%() stray\n"),
         sourceModes(), "menu.txt:9: warning: this \"%()\" line has no \"=\": it starts no list; write \"%() name = first item\""});
    // A "$" line with a name but no "=". This is the same kind of line the ten-thousand-warnings
    // row repeats.
    add({FindingId::EntryWithoutEquals, "a setting without \"=\"", source(minimalSource + "$ note\n"), sourceModes(),
         "menu.txt:9: warning: this \"$\" line has no \"=\": it sets nothing; write \"$ name = value\""});
    // 44000 lines "{ a" open far more sections than the table holds. The warning is given once, at
    // the first line that does not fit.
    add({FindingId::TooManySections, "more sections than the table holds",
         source(minimalSource + repeated("{ a\n", 44000)), sourceModes(),
         "menu.txt:44007: warning: the file opens more sections than the table has room for (44000): this line and every "
         "line after it are not read; split the maps over several source files"});
    // One "}" more than minimalSource leaves open.
    add({FindingId::BraceClosesNothing, "a \"}\" too many", source(minimalSource + "}\n"), sourceModes(),
         "menu.txt:9: warning: more \"}\" than open sections: this one closes nothing"});
    add({FindingId::ItemAfterSectionStart, "an item after a \"{\"",
         source(head + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n{ inner\nB ; 4 5 6 0\n}\n}\n"), sourceModes(),
         "menu.txt:9: warning: this list item is ignored, and the items right after it: the list ended at the \"{\" line "
         "before it; put the section after the list's last item"});
    // A second "{" keeps in mind the list the first one ended.
    add({FindingId::ItemAfterSectionStart, "an item after two \"{\"",
         source(head + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n{ inner\n{ deeper\nB ; 4 5 6 0\n}\n}\n}\n"),
         sourceModes(),
         "menu.txt:10: warning: this list item is ignored, and the items right after it: the list ended at the \"{\" line "
         "before it; put the section after the list's last item"});
    add({FindingId::LineOutsideAnyList, "a line outside any list", source(minimalSource + "$ note = 1\nstray\n"),
         sourceModes(), "menu.txt:10: warning: this line is ignored, and the list items right after it: no list is open; start the list "
         "with \"$() name = first item\""});

    // The settings.
    const std::string map = "$() maps = m\n{ m\n" + points + "}\n";
    // The required keys and a map are given, but there is no output line. The missing setting is
    // named without a line number.
    add({FindingId::NoOutput, "no output", source(requiredKeys + map), sourceModes("menu.txt", false),
         "menu.txt: error: no \"output\" setting names the script file to write (a line such as \"$ output = tele.cfg\")"});
    // This row and the two after it each leave out one of the three keys and give the other
    // settings, so each gives exactly the one missing-key error.
    add({FindingId::NoNextMapKey, "no next map key", source("$ output = tele.cfg\n$ key_next_point = F7\n$ key_go = F9\n" + map),
         sourceModes("menu.txt", false),
         "menu.txt: error: no key_next_map setting names the key that selects the next map (a line such as \"$ "
         "key_next_map = F5\")"});
    // key_next_point is the key left out here.
    add({FindingId::NoNextPointKey, "no next point key", source("$ output = tele.cfg\n$ key_next_map = F5\n$ key_go = F9\n" + map),
         sourceModes("menu.txt", false),
         "menu.txt: error: no key_next_point setting names the key that selects the next point (a line such as \"$ "
         "key_next_point = F7\")"});
    // key_go is the key left out here.
    add({FindingId::NoGoKey, "no go key", source("$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n" + map),
         sourceModes("menu.txt", false),
         "menu.txt: error: no key_go setting names the key that teleports (a line such as \"$ key_go = F9\")"});
    // 65 is one past the top of the allowed range.
    add({FindingId::SuffixLengthRange, "a suffix too long", source(minimalSource + "% random_suffix_length = 65\n"),
         sourceModes("menu.txt", false), "menu.txt:9: error: random_suffix_length must lie between 0 and 64"});
    add({FindingId::OutputHoldsQuote, "an output with a double quote", source("$ output = te\"le.cfg\n" + requiredKeys + map),
         sourceModes("menu.txt", false),
         "menu.txt:1: error: the output file name holds a double quote, which the game cannot execute"});
    add({FindingId::OutputHoldsLineBreak, "an output with a line break", source("#CR = ||\n$ output = te||le.cfg\n" + requiredKeys + map),
         sourceModes("menu.txt", false),
         "menu.txt:2: error: the output file name holds a line break, which the game's exec cannot name"});
    // The blank between "F6" and "kill" is the blank the message names.
    add({FindingId::KeySplitByConsole, "a key with a blank", source(minimalSource + "$ key_previous_map = F6 kill\n"),
         sourceModes("menu.txt", false),
         "menu.txt:9: error: the key \"F6 kill\" of key_previous_map cannot be bound in the game's console, which reads "
         "a blank in it (a space, a control byte or a byte from 128 up) and so binds nothing: choose another key"});
    // A key written as double quotes. The message names the key the game's console would bind
    // instead.
    add({FindingId::KeyBindsAnother, "a key that is a double quote", source(minimalSource + "$ key_previous_map = \"\"\"\n"),
         sourceModes("menu.txt", false),
         "menu.txt:9: error: the key \"\"\" of key_previous_map cannot be bound in the game's console, which would bind "
         "the key \"'\" instead: choose another key"});
    // -1 lies below the range, so the count taken is the top of the range, 4294967295.
    add({FindingId::CountOutOfRange, "a negative line limit", source(minimalSource + "% max_lines = -1\n"), sourceModes(),
         "menu.txt:9: warning: max_lines -1 lies outside 0 to 4294967295, so the count taken is 4294967295: write a "
         "number in that range"});
    // key_previous_map is a text setting given on a number line.
    add({FindingId::TextSettingOnNumberLine, "a key on a \"%\" line", source(minimalSource + "% key_previous_map = 6\n"),
         sourceModes(),
         "menu.txt:9: warning: key_previous_map is a text setting, but this \"%\" line gives a number, so it stays "
         "unset; write it on a \"$\" line"});
    // max_lines is a number setting given on a text line, and it stays 0.
    add({FindingId::NumberSettingOnTextLine, "a number on a \"$\" line", source(minimalSource + "$ max_lines = 2\n"),
         sourceModes(),
         "menu.txt:9: warning: max_lines is a number setting, but this \"$\" line gives a text, so it stays 0; write it "
         "on a \"%\" line"});
    // "outptu" is closest to "output", which the message suggests.
    add({FindingId::NotASetting, "a misspelt setting", source(minimalSource + "$ outptu = x.cfg\n"), sourceModes(),
         "menu.txt:9: warning: \"outptu\" is not a setting, so this line is not read: did you mean \"output\"?"});

    // The menu.
    add({FindingId::ListGap, "a list with a gap", source(menuOf(points + "$ points(3) = D ; 0 0 0 1\n")), sourceModes(),
         "menu.txt:9: warning: the list \"m.points\" has no item 2, so this item and the ones after it are never read"});
    add({FindingId::MapWithoutSection, "a map without a section",
         source(head + "$() maps = m\narena\n{ m\n" + points + "}\n{ arenb\n}\n"), sourceModes(),
         "menu.txt:6: warning: the map \"arena\" has no section \"{ arena\", so it has no name and no points: did you "
         "mean the section \"arenb\"?"});
    add({FindingId::PointWithoutSeparator, "a point without \";\"", source(menuOf(points + "C\n")), sourceModes(),
         "menu.txt:9: warning: this point has no \";\" between its label and its coordinates, so it teleports to \"0 0 0 "
         "0\""});
    add({FindingId::SectionOfNoMap, "a section of no map", source(minimalSource + "{ other\n$ name = x\n}\n"), sourceModes(),
         "menu.txt:9: warning: no map in the list \"maps\" names the section \"other\", so it is not written into the "
         "script"});
    add({FindingId::MapWithoutPoints, "a map without points", source(menuOf("$ name = Arena\n")), sourceModes(),
         "menu.txt:5: warning: the map \"m\" has no points, so its keys show its name and teleport nowhere: give its "
         "section a list \"$() points = LABEL ; X Y Z\""});
    // Two numbers are below the three to five a point needs.
    add({FindingId::NotCoordinates, "two numbers", source(menuOf(points + "C ; 1 2\n")), sourceModes(),
         "menu.txt:9: warning: the coordinates \"1 2\" of point \"C\" are not three to five numbers (x y z, then the "
         "view angles), so the game cannot teleport there"});
    add({FindingId::SamePlace, "two points at one place", source(menuOf(points + "C ; 1 2 3 0\n")), sourceModes(),
         "menu.txt:9: warning: the point \"C\" of map \"m\" is at the place of point \"A\" (line 7): one of the two is "
         "likely pasted twice or mistyped"});
    // "F77" is close to "F7", which the message suggests.
    add({FindingId::UnknownKey, "a key the game does not know", source(minimalSource + "$ key_next_point = F77\n"),
         sourceModes(),
         "menu.txt:9: error: \"F77\" is no key the game knows, so key_next_point binds nothing: did you mean \"F7\"?"});
    add({FindingId::KeyGivenTwice, "one key for two actions", source(minimalSource + "$ key_previous_point = F7\n"),
         sourceModes(),
         "menu.txt:9: warning: key_next_point (line 3) and key_previous_point are both the key \"F7\", which does one "
         "thing in the game: give each its own key"});
    add({FindingId::NotAMapSetting, "a misspelt name in a map section", source(menuOf("$ nmae = Arena\n" + points)),
         sourceModes(),
         "menu.txt:7: warning: \"nmae\" is not a setting of a map section, so this line is not read: did you mean "
         "\"name\"?"});
    add({FindingId::MapSectionAgain, "a map section given twice", source(menuOf(points) + "{ m\n$ name = Again\n}\n"),
         sourceModes(),
         "menu.txt:10: warning: the section \"m\" is given again (first at line 6): what it sets again replaces the first "
         "one's, and a list given again starts over at its first item"});
    // The label A" is written with a single quote for its double quote.
    add({FindingId::NotConsoleSafe, "a label with a double quote", source(menuOf("$() points = A\" ; 1 2 3 0\n")),
         sourceModes(),
         "menu.txt:7: warning: the point label \"A\"\" of map \"m\" is written into the script as \"A'\": a double quote, "
         "\";\", line break or NUL byte in it would cut the menu's commands short or run commands of its own in the "
         "game, and \"//\" or \"/*\" would start a comment"});
    add({FindingId::NotConsoleSafeName, "a map name with a blank",
         source(head + "$() maps = m x\n{ m x\n" + points + "}\n"), sourceModes(),
         "menu.txt:5: warning: the map name \"m x\" is written into the script as \"m_x\": a double quote, \";\", line "
         "break or NUL byte in it would cut the menu's commands short or run commands of its own in the game, and \"//\" "
         "or \"/*\" would start a comment, and a blank, a backslash or a byte the game reads as a blank (a control byte "
         "or a byte from 128 up) would break the variable name"});
    // "F6//" is written as "F6/_/". The file gives other errors as well, so the status is fixed at
    // 1.
    add({FindingId::NotConsoleSafeKey, "a key with a comment sign", source(minimalSource + "$ key_previous_map = F6//\n"),
         sourceModes(),
         "menu.txt:9: warning: the setting key_previous_map \"F6//\" is written into the script as \"F6/_/\": a double "
         "quote, \";\", line break or NUL byte in it would cut the menu's commands short or run commands of its own in "
         "the game, and \"//\" or \"/*\" would start a comment, and a blank would bind the key to another command",
         1});
    // What a source says, --into says too, before and after the edit.
    const auto andInto = [](const std::string& map) {
        // Starts from every source mode of menu.txt, picture included.
        std::vector<std::vector<std::string>> calls = sourceModes();
        // Only run and check take --into, so only these two are added for the dump.
        for (const std::vector<std::string>& mode : {run, check})
            calls.push_back(with(mode, "condump.txt", {"--into", "menu.txt", "--map", map}));
        // Both added calls put condump.txt's points into menu.txt under the given map, so the
        // warning must show before and after the edit.
        return calls;
    };
    // The display name holds two bytes from 128 up, which the game does not show, so the expected
    // text drops them.
    add({FindingId::NotShownByGame, "a display name the game does not show whole",
         files({{"menu.txt", menuOf("$ name = Caf\xC3\xA9 one\n" + points)}, {"condump.txt", roofDump}}), andInto("m"),
         "menu.txt:7: warning: the display name \"Caf\xC3\xA9 one\" of map \"m\" holds bytes the game does not show (it "
         "shows ASCII letters, digits and signs only), so it shows as \"Caf one\""});
    {
        // P0 to P1399 make 1400 points in one map, each on its own line.
        std::string many = "$() points = P0 ; 0 0 0\n";
        // Each point's x is its number, so no two points share a place.
        for (int i = 1; i < 1400; ++i) many += "P" + std::to_string(i) + " ; " + std::to_string(i) + " 0 0\n";
        // Status -2: the check's walk meets what the warning foretells and exits 1, while the
        // other modes exit 0 as for a warning.
        add({FindingId::TooManyVariables, "more variables than a game leaves a menu", source(menuOf(many)),
             sourceModes(),
             "menu.txt:5: warning: the script creates 1404 console variables; engines of the game hold 1024 to 8192 in "
             "all, their own several hundred included: a game that stops with \"Too many cvars\" needs fewer points per "
             "script",
             -2});
    }
    add({FindingId::SharedVariables, "two maps that differ in letter case",
         files({{"menu.txt", head + "$() maps = mp/Arena\nmp/arena\n{ mp/Arena\n" + points +
                                 "}\n{ mp/arena\n$() points = C ; 7 8 9 0\n}\n"},
                {"condump.txt", roofDump}}),
         andInto("mp/arena"),
         "menu.txt:6: warning: the maps \"mp/Arena\" (line 5) and \"mp/arena\" would share their console variables "
         "(\"*mp/arena_...\"), whose names the game compares without letter case: this map's get the tail \"_2\" to set "
         "them apart"});

    // The script files.
    add({FindingId::OutputOverwritesSource, "an output that is the source", source(minimalSource + "$ output = menu.txt\n"),
         sourceModes("menu.txt", false), "menu.txt: error: the output file would overwrite the source file"});
    add({FindingId::OutputWithoutExtension, "an output without an extension",
         source("$ output = tele\n" + requiredKeys + map), sourceModes(),
         "menu.txt:1: error: the output file \"tele\" has no extension, and the game's exec adds \".cfg\" to a name "
         "without one, so it runs neither this file nor its follow-on files: name it \"tele.cfg\""});
    // 60 characters and ".cfg" make 64, one more than the 63 the message says exec keeps.
    add({FindingId::ScriptNameTooLong, "an output name longer than exec keeps",
         source("$ output = " + std::string(60, 'x') + ".cfg\n" + requiredKeys + map), sourceModes(),
         "menu.txt:1: error: the script file name \"" + std::string(60, 'x') +
             ".cfg\" is 64 characters long, and the game's exec keeps 63, so it looks for another file: name the output "
             "with fewer characters"});
    // The name holds "..".
    add({FindingId::OutputRefusedByGame, "an output name the game's file system refuses",
         source("$ output = tele..cfg\n" + requiredKeys + map), sourceModes(),
         "menu.txt:1: error: the output file name \"tele..cfg\" holds \"..\", which the game's file system refuses, so "
         "exec cannot run it: rename it"});
    // Writes the source and runs --batch once so tele.cfg exists as the program writes it, then
    // gives it a second name.
    add({FindingId::ScriptHasOtherNames, "an earlier script with another name",
         [](const TempFolder& folder) {
             // The same source the row's calls read.
             writeFile(folder / "menu.txt", minimalSource);
             // This first run makes the earlier script that the row's calls then find.
             runIn(folder.path(), {"--batch", "menu.txt"});
             // other.cfg is a hard link to the same file, so the file now has two names.
             std::filesystem::create_hard_link(folder / "tele.cfg", folder / "other.cfg");
         },
         sourceModes(),
         "menu.txt:1: warning: the file tele.cfg has other names (hard links), and the run replaces this name only: the "
         "others keep the earlier script"});
    {
        // Mode 0222 lets no user read tele.cfg. The calls are check, play and plot. The run's own
        // finding is the next row.
        Row row{FindingId::ScriptUnreadable, "an earlier script nobody may read",
                [](const TempFolder& folder) {
                    writeFile(folder / "menu.txt", minimalSource);
                    writeFile(folder / "tele.cfg", "a script");
                    // chmod turns off every read bit of the file.
                    chmod((folder / "tele.cfg").c_str(), 0222);
                },
                {with(check, "menu.txt"), with(play, "menu.txt"), with(plot, "menu.txt")},
                "menu.txt:1: warning: the file tele.cfg exists and cannot be read (Permission denied), so whether it is a "
                "script Telvorin wrote is unknown: the run keeps it as tele.cfg.bak and writes the script in its place"};
        // The call runs as an unprivileged user, since a root process could still read the file
        // whatever its mode.
        row.invocation.unprivileged = true;
        // The row is added only when the tests run as root. The final loop skips its id otherwise.
        if (getuid() == 0) add(row);  // as another user, whom the file refuses
        // A run cannot keep it: the system gives no second name to a file its
        // user cannot read, and nothing is written over it.
        Row keep = row;
        // The copy keeps the setup and the unprivileged invocation, and changes only the id,
        // description, calls and line.
        keep.id = FindingId::CannotKeepEarlier;
        // The description gets ", run" so the trace tells it apart from the row it was copied
        // from.
        keep.what = "an earlier script nobody may read, run";
        // Only the run mode meets this finding.
        keep.calls = {with(run, "menu.txt")};
        // The error says the script is not written and tele.cfg stays as it was.
        keep.line = "menu.txt: error: cannot keep the earlier file tele.cfg as tele.cfg.bak: Permission denied; so the "
                    "script is not written, and tele.cfg stays as it was";
        // Added under the same condition as the row it copies, and skipped under the same
        // condition at the end.
        if (getuid() == 0) add(keep);
    }
    // The file holds tab-led point lines as the extract does, with no menu, and its name is the
    // extract's name. It is passed over with a warning in every source mode.
    add({FindingId::ExtractGivenAsSource, "the program's own extract among the sources",
         files({{"condump_extract.txt", "\tRoof ; 1 2 3 0\n\t\"/x ; 4 5 6 0\"\n"}}), sourceModes("condump_extract.txt"),
         "condump_extract.txt: warning: this file is the extract of a console dump, its point lines to paste, and no menu, "
         "so it is passed over: put the dump's points into a menu with telvorin condump.txt --into MENU --map MAP, or "
         "paste these lines under a map's list of points"});
    // tele.cfg already exists with content not of the program's form, so the run keeps it as a
    // backup.
    add({FindingId::NotAScriptOfOurs, "an output that is the player's own file",
         files({{"menu.txt", minimalSource}, {"tele.cfg", "bind F1 \"say hello\"\n"}}), sourceModes(),
         "menu.txt:1: warning: the file tele.cfg exists and does not look like a script Telvorin wrote: the run keeps it "
         "as tele.cfg.bak and writes the script in its place"});

    add({FindingId::LineTooLongForConsole, "a line the console cuts",
         source(menuOf("$() points = " + std::string(1100, 'L') + " ; 1 2 3 0\n")), sourceModes(),
         "tele.cfg:20: warning: this line is longer than the 1023 characters the game's console runs, so the console cuts "
         "it and this menu entry breaks: shorten the names and labels it holds",
         -2});
    {
        // Four labels of 1100 characters each, made of "a", "b", "c" and "d".
        std::string longs = "$() points = " + std::string(1100, 'a') + " ; 1 2 3 0\n";
        // Each later label is a list item of its own, continuing the list.
        for (char c : std::string("bcd")) longs += std::string(1100, c) + " ; 1 2 3 0\n";
        // The expected line counts the long lines past those named one by one, and it carries
        // status -2.
        add({FindingId::MoreLinesTooLong, "four lines the console cuts", source(menuOf(longs)), sourceModes(),
             "tele.cfg: warning: 1 more lines are longer than 1023 characters", -2});
    }
    {
        // 900 points with long labels make a script the message puts at 142519 bytes.
        std::string many = "$() points = P0 ; 0 0 0\n";
        for (int i = 1; i < 900; ++i)
            many += "Point number " + std::to_string(i) + " at the far end of the long hall by the red door under the "
                    "bridge ; " + std::to_string(i) + " 0 0\n";
        // The message proposes a max_lines of 821 to spread the script over several files. Status
        // -2 as above.
        add({FindingId::ScriptTooLargeForConsole, "a script larger than the console's buffer", source(menuOf(many)),
             sourceModes(),
             "tele.cfg: warning: this script file is 142519 bytes, and the game's console runs a file only when it fits in "
             "its 131072-byte buffer with one byte more and the commands still queued beside it, so the game may run none "
             "of it: set max_lines to 821 or less to spread the script over several files",
             -2});
    }
    // The output's folder "none" does not exist in the call's folder.
    add({FindingId::CannotWriteScript, "an output in a folder that is not there",
         source("$ output = none/tele.cfg\n" + requiredKeys + map), {with(run, "menu.txt"), with(check, "menu.txt")},
         "menu.txt: error: cannot write none/tele.cfg: the folder does not exist"});

    // A console dump.
    add({FindingId::CannotOpenDump, "a dump that is not there", files({}), dumpModes(),
         "condump.txt: error: cannot open the console dump: No such file or directory"});
    // The marker lacks its ")", so its last character, "3", is taken for the bracket. That leaves
    // x "1", y "2" and an empty z, which gives "1 2  0".
    add({FindingId::MarkerWithoutBracket, "a marker without its bracket",
         files({{"condump.txt", "TELEPORT MARKER : (1 2 3\n$$$ Roof\n"}}), dumpModes(),
         "condump.txt:1: warning: this marker line does not end with \")\" as the game writes it, so its last character "
         "is taken for the bracket and its coordinates are \"1 2  0\""});
    add({FindingId::NameAfterName, "two names after one marker", files({{"condump.txt", roofDump + "$$$ Hall\n"}}), dumpModes(),
         "condump.txt:3: warning: this name follows the name \"Roof\" with no marker line between, so both points are at "
         "the place of one marker (1 2 3 0): mark each point before naming it"});
    // A naming line of "$$$" alone, right after a marker.
    add({FindingId::EmptyName, "a name of nothing", files({{"condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$\n"}}),
         dumpModes(),
         "condump.txt:2: warning: this naming instruction names nothing after \"$$$\", so it adds no point: write the "
         "name after it"});
    add({FindingId::PointTakenBack, "a point taken back",
         files({{"condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Rof\n$$$ -\n$$$ Roof\n"}}), dumpModes(),
         "condump.txt:3: warning: \"$$$ -\" takes back the point \"Rof\" named at line 2: it is not extracted"});
    add({FindingId::TakeBackOfNothing, "a take-back of nothing",
         files({{"condump.txt", roofDump + "$$$ -\nTELEPORT MARKER : (2 2 2)\n$$$ -\n"}}), dumpModes(),
         "condump.txt:5: warning: \"$$$ -\" takes back the point named before it, and no point was named before it: it "
         "takes back nothing"});
    // The dump's only line is a name, with no marker before it.
    add({FindingId::NameBeforeMarker, "a name before any marker", files({{"condump.txt", "$$$ Roof\n"}}), dumpModes(),
         "condump.txt:1: warning: this name comes before any marker line (\"TELEPORT MARKER : (...)\"), so its point is "
         "\"0 0 0 0\": mark the point in the game before naming it"});
    add({FindingId::NamedAgainElsewhere, "a name given again elsewhere",
         files({{"condump.txt", roofDump + "TELEPORT MARKER : (4 5 6)\n$$$ Roof\n"}}), dumpModes(),
         "condump.txt:4: warning: the point \"Roof\" was named at line 2 already, at another place (1 2 3 0): both are "
         "extracted, and --into keeps this one, the later"});
    // Carriage returns alone, so the whole dump is one line and no marker is found.
    add({FindingId::DumpCarriageReturnsAlone, "a dump whose lines end in a carriage return",
         files({{"condump.txt", "TELEPORT MARKER : (1 2 3)\r$$$ Roof\r"}}), dumpModes(),
         "condump.txt:1: warning: the lines of this file end in a carriage return alone, without a line feed, so the "
         "whole file reads as one line, in which no marker or name is found: save it with Windows (CR LF) or Unix (LF) "
         "line ends"});
    add({FindingId::DumpLineTooLong, "a dump line past the reader's buffer",
         files({{"condump.txt", std::string(300000, 'x') + "\n" + roofDump}}), dumpModes(),
         "condump.txt:1: warning: this line is longer than 262144 bytes: only its first 262144 are read, so a marker or a "
         "name after them is missed"});
    // The ";" in the name is written as a comma.
    add({FindingId::NameWithSemicolon, "a name with \";\"", files({{"condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ A;B\n"}}),
         dumpModes(),
         "condump.txt:2: warning: the point name \"A;B\" is written with commas for its \";\", which would end the name "
         "in a source file"});
    // A dump with no marker and no name, beside an extract that an earlier dump wrote.
    add({FindingId::DumpWithoutPoints, "a dump of something else, after an extract",
         files({{"condump.txt", "nothing to see\n"}, {"condump_extract.txt", "\tRoof ; 1 2 3 0\n"}}), dumpModes(),
         "condump.txt: warning: this dump holds no marker line and no name, so the extract file condump_extract.txt of an "
         "earlier dump is kept as it was"});
    // Writes a dump and an earlier extract, then gives the extract a second name.
    add({FindingId::ExtractHasOtherNames, "an earlier extract with another name",
         [](const TempFolder& folder) {
             writeFile(folder / "condump.txt", roofDump);
             writeFile(folder / "condump_extract.txt", "\tRoof ; 1 2 3 0\n");
             // kept.txt is a hard link, so it keeps the earlier extract when the run replaces
             // condump_extract.txt.
             std::filesystem::create_hard_link(folder / "condump_extract.txt", folder / "kept.txt");
         },
         dumpModes(),
         "condump.txt: warning: the file condump_extract.txt has other names (hard links), and the run replaces this name "
         "only: the others keep the earlier extract"});
    // The extract's name is a link to the dump itself.
    add({FindingId::ExtractOverwritesDump, "an extract that is the dump",
         [](const TempFolder& folder) {
             writeFile(folder / "condump.txt", roofDump);
             // The link target is relative, so it names condump.txt in the same folder.
             std::filesystem::create_symlink("condump.txt", folder / "condump_extract.txt");
         },
         dumpModes(), "condump.txt: error: the extract file would overwrite the console dump"});
    // A folder stands where the extract would be written.
    add({FindingId::CannotWriteExtract, "an extract that is a folder",
         [](const TempFolder& folder) {
             writeFile(folder / "condump.txt", roofDump);
             std::filesystem::create_directory(folder / "condump_extract.txt");
         },
         dumpModes(), "condump.txt: error: cannot write condump_extract.txt: Is a directory"});

    // --into.
    const std::vector<std::string> into = {"--into", "menu.txt", "--map", "m"};
    // Builds run and check of condump.txt with the --into arguments.
    const auto intoModes = [&into](std::vector<std::string> more = {}) {
        // With no arguments given, the row uses into. Given any, they replace into whole, so a row
        // that drops --map or changes it lists every argument it wants.
        std::vector<std::string> arguments = more.empty() ? into : more;
        // Only run and check take --into, so these are its two calls.
        return std::vector<std::vector<std::string>>{with(run, "condump.txt", arguments), with(check, "condump.txt", arguments)};
    };
    // A folder stands where the source to edit would be.
    add({FindingId::IntoSourceNotAFile, "--into a folder",
         [](const TempFolder& folder) {
             writeFile(folder / "condump.txt", roofDump);
             std::filesystem::create_directory(folder / "menu.txt");
         },
         intoModes(), "menu.txt: error: menu.txt is a folder, not a file that --into can edit: it stays as it was"});
    // Without --map, the message lists the maps of menu.txt, here only m.
    add({FindingId::IntoNeedsMap, "--into without --map", files({{"condump.txt", roofDump}, {"menu.txt", minimalSource}}),
         intoModes({"--into", "menu.txt"}),
         "menu.txt: error: --into needs the map to put the points into: --map NAME. The maps of menu.txt: m"});
    // The source's mode is set to read-only for every user, and the message says it stays as it
    // was.
    add({FindingId::IntoSourceReadOnly, "--into a read-only source",
         [](const TempFolder& folder) {
             writeFile(folder / "condump.txt", roofDump);
             writeFile(folder / "menu.txt", minimalSource);
             chmod((folder / "menu.txt").c_str(), 0444);
         },
         intoModes(), "menu.txt: error: the source file menu.txt is read-only: it stays as it was"});
    {
        // The source is made with points P0 to P10993 in map m, each on its own line, all at 0 0
        // 0.
        std::string full = head + "$() maps = m\n{ m\n$() points = P0 ; 0 0 0\n";
        for (int i = 1; i < 10994; ++i) full += "P" + std::to_string(i) + " ; 0 0 0\n";
        // The dump adds A and B, which would take the source past 11000 entries, so --into
        // refuses. Its status is fixed at 1.
        add({FindingId::IntoUnsafe, "--into a source as full as a source can be",
             files({{"condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ A\n$$$ B\n"}, {"menu.txt", full + "}\n"}}),
             intoModes(),
             "menu.txt: error: --into cannot put the points into the source file safely: the source would hold more than "
             "the 11000 entries a source file can; split its maps over several source files. The source file stays as "
             "it was: paste the points from condump_extract.txt by hand",
             1});
    }
    // A map name that begins with "$".
    add({FindingId::MapNameUnwritable, "a map name the format cannot hold",
         files({{"condump.txt", roofDump}, {"menu.txt", minimalSource}}), intoModes({"--into", "menu.txt", "--map", "$x"}),
         "menu.txt: error: the map name \"$x\" cannot be written into a source file: it begins with \"$\", which makes a "
         "line of another kind"});
    // minimalSettings has the settings but no list "maps".
    add({FindingId::NoMapsList, "--into a source without maps", files({{"condump.txt", roofDump}, {"menu.txt", minimalSettings}}),
         intoModes(),
         "menu.txt: error: the source file has no list \"maps\" to add the map to: start one with a line such as \"$() "
         "maps = m\""});
    add({FindingId::LabelUnwritable, "a name holding the file's line-break sign",
         files({{"condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ x||y\n"}, {"menu.txt", "# CR = ||\n" + minimalSource}}),
         intoModes(),
         "menu.txt: error: the point \"x||y\" (line 2 of the dump) cannot be written into the source file: in its "
         "label, it holds \"||\", which the source file reads as a line break; rename the point, or give the file "
         "another line-break sign"});
    // "M" differs from the file's "m" in case only.
    add({FindingId::MapDiffersInCase, "--map in other letters", files({{"condump.txt", roofDump}, {"menu.txt", minimalSource}}),
         intoModes({"--into", "menu.txt", "--map", "M"}),
         "menu.txt: error: the map \"M\" differs from the map \"m\" of the source file in letter case only, and the "
         "game would give both one set of console variables: did you mean \"m\"?"});
    add({FindingId::MapAdded, "--map of a new map near one of the file's",
         files({{"condump.txt", roofDump}, {"menu.txt", head + "$() maps = q3dm6\n{ q3dm6\n" + points + "}\n"}}),
         intoModes({"--into", "menu.txt", "--map", "q3dm66"}),
         "menu.txt:5: warning: the map \"q3dm66\" is not in the list maps, so it is added to it: did you mean \"q3dm6\"?"});
    // linked.txt is a second name of menu.txt, which --into replaces by its own name only.
    add({FindingId::IntoSourceHasOtherNames, "--into a source with another name",
         [](const TempFolder& folder) {
             writeFile(folder / "condump.txt", roofDump);
             writeFile(folder / "menu.txt", minimalSource);
             std::filesystem::create_hard_link(folder / "menu.txt", folder / "linked.txt");
         },
         intoModes(),
         "menu.txt: warning: this file has other names (hard links), and --into replaces this name only: the others keep "
         "the earlier source"});
    {
        // Only run is called, since it writes menu.txt.
        Row row{FindingId::CannotWriteSource, "--into past the file size limit",
                files({{"condump.txt", roofDump}, {"menu.txt", minimalSource}}), {with(run, "condump.txt", into)},
                "menu.txt: error: cannot write menu.txt: File too large"};
        // The limit leaves ten bytes over the size of the minimal source, so writing menu.txt with
        // the added point fails with "File too large".
        row.invocation.fileSizeLimitBytes = minimalSource.size() + 10;
        // Added with the limit stored in the row's invocation.
        add(row);
    }

    // --plot.
    add({FindingId::PictureOverwritesInput, "a source named as its picture", files({{"menu.svg", minimalSource}}),
         {with(plot, "menu.svg")}, "menu.svg: error: the picture would overwrite menu.svg"});
    // minimalSettings has no list "maps", so there is nothing to draw.
    add({FindingId::NoMapsToDraw, "a source without maps", source(minimalSettings), {with(plot, "menu.txt")},
         "menu.txt: error: no list \"maps\" names a map to draw (a line such as \"$() maps = base/arena1\")"});
    // A folder stands where the picture menu.svg would be written.
    add({FindingId::CannotWritePicture, "a picture that is a folder",
         [](const TempFolder& folder) {
             writeFile(folder / "menu.txt", minimalSource);
             std::filesystem::create_directory(folder / "menu.svg");
         },
         {with(plot, "menu.txt")}, "menu.txt: error: cannot write menu.svg: Is a directory"});

    // --page.
    add({FindingId::PageOverwritesInput, "a source named as its page", files({{"menu.html", minimalSource}}),
         {with(page, "menu.html")}, "menu.html: error: the page would overwrite menu.html"});
    // A folder stands where the page menu.html would be written.
    add({FindingId::CannotWritePage, "a page that is a folder",
         [](const TempFolder& folder) {
             writeFile(folder / "menu.txt", minimalSource);
             std::filesystem::create_directory(folder / "menu.html");
         },
         {with(page, "menu.txt")}, "menu.txt: error: cannot write menu.html: Is a directory"});

    // --follow: a log read from its start, then stopped.
    const std::vector<std::string> following = {"--follow", "qconsole.log", "--from-start", "--into", "menu.txt"};
    // Writes menu.txt with the menu of A and B, and the log with the given content.
    const auto followed = [](const std::string& log) {
        return files({{"menu.txt", menuOf(points)}, {"qconsole.log", log}});
    };
    // The follow is given the folder "." as its log.
    add({FindingId::LogNotAFile, "a folder to follow", followed(""),
         {{"--follow", ".", "--into", "menu.txt"}},
         ".: error: . is a folder, not the game's console log: --follow follows the file qconsole.log that the game writes "
         "in its folder"});
    // The log's folder "none" does not exist.
    add({FindingId::LogFolderMissing, "a log in a folder that is not there", followed(""),
         {{"--follow", "none/qconsole.log", "--into", "menu.txt"}},
         "none/qconsole.log: error: the folder none/ does not exist, so the game writes no log none/qconsole.log there: "
         "name the log in the game's folder, such as ~/.q3a/baseq3/qconsole.log"});
    // The fields after the line are spelt out to set follows: a status of -1 and an empty
    // invocation. The log's only line is a name with no marker read before it.
    add({FindingId::LogNameBeforeMarker, "a name the follow read no marker for", followed("$$$ Door\n"), {following},
         "qconsole.log:1: error: the point \"Door\" is named before any marker line the follow read (\"TELEPORT MARKER : "
         "(...)\"), so it has no place and is not put in: mark it in the game again, then name it",
         -1, {}, true});
    // "(3" is cut short, and the message gives the point's place as "0".
    add({FindingId::LogPointNotPlaced, "a marker cut short", followed("TELEPORT MARKER : (3\n$$$ Door\n"), {following},
         "qconsole.log:2: error: the point \"Door\" has no place the game can teleport to (\"0\"): its marker line was "
         "cut short, so it is not put in; mark it in the game again",
         -1, {}, true});
    // menu.txt makes "||" its line-break sign, and the logged name "a||b" holds it. The line
    // repeats the LabelUnwritable message inside its own.
    add({FindingId::LogPointRefused, "a point the source cannot hold",
         files({{"menu.txt", "# CR = ||\n" + menuOf(points)}, {"qconsole.log", "TELEPORT MARKER : (1 1 1)\n$$$ a||b\n"}}),
         {following},
         "qconsole.log:2: error: the point \"a||b\" (1 1 1) cannot be put into the source file, so it is left out and the "
         "others go in: the point \"a||b\" (line 2 of the dump) cannot be written into the source file: in its label, it "
         "holds \"||\", which the source file reads as a line break; rename the point, or give the file another "
         "line-break sign",
         -1, {}, true});
    add({FindingId::TakeBackRefused, "a take-back of a point that is no longer there",
         files({{"menu.txt", menuOf("$() points = A ; 1 2 3 0\n")}, {"qconsole.log", ""}}), {following},
         "qconsole.log:3: warning: the point \"B\" cannot be taken back from map \"m\", and stays: --into cannot put the "
         "points into the source file safely: map \"m\" holds no point \"B\" any more. The source file stays as it was",
         -1, {}, true});
    // The maps list names m and n, and no --map is given, so the follow cannot tell which map Roof
    // belongs to. The point still waits when the follow is stopped.
    add({FindingId::PointStillWaiting, "a point waiting when the follow ends",
         files({{"menu.txt", minimalSettings + "$() maps = m\nn\n"}, {"qconsole.log", roofDump}}), {following},
         "qconsole.log:2: error: the point \"Roof\" (1 2 3 0) marked here is not in the source file, because the log has "
         "not named the map the game is on yet (give --map MAP to name it): put it in by hand, or mark it again",
         -1, {}, true});

    // --import: a script the run wrote from a source of two maps, edited.
    const std::string twoMaps = minimalSettings + "$() maps = m\nn\n{ m\n" + points + "}\n{ n\n$() points = C ; 7 8 9 0\n}\n";
    // Builds a setup that runs --batch on the source and then edits the tele.cfg it wrote. Each
    // pair replaces the first place of its first text with its second, and each name in removed is
    // deleted afterwards.
    const auto script = [](const std::string& source, std::vector<std::pair<std::string, std::string>> edits,
                           std::vector<std::string> removed = {}) {
        // source, edits and removed are captured by value, so the setup can run for each call of
        // the row.
        return [source, edits, removed](const TempFolder& folder) {
            // The source is written fresh before each call of the row.
            writeFile(folder / "menu.txt", source);
            // The script to edit comes from the program itself, not from a hand-written file.
            runIn(folder.path(), {"--batch", "menu.txt"});
            // The whole script is read into bytes, and the edits below apply to it in their order.
            std::string bytes = readFile(folder / "tele.cfg");
            for (const auto& [from, to] : edits) {
                // Only the first place of each text is replaced.
                const std::size_t at = bytes.find(from);
                // If the text is not in the script, the assertion fails the test and returns from
                // the setup, leaving tele.cfg unedited.
                ASSERT_NE(at, std::string::npos) << from;
                // from is replaced by to, which may be longer or shorter.
                bytes.replace(at, from.size(), to);
            }
            // The edited bytes replace tele.cfg.
            writeFile(folder / "tele.cfg", bytes);
            // Each removed file is one the run wrote beside the script.
            for (const std::string& name : removed) std::filesystem::remove(folder / name);
        };
    };
    // --import alone and after --check. For the second call, the test's check for "--check" as the
    // first argument makes a warning give status 2.
    const auto importModes = [] {
        // Both calls import tele.cfg from the call's folder.
        return std::vector<std::vector<std::string>>{{"--import", "tele.cfg"}, {"--check", "--import", "tele.cfg"}};
    };
    // tele.cfg, as the run wrote it, is given to every source mode.
    add({FindingId::ScriptGivenAsSource, "a script given as a source", script(minimalSource, {}), sourceModes("tele.cfg"),
         "tele.cfg: error: this is a script Telvorin wrote: telvorin --import tele.cfg makes a source file of it"});
    // A tele.cfg the program did not write is given to --import.
    add({FindingId::ImportNoMenu, "a script of the player's own", files({{"tele.cfg", "bind F1 \"say hello\"\n"}}),
         importModes(),
         "tele.cfg: error: this file holds no teleport menu of Telvorin's: no key is bound to its next-map variable (a "
         "line such as bind F5 \"vstr *next_map...\")"});
    // max_lines = 3 spreads the script over follow-on files, and tele.cfg_1 is deleted after the
    // run. "FOLDER" in the message becomes the call's folder.
    add({FindingId::ImportFollowOnMissing, "a follow-on file not beside its script",
         script(minimalSettings + "% max_lines = 3\n$() maps = m\nn\n{ m\n" + points + "}\n{ n\n$() points = C ; 7 8 9 0\n}\n",
                {}, {"tele.cfg_1"}),
         importModes(),
         "tele.cfg: error: the script runs the file tele.cfg_1 (exec), which is not beside it in FOLDER/: put it there, as "
         "it was written, and import again"});
    // Writes the source of two maps with max_lines = 3 and runs --batch, then makes tele.cfg_1 run
    // itself.
    add({FindingId::ImportScriptWithoutEnd, "a follow-on file that runs itself",
         [](const TempFolder& folder) {
             // The same two-map source as the row above, so tele.cfg_1 exists.
             writeFile(folder / "menu.txt",
                       minimalSettings + "% max_lines = 3\n$() maps = m\nn\n{ m\n" + points + "}\n{ n\n$() points = C ; 7 8 9 0\n}\n");
             // This run writes tele.cfg and its follow-on files.
             runIn(folder.path(), {"--batch", "menu.txt"});
             // The line "exec tele.cfg_1" is appended to tele.cfg_1.
             appendFile(folder / "tele.cfg_1", "exec tele.cfg_1");  // no line feed: the buffer never grows
         },
         importModes(),
         "tele.cfg: error: as the game loads it, the script runs scripts that run one another without end, which would "
         "hang the game; the script was changed out of the form Telvorin writes"});
    add({FindingId::ImportWalkNeverReturns, "a next-map key that stays on the last map",
         script(twoMaps, {{"set *next_map vstr *map_select0;", "set *next_map vstr *map_select1;"}}), importModes(),
         "tele.cfg:22: error: the next-map key (F5) never comes back to the first map: after map \"n\" it selects map "
         "\"n\" again, so the walk would go on without end; the script was changed out of the form Telvorin writes"});
    // The echo of B is taken out of point 1's line, so that line no longer selects the point.
    add({FindingId::ImportNotSelected, "a point whose line echoes nothing",
         script(twoMaps, {{"seta *m_1 \"echo B;", "seta *m_1 \""}}), importModes(),
         "tele.cfg:21: error: the next-point key (F7) runs \"vstr *m_1\", which does not select a point (its line echoes "
         "the point's label and sets the go key); the script was changed out of the form Telvorin writes"});
    // One coordinate of B becomes a word.
    add({FindingId::ImportTeleportNotCoordinates, "a teleport to a word",
         script(twoMaps, {{"amtele 4 5 6 0", "amtele 4 five 6 0"}}), importModes(),
         "tele.cfg:21: error: the go key (F9) on point \"B\" of map \"m\" teleports to \"4 five 6 0\", which is not three "
         "to five numbers (x y z, then the view angles)"});
    // B's line gains a set of a variable no key of the menu uses.
    add({FindingId::ImportSetsOther, "a point that sets a variable of its own",
         script(twoMaps, {{"amtele 4 5 6 0\"", "amtele 4 5 6 0;set other 1\""}}), importModes(),
         "tele.cfg:21: error: the next-point key (F7) on point \"B\" of map \"m\" sets the variable other, which belongs "
         "to none of the menu's keys; the script was changed out of the form Telvorin writes"});
    // Map m has A, B and C, with F8 as previous-point key. The next-point variable points to point
    // 2 where it pointed to point 1, so only one key's walk skips B. The source the import would
    // make differs from the script, and nothing is written.
    add({FindingId::ImportDiffers, "a point taken out of one key's walk only",
         script(minimalSettings + "$ key_previous_point = F8\n$() maps = m\n{ m\n" + points + "C ; 7 8 9 0\n}\n",
                {{"set *next_point vstr *m_1;", "set *next_point vstr *m_2;"}}),
         importModes(),
         "tele.cfg: error: the source file made of the script would not make the same menu: F8 (the previous-point key) "
         "on point \"C\" of map \"m\" shows \"B\" in the script, and shows \"A\" in the one the source writes; nothing "
         "is written"});
    // script is captured by value, and its setup is run and then a tele.txt is added.
    add({FindingId::ImportTargetExists, "a source of the script's name already there",
         [script](const TempFolder& folder) {
             // The script made from minimalSource, unedited.
             script(minimalSource, {})(folder);
             // tele.txt is the name --import would write, so it already exists.
             writeFile(folder / "tele.txt", "mine\n");
         },
         importModes(),
         "tele.cfg: error: there is a file tele.txt already, and --import never replaces one: move or rename it, or "
         "import a copy of the script under another name"});
    {
        // Only --import itself is called, since it writes tele.txt.
        Row row{FindingId::CannotWriteImport, "an import past the file size limit", script(minimalSource, {}),
                {{"--import", "tele.cfg"}}, "tele.cfg: error: cannot write tele.txt: File too large"};
        // A 100-byte limit is too small for the source file --import writes, which fails with
        // "File too large".
        row.invocation.fileSizeLimitBytes = 100;
        // Added with the limit stored in the row's invocation.
        add(row);
    }

    // --check's walk.
    add({FindingId::GameShowsOtherwise, "a go key that is the next point key",
         source(minimalSource + "$ key_go = F7\n"), {with(check, "menu.txt")},
         "menu.txt: error: in the game, F7 to point \"A\" of map \"m\" shows nothing where the menu shows \"A\"", 1});
    // With key_next_point set to F9, the same key as key_go, the check's walk finds that F9
    // teleports nowhere. Its status is fixed at 1.
    add({FindingId::GameTeleportsOtherwise, "a next point key that is the go key",
         source(minimalSource + "$ key_next_point = F9\n"), {with(check, "menu.txt")},
         "menu.txt: error: in the game, F9 on point \"A\" of map \"m\" teleports nowhere where the menu teleports to "
         "\"1 2 3 0\"",
         1});
    {
        // The same 900 long-labelled points as the script-size row, met here by the check's walk.
        std::string large = "$() points = P0 ; 0 0 0\n";
        for (int i = 1; i < 900; ++i)
            large += "Point number " + std::to_string(i) + " at the far end of the long hall by the red door under the "
                     "bridge ; " + std::to_string(i) + " 0 0\n";
        // Only --check is called. It reports what the console prints, with status 1.
        add({FindingId::GamePrintsProblem, "a script the console's buffer cannot take", source(menuOf(large)),
             {with(check, "menu.txt")}, "menu.txt: error: in the game, the console prints: Cbuf_InsertText overflowed", 1});
        // The same 1400 points as the variables row.
        std::string many = "$() points = P0 ; 0 0 0\n";
        for (int i = 1; i < 1400; ++i) many += "P" + std::to_string(i) + " ; " + std::to_string(i) + " 0 0\n";
        // The check's walk ends the game out of variables, so only --check is called, with status
        // 1.
        add({FindingId::GameEndsOutOfVariables, "a script of more variables than the game leaves it", source(menuOf(many)),
             {with(check, "menu.txt")},
             "menu.txt: error: the game would end with \"Too many cvars, cannot create a new one!\": it holds 2048 console "
             "variables in all, its own included, which leaves about 1280 for a menu: spread the maps over several menus",
             1});
    }
    // The rows in the order they were added, which is the order the test runs them.
    return rows;
}

}  // namespace

// Runs every call of every row in a folder of its own. For each it checks the stderr line, its
// summary form, the severity word and the exit status, and then checks that every finding of the
// table was met.
TEST(Findings, EachIsSaidInTheSameWordsAndSeverityInEveryModeThatMeetsIt) {
    // A set, so a finding given by several rows counts once.
    std::set<FindingId> met;
    // The table is built once for the whole test.
    for (const Row& row : rows()) {
        // Ids are recorded before any call runs, so a row whose calls fail still counts as met.
        met.insert(row.id);
        // Each call is checked by itself, and a failure in one does not stop the others.
        for (const std::vector<std::string>& call : row.calls) {
            // The row's description, then every argument followed by a blank.
            std::string shown = row.what + std::string(": ");
            for (const std::string& argument : call) shown += argument + " ";
            // Every expectation until the end of this loop body carries the row and the call.
            SCOPED_TRACE(shown);
            // A new temporary folder for each call, so the setup's files and the call's outputs
            // never mix with another call's.
            TempFolder folder;
            // The setup runs before the invocation is filled in, and some setups run the program
            // themselves.
            row.setup(folder);
            // A copy, so the row's invocation stays the same for its next call.
            Invocation invocation = row.invocation;
            // The call runs in the new folder, so its relative file names resolve there.
            invocation.folder = folder.path();
            // The call's arguments replace any the row's invocation held.
            invocation.arguments = call;
            // The expected line is copied, so the placeholder is replaced for this folder only.
            std::string line = row.line;
            // Only the first "FOLDER" is looked for and replaced.
            const std::size_t at = line.find("FOLDER");
            // 6 is the length of "FOLDER". The canonical path has symlinks resolved, so it matches
            // what the program prints for the folder.
            if (at != std::string::npos) line.replace(at, 6, std::filesystem::canonical(folder.path()).string());
            // Filled by one of the two branches below.
            Outcome outcome;
            // A follow runs until it is stopped, so it is started in the background and watched.
            if (row.follows) {
                // Starts the follow in the folder, with the call and the invocation.
                BackgroundRun follow(folder.path(), call, invocation);
                // The follow has begun before anything is written to its log or source.
                EXPECT_TRUE(follow.watch.waitFor("Following "));
                // Only this row changes the files while the follow runs.
                if (row.id == FindingId::TakeBackRefused) {
                    // B goes in, is taken out by hand, and then taken back.
                    writeFile(folder / "qconsole.log", "TELEPORT MARKER : (4 5 6)\n$$$ B\n");
                    // B is in menu.txt before the source is changed by hand.
                    EXPECT_TRUE(follow.watch.waitFor("B (4 5 6) added to m"));
                    writeFile(folder / "menu.txt", menuOf("$() points = A ; 1 2 3 0\n"));
                    // The follow has seen menu.txt change before the take-back is logged.
                    EXPECT_TRUE(follow.watch.waitFor("menu.txt changed"));
                    appendFile(folder / "qconsole.log", "$$$ -\n");
                }
                // What waits is named when the follow ends.
                EXPECT_TRUE(follow.watch.waitFor(row.id == FindingId::PointStillWaiting ? " waits: " : line.substr(0, 60)));
                // Stops the follow and takes what it wrote and its status.
                outcome = follow.stop();
            } else {
                // Every other row runs the program once and waits for it to end.
                outcome = runTelvorinBinary(invocation);
            }
            // Its line on standard error, and again in the summary.
            EXPECT_NE(("\n" + outcome.err).find("\n" + line + "\n"), std::string::npos) << outcome.err.substr(0, 3000);
            // (Past its first lines, a summary counts the rest.)
            const bool counted = outcome.summary.find("\n    and ") != std::string::npos;
            // When the summary counts the rest in an "and" line, this line may be among those
            // counted, so it is not looked for there. Otherwise its summaryForm must be in the
            // summary.
            EXPECT_TRUE(counted || outcome.summary.find(summaryForm(line)) != std::string::npos)
                << outcome.summary.substr(0, 3000);
            // The severity comes from the table's row for the id, not from the expected line.
            const bool error = findingRow(row.id).severity == Severity::Error;
            // The expected line must carry the severity word the table gives, so the line and the
            // table cannot disagree.
            EXPECT_EQ(line.find(error ? ": error: " : ": warning: ") != std::string::npos, true) << "the row's severity";
            // A check call starts with "--check", as do both check calls of --import.
            const bool checking = call.front() == "--check";
            // A set status wins. Otherwise, -2 in a check gives 1, and an error gives 1. A warning
            // gives 2 in a check and 0 elsewhere. For example, ListGap gives 2 under --check and 0
            // under --batch.
            const int status = row.status >= 0 ? row.status
                               : row.status == -2 && checking ? 1  // the walk finds what the warning foretells
                               : error ? 1
                               : checking ? 2
                                          : 0;
            // The out and err are shown in part when the status differs.
            EXPECT_EQ(outcome.status, status) << outcome.out.substr(0, 2000) << outcome.err.substr(0, 2000);
        }
    }
    // Every row of the table but the count of a check's listing, which is a
    // line of its listing only.
    for (std::size_t id = 0; id < static_cast<std::size_t>(FindingId::Count); ++id) {
        // Each index below Count is taken as a finding id.
        const auto finding = static_cast<FindingId>(id);
        // This id is left out of the check, since no row gives it.
        if (finding == FindingId::MoreStepsDiffer) continue;
        // A part of other rows' words, met in theirs.
        if (findingRow(finding).severity == Severity::Part) continue;
        // Skipped for the same reason its row was not added.
        if (finding == FindingId::CannotReadToTheEnd && straceForTests().empty()) continue;
        // Skipped when not running as root, as their rows were.
        if ((finding == FindingId::ScriptUnreadable || finding == FindingId::CannotKeepEarlier) && getuid() != 0) continue;
        // Why points wait, said in the line that names each one waiting.
        if (finding == FindingId::SourceBusy || finding == FindingId::SourceBeingWritten) continue;
        // A source another program writes at each of --into's readings of it
        // (Into.ASourceWrittenMeanwhileIsReadAnew reads it anew once).
        if (finding == FindingId::SourceChanging) continue;
        // A source --import made that would not write a script: a safeguard
        // behind the import's own checks, which no script of ours reaches.
        if (finding == FindingId::ImportSourceFails) continue;
        // count on a set is 0 or 1, so this checks that some row gives the finding.
        EXPECT_EQ(met.count(finding), 1u) << "no file gives the finding " << id;
    }
}
