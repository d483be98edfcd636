// A model of the game's console, enough to run generated scripts in tests:
// how its command buffer splits script text into commands (quotes, ";",
// line ends, "//" and "/* */" comments, the line limit), how a command is
// split into words, the rules for variable names and their number, and
// what the commands a teleport menu uses do.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// Runs script text as the game's console does and records what it did.
class GameConsole {
public:
    /// Scripts named by exec are read from `folder`; at most
    /// `variableLimit` variables can exist, the game's own included.
    explicit GameConsole(std::string folder, std::size_t variableLimit = 8192);

    /// Runs `text` (up to a NUL byte, where the game stops reading) and
    /// every command it queues, as the command buffer does: a command ends
    /// at a ";" outside double quotes and at a line end; "//" outside quotes
    /// keeps the rest of the line in one command, "/*" outside quotes every
    /// command up to the next "*/", line ends included; a command holds at
    /// most 1023 characters, the one after them is lost.
    void run(const std::string& text);

    /// Runs the file `name` of the script folder, as "exec NAME" does.
    void exec(const std::string& name);

    /// Presses `key`: runs the text bound to it, if any.
    void press(const std::string& key);

    /// Returns the value of the variable `name` (any letter case), or "".
    std::string variable(const std::string& name) const;

    /// Returns the words of one command as the console splits them: at
    /// blanks and control characters; a double quote starts a word that runs
    /// to the next one; "//" (also in "http://") and "/*" end the command's
    /// words, "/*" ... "*/" at the start of a word is skipped.
    static std::vector<std::string> words(const std::string& command);

    /// What echo printed, one entry per echo.
    std::vector<std::string> echoes;
    /// The words of every amtele, joined by single spaces.
    std::vector<std::string> teleports;
    /// Every command run, as its first word, in order.
    std::vector<std::string> commands;
    /// Every variable set, by lower-case name.
    std::map<std::string, std::string> variables;
    /// Names refused as variable names (holding a backslash, a double
    /// quote or a ";").
    std::vector<std::string> refusedNames;
    /// What each key is bound to.
    std::map<std::string, std::string> binds;

private:
    void insert(const std::string& text);
    void execute();
    void command(const std::string& text);
    void setVariable(const std::string& name, const std::string& value);

    std::string folder_;
    std::size_t variableLimit_;
    std::string buffer_;  // the commands still to run
    bool executing_ = false;
    bool inBlockComment_ = false;
};
