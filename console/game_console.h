// A model of the game's console, enough to run the scripts Telvorin writes
// as the game would: how its command buffer splits script text into
// commands (quotes, ";", line ends, "//" and "/* */" comments, a NUL byte,
// the line limit, the size of the buffer), how a command is split into
// words, the rules for variable names and their number, how exec finds a
// file and how bind knows a key, and what the commands of a teleport menu
// do.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/game_rules.h"

/// Returns `text` as echo shows it: the words the console splits it into
/// (at blanks, control bytes and bytes from 128 up, which it does not
/// show), joined by single blanks.
std::string shownByEcho(const std::string& text);

/// Returns what the console prints when it runs the line `typed` that a
/// player typed (as a dump records it after its "]"): a command ("/" or
/// "\\" first) as echo and say print theirs, its words after the command's
/// name joined by single blanks; any other line as the chat prints it, its
/// words joined alike. Only the first command counts: the text is cut at a
/// ";" or a line end, "//" ends it, double quotes go.
std::string printedByTypedLine(std::string_view typed);

/// Runs script text as the game's console does and records what it did.
/// What the game would print about a failure is kept in `problems`; after a
/// fatal one (too many variables) nothing more runs.
class GameConsole {
public:
    /// At most `variableLimit` variables can exist, the game's own included.
    explicit GameConsole(std::size_t variableLimit = gameVariableLimit);

    /// Makes `text` the file that "exec NAME" reads.
    void addFile(const std::string& name, std::string text);

    /// Makes `text`, which must outlive the console, the file that "exec
    /// NAME" reads, without a copy of it.
    void lendFile(const std::string& name, std::string_view text);

    /// Runs `text` (up to a NUL byte, where the game stops reading) and
    /// every command it queues, as the command buffer does: a command ends
    /// at a ";" outside double quotes and at a line end; "//" outside quotes
    /// keeps the rest of the line in one command, "/*" outside quotes every
    /// command up to the next "*/", line ends included; a command holds at
    /// most 1023 characters, the one after them is lost. Text that does not
    /// fit in the buffer beside what is queued runs not at all.
    void run(std::string_view text);

    /// Runs "exec NAME", as typed in the console.
    void exec(const std::string& name);

    /// Presses `key`: runs the text bound to it, if any.
    void press(const std::string& key);

    /// Returns the value of the variable `name` (any letter case), or "".
    std::string variable(const std::string& name) const;

    /// Returns the file "exec NAME" reads: NAME cut to 63 characters, with
    /// ".cfg" added when it has no "." after its last "/".
    static std::string execFileName(const std::string& name);

    /// Returns the first command of `text` as the command buffer cuts it:
    /// up to a ";" outside double quotes and comments, or a line end, at
    /// most 1023 characters.
    static std::string_view firstCommand(std::string_view text);

    /// Returns the words of `command` as the console splits it (blanks,
    /// double quotes, comments).
    static std::vector<std::string> wordsOf(std::string_view command);

    /// Returns the text of `command` after its first word and the blanks
    /// after it, as it stands: what echo prints, before the console joins
    /// its words by single blanks.
    static std::string_view argumentText(std::string_view command);

    /// Where exec looks for a file no addFile or lendFile gave: given the
    /// file's name (as execFileName gives it, and never one the game's file
    /// system refuses), fills its text and returns true, or returns false
    /// when there is none. Unset: there is none.
    std::function<bool(const std::string& file, std::string& text)> findFile;

    /// When true, the name of every variable set is added to `assignments`.
    bool logAssignments = false;
    /// The names of the variables set while logAssignments was true, as the
    /// commands gave them, in order.
    std::vector<std::string> assignments;

    /// Every line the console printed for the commands of the script: what
    /// echo printed, a variable's value printed by "set NAME", and the
    /// usage line of a command given the wrong number of words.
    std::vector<std::string> echoes;
    /// The words of every amtele, joined by single spaces.
    std::vector<std::string> teleports;
    /// Every command run, as its first word in lower case, once.
    std::set<std::string> commands;
    /// Every variable set, by lower-case name.
    std::unordered_map<std::string, std::string> variables;
    /// Names refused as variable names (holding a backslash, a double
    /// quote or a ";"); the game sets "BADNAME" instead.
    std::vector<std::string> refusedNames;
    /// What each key is bound to, by the key as keyOf gives it.
    std::map<std::string, std::string> binds;
    /// The name each key was last bound by, as the bind line wrote it, by
    /// the key as keyOf gives it.
    std::map<std::string, std::string> bindNames;
    /// What the game printed about what it could not do, in order; a line
    /// printed again straight after itself is kept once.
    std::vector<std::string> problems;
    /// How many executions of the buffer were stopped because the scripts
    /// ran one another without end (which would hang the game).
    std::size_t runsWithoutEnd = 0;

    /// True once a fatal error stopped the game.
    bool stopped() const { return stopped_; }

private:
    void report(const std::string& problem);
    void insert(std::string_view text, std::string_view more = std::string_view());
    void execute();
    void command(std::string_view text);
    void setVariable(const std::string& name, std::string value);
    const std::string* findVariable(const std::string& name) const;
    static void splitWords(std::string_view command, std::vector<std::string>& words);
    // Whether the command buffer is within a comment, from one command to
    // the next.
    struct Comments {
        bool inLine = false;
        bool inBlock = false;
    };
    // Returns where the command that begins at `from` of `text` ends (its
    // ";", line end, the "/" of a "*/" that ends a comment, or the end).
    static std::size_t commandEnd(std::string_view text, std::size_t from, Comments& comments);

    std::size_t variableLimit_;
    std::map<std::string, std::string_view> files_;
    std::vector<std::unique_ptr<std::string>> ownFiles_;  // the texts addFile was given
    // Each variable's name as it was made, and its first value (the game's
    // default for it), by lower-case name.
    std::unordered_map<std::string, std::pair<std::string, std::string>> made_;
    std::vector<std::string> words_;  // of the command running, kept for the next
    std::string buffer_;   // the commands still to run, from position read_
    std::size_t read_ = 0;
    bool executing_ = false;
    bool stopped_ = false;
};
