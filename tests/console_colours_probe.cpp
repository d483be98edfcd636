// The console's colours as the program leaves them, for the Wine test
// (tests/windows_test.sh): run alone in a console, as Explorer starts the
// program, it paints the console as a run does, then ends as a run ends
// (exit) or is interrupted (interrupt: Ctrl+C), and writes to REPORT the
// console's colours before, while painted and after, as "07 17 07".
//   console_colours_probe exit|interrupt REPORT
// Exits 2 when the console cannot be read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "platform/terminal.h"

namespace {

const char* reportPath = nullptr;
WORD before = 0, painted = 0;

WORD colours() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    WORD cell = 0;
    DWORD read = 0;
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetConsoleScreenBufferInfo(console, &info) == 0) return 0xFFFF;
    // The colours of text to come and those of the window's last cell:
    // "color" changes both.
    const COORD last{static_cast<SHORT>(info.dwSize.X - 1), static_cast<SHORT>(info.dwSize.Y - 1)};
    if (ReadConsoleOutputAttribute(console, &cell, 1, last, &read) == 0 || read != 1) return 0xFFFF;
    return info.wAttributes == cell ? cell : 0xFFFE;
}

void report() {
    std::FILE* file = std::fopen(reportPath, "w");
    if (file == nullptr) return;
    std::fprintf(file, "%02x %02x %02x\n", before, painted, colours());
    std::fclose(file);
}

// Registered before the program's own handler, so called after it.
BOOL WINAPI reportAndEnd(DWORD) {
    report();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) return 2;
    reportPath = argv[2];
    before = colours();
    if (before == 0xFFFF) return 2;
    const bool interrupt = std::strcmp(argv[1], "interrupt") == 0;
    if (interrupt) SetConsoleCtrlHandler(reportAndEnd, TRUE);
    else std::atexit(report);  // after the program's own, registered later
    setConsoleColours();
    painted = colours();
    if (interrupt) {
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        Sleep(30000);  // the handlers end the process
        return 3;
    }
    return 0;
}
