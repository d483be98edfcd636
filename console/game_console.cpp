/*
 * Models the game's command buffer and the few commands a teleport menu uses. Text enters through
 * run, exec, press or vstr, and each path ends in insert, which places the text in front of what
 * is still queued. execute then cuts the buffer into commands with commandEnd and passes each to
 * command, which splits it into words and acts on set, bind, vstr, echo, exec and amtele. Text
 * queued while execute runs is never run recursively: the same loop reaches it next, so an exec'd
 * file runs before the rest of the line that called it.
 */
#include "console/game_console.h"

#include <algorithm>
#include <utility>

#include "console/key_names.h"
#include "console/game_rules.h"

namespace {

// A hundred times the commands the largest menu runs at once: scripts that
// run one another without end.
constexpr std::size_t maxCommands = 1000000;

// Joins the words from index `from` with single blanks. For {"set","a","b","c"} from 2 the result
// is "b c"; from past the end it is "".
std::string joined(const std::vector<std::string>& all, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < all.size(); ++i) {
        if (i > from) text += ' ';
        text += all[i];
    }
    return text;
}

// The bytes that can end a command or start or end a quote or a comment.
const struct Splitting {
    bool table[256] = {};
    Splitting() {
        for (const unsigned char c : {'"', '/', '*', ';', '\n', '\r'}) table[c] = true;
    }
} splitting;

}  // namespace

// Leading and trailing blanks are dropped and each inner run becomes one blank, so "  a\tb " gives
// "a b". Quotes and comments get no special treatment here.
std::string shownByEcho(const std::string& text) {
    std::string shown;
    bool blank = true;
    for (const char c : text) {
        if (isConsoleBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !shown.empty()) shown += ' ';
        blank = false;
        shown += c;
    }
    return shown;
}

std::string printedByTypedLine(std::string_view typed) {
    // A command typed with its slash prints its words as echo does; a line
    // without one goes to the chat, all of its words.
    std::string line = "echo ";
    // The slash and then the command's name, up to a blank, a double quote or a ";", are dropped.
    // So "/say hi" becomes "echo  hi", and echo joins its words.
    if (!typed.empty() && (typed.front() == '/' || typed.front() == '\\')) {
        typed.remove_prefix(1);
        std::size_t name = 0;
        while (name < typed.size() && isConsoleBlank(typed[name])) ++name;
        while (name < typed.size() && !isConsoleBlank(typed[name]) && typed[name] != '"' && typed[name] != ';') ++name;
        typed.remove_prefix(name);
    }
    line.append(typed.substr(0, typed.find_first_of("\n\r")));
    GameConsole console;
    console.run(line);
    return console.echoes.empty() ? std::string() : console.echoes.front();
}

GameConsole::GameConsole(std::size_t variableLimit) : variableLimit_(variableLimit) {}

void GameConsole::addFile(const std::string& name, std::string text) {
    // The text sits behind a unique_ptr, so its address stays fixed as ownFiles_ grows and the
    // view in files_ stays valid. Adding the same name again repoints the view while the old text
    // stays owned.
    ownFiles_.push_back(std::make_unique<std::string>(std::move(text)));
    files_[name] = *ownFiles_.back();
}

void GameConsole::lendFile(const std::string& name, std::string_view text) { files_[name] = text; }

void GameConsole::splitWords(std::string_view command, std::vector<std::string>& result) {
    result.clear();
    // Nothing after a NUL is read. `at` returns '\0' past the end, so the look-ahead at i + 1
    // needs no bounds check.
    const std::string_view text = command.substr(0, command.find('\0'));
    std::size_t i = 0;
    const auto at = [&text](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    for (;;) {
        // Blanks and comments before a word.
        for (;;) {
            while (i < text.size() && isConsoleBlank(text[i])) ++i;
            if (i >= text.size()) return;
            if (at(i) == '/' && at(i + 1) == '/') return;
            if (at(i) == '/' && at(i + 1) == '*') {
                const std::size_t end = text.find("*/", i + 2);
                if (end == std::string_view::npos) return;
                i = end + 2;
                continue;
            }
            break;
        }
        // A quoted word runs to the next quote and may be empty. Without a closing quote it takes
        // the rest of the text, and then the words end.
        if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            result.emplace_back(text.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
            if (end == std::string_view::npos) return;
            i = end + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isConsoleBlank(text[i])) {
            if (text[i] == '"') break;
            // Even after "http:", as the dedicated server of this family
            // shows ("echo http://x" prints "http:").
            if (at(i) == '/' && at(i + 1) == '/') break;
            if (at(i) == '/' && at(i + 1) == '*') break;
            ++i;
        }
        result.emplace_back(text.substr(start, i - start));
    }
}

void GameConsole::report(const std::string& problem) {
    // A loop that overflows the buffer prints the same line again and again.
    if (problems.empty() || problems.back() != problem) problems.push_back(problem);
}

void GameConsole::insert(std::string_view text, std::string_view more) {
    // The text up to a NUL byte, and a line feed.
    const std::size_t nul = text.find('\0');
    const std::string_view read = text.substr(0, nul);
    // A NUL in `text` ends the insertion, so `more` (the extra line feed from vstr) is dropped
    // along with what follows the NUL.
    if (nul != std::string_view::npos) more = std::string_view();
    const std::size_t size = read.size() + more.size() + 1;
    const std::size_t queued = buffer_.size() - read_;
    // The whole text is refused, not cut, when it and the queued text together would pass
    // consoleBufferBytes.
    if (size + queued > consoleBufferBytes) {
        report("Cbuf_InsertText overflowed");
        return;
    }
    // The room before the queued text takes the new text, so that it is
    // not moved for each command; it is made anew when it runs out.
    if (read_ < size) {
        // Example: with an empty buffer, "a;b" (size 4) gives 65540 NUL bytes of room. read_
        // becomes 65536 after the subtraction, and "a;b\n" fills positions 65536 to 65539.
        const std::size_t room = size + 65536;
        std::string moved(room, '\0');
        moved.append(buffer_, read_, std::string::npos);
        buffer_.swap(moved);
        read_ = room;
    }
    read_ -= size;
    read.copy(buffer_.data() + read_, read.size());
    more.copy(buffer_.data() + read_ + read.size(), more.size());
    buffer_[read_ + size - 1] = '\n';
}

void GameConsole::run(std::string_view text) {
    if (stopped_) return;
    insert(text);
    // A run from inside a running command only queues its text. The outer execute loop reaches
    // that text next, so executions never nest.
    if (!executing_) execute();
}

std::size_t GameConsole::commandEnd(std::string_view text, std::size_t from, Comments& comments) {
    std::size_t i = from;
    int quotes = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Most bytes neither quote, end nor start anything.
        if (!splitting.table[static_cast<unsigned char>(c)]) continue;
        if (c == '"') ++quotes;
        if (quotes % 2 == 0) {
            if (i + 1 < text.size()) {
                const char next = text[i + 1];
                if (!comments.inBlock && c == '/' && next == '/') {
                    comments.inLine = true;
                } else if (!comments.inLine && c == '/' && next == '*') {
                    comments.inBlock = true;
                } else if (comments.inBlock && c == '*' && next == '/') {
                    // What follows the comment is a command of its own.
                    comments.inBlock = false;
                    return i + 1;
                }
            }
            if (!comments.inLine && !comments.inBlock && c == ';') return i;
        }
        // A line end ends the command even inside quotes and closes a line comment. Inside a block
        // comment it stays part of the command.
        if (!comments.inBlock && (c == '\n' || c == '\r')) {
            comments.inLine = false;
            return i;
        }
    }
    return i;
}

std::string_view GameConsole::firstCommand(std::string_view text) {
    Comments comments;
    return text.substr(0, std::min(commandEnd(text, 0, comments), consoleLineLimit));
}

std::string_view GameConsole::argumentText(std::string_view command) {
    std::size_t i = 0;
    while (i < command.size() && isConsoleBlank(command[i])) ++i;
    if (i < command.size() && command[i] == '"') {
        const std::size_t end = command.find('"', i + 1);
        i = end == std::string_view::npos ? command.size() : end + 1;
    } else {
        while (i < command.size() && !isConsoleBlank(command[i]) && command[i] != '"') ++i;
    }
    while (i < command.size() && isConsoleBlank(command[i])) ++i;
    return command.substr(i);
}

std::vector<std::string> GameConsole::wordsOf(std::string_view command) {
    std::vector<std::string> words;
    splitWords(command, words);
    return words;
}

void GameConsole::execute() {
    executing_ = true;
    // Each execution of the buffer starts outside a comment: a "/*" left
    // open does not reach the commands of a later key press.
    Comments comments;
    for (std::size_t count = 0; read_ < buffer_.size() && !stopped_; ++count) {
        // More than maxCommands commands in one execution count as endless. The rest of the buffer
        // is dropped, so the next run starts empty.
        if (count > maxCommands) {
            report("the scripts run one another without end");
            ++runsWithoutEnd;
            buffer_.clear();
            read_ = 0;
            break;
        }
        const std::size_t i = commandEnd(buffer_, read_, comments);
        // A command longer than consoleLineLimit is cut there. The +1 below then skips one more
        // byte, and what remains becomes a command of its own, with the comment state carried
        // over.
        const std::size_t length = std::min(i - read_, consoleLineLimit);
        const std::string_view line(buffer_.data() + read_, length);
        read_ = std::min(buffer_.size(), read_ + length + 1);
        // `line` views buffer_, which insert may reallocate or overwrite, so command copies out
        // the words before it runs anything.
        command(line);
    }
    // What ran stays as room for the next text: a key press does not make
    // the buffer anew.
    executing_ = false;
}

std::string GameConsole::execFileName(const std::string& name) {
    std::string file = name.substr(0, consoleFileNameLimit);
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    // ".cfg" is added when there is no dot, or when the last dot lies in a folder name:
    // "maps.d/tele" gives "maps.d/tele.cfg". Near the limit, the second cut can shorten the
    // ".cfg".
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) file = (file + ".cfg").substr(0, consoleFileNameLimit);
    return file;
}

void GameConsole::exec(const std::string& name) {
    const std::string file = execFileName(name);
    auto found = files_.find(file);
    // findFile is asked only about a file that is not yet known and not refused. A found text is
    // kept, so a later exec of it does not ask again.
    if (found == files_.end() && findFile && refusedInGamePath(file).empty()) {
        std::string text;
        if (findFile(file, text)) {
            addFile(file, std::move(text));
            found = files_.find(file);
        }
    }
    if (found == files_.end() || !refusedInGamePath(file).empty()) {
        report("couldn't exec " + file);
        return;
    }
    run(found->second);
}

void GameConsole::press(const std::string& key) {
    const auto bound = binds.find(keyOf(key));
    if (bound != binds.end()) run(bound->second);
}

const std::string* GameConsole::findVariable(const std::string& name) const {
    const auto found = variables.find(caseFolded(name));
    return found == variables.end() ? nullptr : &found->second;
}

std::string GameConsole::variable(const std::string& name) const {
    const std::string* value = findVariable(name);
    return value == nullptr ? std::string() : *value;
}

void GameConsole::setVariable(const std::string& name, std::string value) {
    if (logAssignments) assignments.push_back(name);
    if (name.find_first_of("\\\";") != std::string::npos) {
        refusedNames.push_back(name);
        setVariable("BADNAME", std::move(value));
        return;
    }
    std::string key = caseFolded(name);
    const auto found = variables.find(key);
    if (found != variables.end()) {
        found->second = std::move(value);
        return;
    }
    // Creating a new variable past the limit stops the console: run queues nothing more, and the
    // execute loop ends.
    if (variables.size() >= variableLimit_) {
        report("Too many cvars, cannot create a new one!");
        stopped_ = true;
        return;
    }
    // made_ copies the value before variables takes it by move. In the other order, the recorded
    // default would be empty.
    made_.emplace(key, std::make_pair(name, value));
    variables.emplace(std::move(key), std::move(value));
}

void GameConsole::command(std::string_view text) {
    // The words are taken before anything runs: the text may be the buffer's.
    splitWords(text, words_);
    const std::vector<std::string>& all = words_;
    if (all.empty()) return;
    const std::string name = caseFolded(all[0]);
    if (commands.count(name) == 0) commands.insert(name);
    if (name == "set" || name == "seta") {
        if (all.size() < 2) {
            echoes.push_back("usage: " + all[0] + " <variable> <value>");
        } else if (all.size() == 2) {
            // The variable's value, as "print NAME" shows it.
            const auto found = made_.find(caseFolded(all[1]));
            if (found == made_.end()) {
                echoes.push_back("Cvar " + all[1] + " does not exist.");
            } else {
                // Example: a variable made as "Speed" with "10" and later set to "20" prints
                // "Speed" is:"20^7" default:"10^7". A value that differs from the first only in
                // letter case counts as the default.
                const std::string& value = variables[found->first];
                const std::string& first = found->second.second;
                echoes.push_back("\"" + found->second.first + "\" is:\"" + value + "^7\"" +
                                 (caseFolded(value) == caseFolded(first) ? ", the default" : " default:\"" + first + "^7\""));
            }
        } else {
            setVariable(all[1], joined(all, 2));
        }
    } else if (name == "bind" && all.size() >= 3) {
        const std::string key = keyOf(all[1]);
        if (key.empty())
            report("\"" + all[1] + "\" isn't a valid key");
        else {
            binds[key] = joined(all, 2);
            bindNames[key] = all[1];
        }
    } else if (name == "vstr") {
        if (all.size() == 2) {
            // An unknown variable inserts only the two line feeds. The text is queued ahead of the
            // rest of the buffer rather than run here.
            const std::string* value = findVariable(all[1]);
            // vstr adds a line feed of its own to the one every inserted text gets.
            insert(value == nullptr ? std::string_view() : std::string_view(*value), "\n");
        }
        else
            echoes.push_back("vstr <variablename> : execute a variable command");
    } else if (name == "echo") {
        echoes.push_back(joined(all, 1));
    } else if (name == "exec") {
        if (all.size() == 2)
            exec(all[1]);
        else
            echoes.push_back("exec <filename> : execute a script file");
    } else if (name == "amtele") {
        teleports.push_back(joined(all, 1));
    }
}
