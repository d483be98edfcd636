#include "console/game_console.h"

#include <algorithm>
#include <utility>

#include "console/key_names.h"
#include "console/game_rules.h"

namespace {

// A hundred times the commands the largest menu runs at once: scripts that
// run one another without end.
constexpr std::size_t maxCommands = 1000000;

std::string joined(const std::vector<std::string>& all, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < all.size(); ++i) text += (i > from ? " " : "") + all[i];
    return text;
}

}  // namespace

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

GameConsole::GameConsole(std::size_t variableLimit) : variableLimit_(variableLimit) {}

void GameConsole::addFile(const std::string& name, std::string text) { files_[name] = std::move(text); }

std::vector<std::string> GameConsole::words(const std::string& command) {
    std::vector<std::string> result;
    const std::string text = command.substr(0, command.find('\0'));
    std::size_t i = 0;
    const auto at = [&text](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    for (;;) {
        // Blanks and comments before a word.
        for (;;) {
            while (i < text.size() && isConsoleBlank(text[i])) ++i;
            if (i >= text.size()) return result;
            if (at(i) == '/' && at(i + 1) == '/') return result;
            if (at(i) == '/' && at(i + 1) == '*') {
                const std::size_t end = text.find("*/", i + 2);
                if (end == std::string::npos) return result;
                i = end + 2;
                continue;
            }
            break;
        }
        if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            result.push_back(text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            if (end == std::string::npos) return result;
            i = end + 1;
            continue;
        }
        std::string word;
        while (i < text.size() && !isConsoleBlank(text[i])) {
            if (text[i] == '"') break;
            // Even after "http:", as the dedicated server of this family
            // shows ("echo http://x" prints "http:").
            if (at(i) == '/' && at(i + 1) == '/') break;
            if (at(i) == '/' && at(i + 1) == '*') break;
            word += text[i++];
        }
        result.push_back(word);
    }
}

void GameConsole::report(const std::string& problem) {
    // A loop that overflows the buffer prints the same line again and again.
    if (problems.empty() || problems.back() != problem) problems.push_back(problem);
}

void GameConsole::insert(const std::string& text) {
    const std::string whole = text.substr(0, text.find('\0')) + "\n";
    const std::size_t queued = buffer_.size() - read_;
    if (whole.size() + queued > consoleBufferBytes) {
        report("Cbuf_InsertText overflowed");
        return;
    }
    // The room before the queued text takes the new text, so that it is
    // not moved for each command; it is made anew when it runs out.
    if (read_ < whole.size()) {
        const std::size_t room = whole.size() + 65536;
        std::string moved(room, '\0');
        moved.append(buffer_, read_, std::string::npos);
        buffer_.swap(moved);
        read_ = room;
    }
    read_ -= whole.size();
    buffer_.replace(read_, whole.size(), whole);
}

void GameConsole::run(const std::string& text) {
    if (stopped_) return;
    insert(text);
    if (!executing_) execute();
}

void GameConsole::execute() {
    executing_ = true;
    bool inLineComment = false;
    for (std::size_t count = 0; read_ < buffer_.size() && !stopped_; ++count) {
        if (count > maxCommands) {
            report("the scripts run one another without end");
            buffer_.clear();
            read_ = 0;
            break;
        }
        std::size_t i = read_;
        int quotes = 0;
        for (; i < buffer_.size(); ++i) {
            const char c = buffer_[i];
            if (c == '"') ++quotes;
            if (quotes % 2 == 0) {
                if (i + 1 < buffer_.size()) {
                    const char next = buffer_[i + 1];
                    if (!inBlockComment_ && c == '/' && next == '/') {
                        inLineComment = true;
                    } else if (!inLineComment && c == '/' && next == '*') {
                        inBlockComment_ = true;
                    } else if (inBlockComment_ && c == '*' && next == '/') {
                        // What follows the comment is a command of its own.
                        inBlockComment_ = false;
                        ++i;
                        break;
                    }
                }
                if (!inLineComment && !inBlockComment_ && c == ';') break;
            }
            if (!inBlockComment_ && (c == '\n' || c == '\r')) {
                inLineComment = false;
                break;
            }
        }
        const std::size_t length = std::min(i - read_, consoleLineLimit);
        const std::string line = buffer_.substr(read_, length);
        read_ = std::min(buffer_.size(), read_ + length + 1);
        command(line);
    }
    if (read_ >= buffer_.size()) {
        buffer_.clear();
        read_ = 0;
    }
    executing_ = false;
}

std::string GameConsole::execFileName(const std::string& name) {
    std::string file = name.substr(0, consoleFileNameLimit);
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) file = (file + ".cfg").substr(0, consoleFileNameLimit);
    return file;
}

void GameConsole::exec(const std::string& name) {
    const std::string file = execFileName(name);
    const auto found = files_.find(file);
    if (found == files_.end() || file.find("..") != std::string::npos || file.find("::") != std::string::npos) {
        report("couldn't exec " + file);
        return;
    }
    run(found->second);
}

void GameConsole::press(const std::string& key) {
    const auto bound = binds.find(keyOf(key));
    if (bound != binds.end()) run(bound->second);
}

std::string GameConsole::variable(const std::string& name) const {
    const auto found = variables.find(caseFolded(name));
    return found == variables.end() ? std::string() : found->second;
}

void GameConsole::setVariable(const std::string& name, const std::string& value) {
    if (name.find_first_of("\\\";") != std::string::npos) {
        refusedNames.push_back(name);
        setVariable("BADNAME", value);
        return;
    }
    const std::string key = caseFolded(name);
    if (variables.count(key) == 0 && variables.size() >= variableLimit_) {
        report("Too many cvars, cannot create a new one!");
        stopped_ = true;
        return;
    }
    variables[key] = value;
    made_.emplace(key, std::make_pair(name, value));
}

void GameConsole::command(const std::string& text) {
    const std::vector<std::string> all = words(text);
    if (all.empty()) return;
    const std::string name = caseFolded(all[0]);
    commands.push_back(name);
    if (name == "set" || name == "seta") {
        if (all.size() < 2) {
            echoes.push_back("usage: " + all[0] + " <variable> <value>");
        } else if (all.size() == 2) {
            // The variable's value, as "print NAME" shows it.
            const auto found = made_.find(caseFolded(all[1]));
            if (found == made_.end()) {
                echoes.push_back("Cvar " + all[1] + " does not exist.");
            } else {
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
        else
            binds[key] = joined(all, 2);
    } else if (name == "vstr") {
        if (all.size() == 2)
            insert(variable(all[1]) + "\n");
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
