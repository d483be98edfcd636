#include "platform/terminal.h"

#include <cstdlib>
#include <io.h>
#include <iostream>

#include <windows.h>
#include <shellapi.h>

bool standardOutputIsTerminal() {
    static const bool terminal = _isatty(_fileno(stdout)) != 0;
    return terminal;
}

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

void setConsoleColours() {
    if (!standardOutputIsTerminal() || noColourAsked()) return;
    std::system("color 17");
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
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
