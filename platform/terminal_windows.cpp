#include "platform/terminal.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <cstring>
#include <io.h>
#include <iostream>
#include <streambuf>

#include <windows.h>
#include <shellapi.h>

#include "platform/terminal_keys.h"
#include "platform/unicode_windows.h"

namespace {

// Returns true when `handle` is a console (not a pipe or a file).
bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// A console's output: the program's text, gathered up to a line's end (so
// that no UTF-8 sequence is cut), written through the wide interface. A
// console that takes nothing is no failure: it shows what it can.
class ConsoleOutput : public std::streambuf {
public:
    explicit ConsoleOutput(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        pending_ += traits_type::to_char_type(c);
        if (c == '\n') writeLines();
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize size) override {
        pending_.append(text, static_cast<std::size_t>(size));
        if (std::memchr(text, '\n', static_cast<std::size_t>(size)) != nullptr) writeLines();
        return size;
    }

    int sync() override {
        write(pending_.size());
        return 0;
    }

private:
    void writeLines() { write(pending_.find_last_of('\n') + 1); }

    // Writes the first `size` bytes of what is pending.
    void write(std::size_t size) {
        if (size == 0) return;
        // Each line is read as UTF-8 or in the ANSI code page by itself: a
        // path and a menu's text in the game's code page may meet in one write.
        std::wstring wide;
        for (std::size_t start = 0; start < size;) {
            std::size_t end = pending_.find('\n', start);
            end = end == std::string::npos || end >= size ? size : end + 1;
            wide += wideOf(std::string_view(pending_).substr(start, end - start));
            start = end;
        }
        pending_.erase(0, size);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (WriteConsoleW(console_, wide.data() + done, part, &written, nullptr) == 0 || written == 0) return;
            done += written;
        }
    }

    HANDLE console_;
    std::string pending_;
};

// A console's input: the lines typed, read through the wide interface and
// handed over as UTF-8, a line ending in a line feed. Ctrl+Z at the start of
// a line ends the input, as it does for the narrow interface.
class ConsoleInput : public std::streambuf {
public:
    explicit ConsoleInput(HANDLE console) : console_(console) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (ended_) return traits_type::eof();
        wchar_t typed[1024];
        DWORD read = 0;
        if (ReadConsoleW(console_, typed, sizeof typed / sizeof *typed, &read, nullptr) == 0 || read == 0 ||
            typed[0] == L'\x1A') {
            ended_ = true;
            return traits_type::eof();
        }
        line_ = utf8Of(std::wstring_view(typed, read));
        // The console ends a line with CR LF.
        for (std::string::size_type cr; (cr = line_.find("\r\n")) != std::string::npos;) line_.erase(cr, 1);
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return line_.empty() ? underflow() : traits_type::to_int_type(*gptr());
    }

private:
    HANDLE console_;
    std::string line_;
    bool ended_ = false;
};

// The colours the console had before the program painted it.
WORD originalColours = 0;

void restoreColours() {
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(console, &info) == 0) return;
    // "color" painted every cell: each gets its colours back.
    DWORD done = 0;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    FillConsoleOutputAttribute(console, originalColours, cells, COORD{0, 0}, &done);
    SetConsoleTextAttribute(console, originalColours);
}

BOOL WINAPI restoreColoursAndEnd(DWORD) {
    restoreColours();
    return FALSE;  // the next handler, then the system's own, ends the process
}

// The console's own title, given back at the end; empty while not changed.
std::wstring originalTitle;

void restoreTitle() {
    if (!originalTitle.empty()) SetConsoleTitleW(originalTitle.c_str());
}

BOOL WINAPI restoreTitleAndEnd(DWORD) {
    restoreTitle();
    return FALSE;  // the next handler, then the system's own, ends the process
}

}  // namespace

bool standardOutputIsTerminal() {
    static const bool terminal = _isatty(_fileno(stdout)) != 0;
    return terminal;
}

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool standardOutputShowsColours() {
    if (!standardOutputIsTerminal() || noColourAsked()) return false;
    // Consoles that know escape codes show them once asked to.
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) return false;
    constexpr DWORD virtualTerminal = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
    return (mode & virtualTerminal) != 0 || SetConsoleMode(console, mode | virtualTerminal) != 0;
}

void surviveClosedOutput() {
    // A write to a closed pipe fails here without stopping the program.
}

std::vector<std::string> programArguments(int argc, char* argv[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf8Of(wide[i]));
    LocalFree(wide);
    return arguments;
}

void useConsoleText() {
    // Kept to the very end: the streams are flushed after every object of
    // the program is gone.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (isConsole(output)) std::cout.rdbuf(new ConsoleOutput(output));
    if (isConsole(errors)) std::cerr.rdbuf(new ConsoleOutput(errors));
    if (isConsole(input)) std::cin.rdbuf(new ConsoleInput(input));
}

void setConsoleColours() {
    if (!standardOutputIsTerminal() || noColourAsked() || !startedByDesktop()) return;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return;
    originalColours = info.wAttributes;
    SetConsoleCtrlHandler(restoreColoursAndEnd, TRUE);
    std::atexit(restoreColours);
    std::cout.flush();
    std::system("color 17");
}

void setConsoleTitle() {
    if (!standardOutputIsTerminal()) return;
    wchar_t title[1024] = {};
    if (GetConsoleTitleW(title, 1024) == 0) return;
    originalTitle = title;
    SetConsoleCtrlHandler(restoreTitleAndEnd, TRUE);
    std::atexit(restoreTitle);
    SetConsoleTitleW(L"Telvorin");
}

bool startedByDesktop() {
    // A console of its own: Explorer made it for this program alone. A
    // command prompt shares its console with the program.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

bool desktopShellAvailable() { return true; }

void pauseForKey() {
    std::cout.flush();
    std::system("pause");
}

void openInDesktopShell(const std::string& path) {
    if (path.empty()) return;
    std::cout.flush();
    ShellExecuteW(nullptr, L"open", wideOf(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {

// The console's input mode before KeyboardInput took it.
DWORD savedInputMode = 0;
bool inputModeSaved = false;

// The game's name of the key of a key event, "" when it has none.
std::string keyOfEvent(const KEY_EVENT_RECORD& event) {
    const WORD code = event.wVirtualKeyCode;
    if (code >= VK_F1 && code <= VK_F12) return "F" + std::to_string(code - VK_F1 + 1);
    if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) {
        static const char* const pad[] = {"KP_INS", "KP_END", "KP_DOWNARROW", "KP_PGDN", "KP_LEFTARROW",
                                          "KP_5", "KP_RIGHTARROW", "KP_HOME", "KP_UPARROW", "KP_PGUP"};
        return pad[code - VK_NUMPAD0];
    }
    switch (code) {
        case VK_UP: return "UPARROW";
        case VK_DOWN: return "DOWNARROW";
        case VK_LEFT: return "LEFTARROW";
        case VK_RIGHT: return "RIGHTARROW";
        case VK_HOME: return "HOME";
        case VK_END: return "END";
        case VK_PRIOR: return "PGUP";
        case VK_NEXT: return "PGDN";
        case VK_INSERT: return "INS";
        case VK_DELETE: return "DEL";
        case VK_MULTIPLY: return "KP_STAR";
        case VK_ADD: return "KP_PLUS";
        case VK_SUBTRACT: return "KP_MINUS";
        case VK_DIVIDE: return "KP_SLASH";
        case VK_DECIMAL: return "KP_DEL";
        default: break;
    }
    const wchar_t c = event.uChar.UnicodeChar;
    if (c == 0) return std::string();
    std::string key;
    decodeKey(std::string(1, static_cast<char>(c < 0x80 ? c : 0x80)), false, key);
    return key;
}

}  // namespace

bool saveKeyboardSettings() {
    inputModeSaved = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &savedInputMode) != 0;
    return inputModeSaved;
}

bool makeKeyboardRaw() {
    // Each key as it comes: no line editing, no echo, Ctrl+C a key.
    const DWORD raw = savedInputMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    return SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), raw) != 0;
}

void restoreKeyboardSettings() {
    if (inputModeSaved) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), savedInputMode);
}

bool KeyboardInput::keyWaiting(int milliseconds) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (WaitForSingleObject(input, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0) return false;
    // Only a key pressed down counts: other events are taken off the queue.
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        if (PeekConsoleInputW(input, &record, 1, &read) == 0 || read == 0) return false;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return true;
        ReadConsoleInputW(input, &record, 1, &read);
    }
}

bool KeyboardInput::next(std::string& key) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) return false;
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const WORD code = record.Event.KeyEvent.wVirtualKeyCode;
        // The modifier keys alone are no press of their own here.
        if (code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU || code == VK_CAPITAL) continue;
        key = keyOfEvent(record.Event.KeyEvent);
        return true;
    }
}
