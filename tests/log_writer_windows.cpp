// A Windows program that writes a console log as the game does, for the
// Wine test (tests/windows_test.sh): it keeps LOG open for writing the whole
// time, shared for reading and writing as the C runtime's fopen shares it,
// and appends each line of its standard input, written out at once, until
// its input ends.
//   log_writer LOG
#include <cstdio>
#include <string>

#include <windows.h>

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    const HANDLE log = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return 1;
    for (int c; (c = std::getchar()) != EOF;) {
        std::string line(1, static_cast<char>(c));
        while (c != '\n' && (c = std::getchar()) != EOF) line += static_cast<char>(c);
        DWORD written = 0;
        WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        FlushFileBuffers(log);
    }
    CloseHandle(log);
    return 0;
}
