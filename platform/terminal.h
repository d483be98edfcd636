// What Telvorin needs of the terminal and the desktop: the
// console's colours, a console that goes away, the pause before the window
// closes, and opening a file in the desktop shell. Each system has its own
// source file.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

/// Returns true when the user asked for no colours: NO_COLOR is set and not
/// empty.
inline bool noColourAsked() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

/// Returns true when standard output is a terminal (a console window).
bool standardOutputIsTerminal();

/// Returns true when standard error is a terminal (a console window).
bool standardErrorIsTerminal();

/// Returns true when standard output is a terminal that shows the escape
/// codes of colours (not a pipe, a file, or a console without them) and
/// NO_COLOR is not set.
bool standardOutputShowsColours();

/// Makes a standard output that goes away (a closed pipe) a failed write
/// rather than the end of the program, so that every file is still written.
void surviveClosedOutput();

/// Returns the arguments the program was started with, after its name, as
/// the program holds text: on Windows read through the system's wide
/// interface and given as UTF-8, whatever the code page (so a path in any
/// script reaches the program whole); elsewhere as `argv` holds them.
std::vector<std::string> programArguments(int argc, char* argv[]);

/// Makes a console show and read the program's text as it is meant: on
/// Windows, standard output, standard error and standard input that are a
/// console pass through its wide interface, UTF-8 inside the program (a
/// line that is not UTF-8 is shown in the system's ANSI code page, as the
/// game's texts are). A pipe or a file takes and gives bytes as they are,
/// and other systems' terminals already take the bytes.
void useConsoleText();

/// Shows the console window as white text on blue, on Windows, where the
/// program has a console of its own (startedByDesktop), standard output is
/// that console and NO_COLOR is not set, and gives the console back its
/// own colours when the program ends, also after Ctrl+C, Ctrl+Break or the
/// window closed. A command prompt the program was started from keeps its
/// colours; a terminal of another system keeps its own, and a pipe or a
/// file never receives an escape code.
void setConsoleColours();

/// Names the console window "Telvorin", on Windows, where standard output
/// is a console, and gives it back its own title when the program ends,
/// also after Ctrl+C, Ctrl+Break or the window closed. Elsewhere nothing.
void setConsoleTitle();

/// Waits for one key press, after the system's "Press any key" prompt.
/// Returns at once at the end of standard input.
void pauseForKey();

/// Returns true when the program was started by the desktop (on Windows,
/// Explorer: a file dropped onto it, or a double click), in a console
/// window of its own; false in a terminal or a command prompt.
bool startedByDesktop();

/// Returns true when there is a desktop shell to open a file in (on Linux,
/// a display and an opener on the path).
bool desktopShellAvailable();

/// Asks the desktop shell to open the file at `path`, with the path handed
/// over as it is and never through a command interpreter. Returns when the
/// request has been made; a missing opener is ignored.
void openInDesktopShell(const std::string& path);
