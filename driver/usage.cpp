/*
 * Builds the --help text from fixed paragraphs and the table that modes() returns. Each mode's
 * synopsis gives a synopsis line and each mode's help gives an options paragraph. The --into and
 * general options close the text. The table's order sets the order of both the synopsis lines and
 * the option paragraphs.
 */
#include "driver/usage.h"

#include "driver/modes.h"

namespace {

// Printed right after the synopsis lines. It ends in a blank line, so the mode paragraphs that
// follow start as a block of their own.
const char head[] =
    "Writes a teleport menu script for the game console from a source file, or\n"
    "extracts the points marked in the game from a dump of the game console.\n"
    "Several FILEs are each read in turn. Without FILE, asks for it at a prompt.\n"
    "Options may stand before or after FILE; \"--\" ends them.\n"
    "\n"
    "  telvorin menu.txt       reads the source file menu.txt and writes the script\n"
    "                          its \"output\" setting names, continued in the files\n"
    "                          OUTPUT_1, OUTPUT_2, ... when it sets \"max_lines\"\n"
    "  telvorin condump.txt    a FILE whose name ends in \"condump.txt\" is a console\n"
    "                          dump: writes condump_extract.txt in its folder, one\n"
    "                          point line per \"$$$ name\" line, to paste into a\n"
    "                          source file\n"
    "\n"
    "At the end the written file is opened in the desktop shell and the program\n"
    "waits for a key; the source-file settings no_popup and terminate, and the\n"
    "options below, switch these off. Warnings about the source file go to\n"
    "standard error.\n"
    "\n"
    "Exit status: 0 when the file was written, 1 after an error (a menu with\n"
    "errors the game will not run past writes no script: the one there stays);\n"
    "of several files, the worst. An output that Telvorin did not write is kept\n"
    "as NAME.bak before the script takes its name.\n"
    "\n";

// Appended after every mode's help. Its synopsis line is written out by hand in usageText.
const char into[] =
    "  --into SOURCE --map MAP\n"
    "                 with a console dump: put its points into the map MAP of\n"
    "                 the source file SOURCE, after the last point of the\n"
    "                 map's list (a point it has already gets the new\n"
    "                 coordinates); every other byte of SOURCE stays; with\n"
    "                 --check, say what would change and write nothing\n";

// Comes last, so its final line feed gives the text the line end that usageText promises.
const char general[] =
    "  -q, --quiet    nothing on standard output: the warnings, the errors and\n"
    "                 the closing summary, on standard error\n"
    "  --no-pause     do not wait for a key at the end\n"
    "  --no-open      do not open the written file in the desktop shell\n"
    "  --batch        both: for scripts and remote shells\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "\n"
    "NO_COLOR set in the environment switches every colour off.\n";

}  // namespace

std::string usageText() {
    // The synopsis: the run first, then each mode as the table has it.
    std::string text = "Usage: telvorin " + std::string(modes().back().synopsis) + "\n";
    // Only entries with an option get a line here. The first line, taken from modes().back(), is
    // written whatever that entry's option is.
    for (const Mode& mode : modes())
        if (mode.option != nullptr) text += std::string("       telvorin ") + mode.synopsis + "\n";
    text += "       telvorin DUMP --into SOURCE --map MAP\n\n";
    text += head;
    // Each mode's options, in the table's order; then those of a run.
    for (const Mode& mode : modes())
        if (mode.help != nullptr) text += mode.help;
    return text + into + general;
}
