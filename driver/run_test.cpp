// End-to-end tests of a run's spine: the input path, the mode, the closing
// steps and the exit status, on the real binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "tests/process.h"

namespace {

// The transcript of a path read as a source file that cannot be used: the output line comes first,
// with no name since no menu gave one, then the error.
const std::string missingSource =
    "\nOutput file : \nERROR : The file you indicated does not seem adequate.\n";
// The transcript of a path taken as a console dump when no such file exists in the folder.
const std::string missingDump =
    "\nThe input file is a condump... Extracting teleport marker points...\n"
    "Error opening condump file...\nTerminating condump extraction process...\n\n";
// How a run ends when nothing in the source asked it to end at once: the terminating line, then
// the pause.
const std::string closing = "Terminating program\n" + pauseText;

}  // namespace

// Only a name whose last eleven characters are exactly "condump.txt", in lower case, is taken as a
// dump. "ondump.txt" is one character short, and "condump.txt.bak" ends elsewhere, so both are
// read as source files.
TEST(Run, TellsAConsoleDumpByTheLastElevenCharacters) {
    struct Case {
        std::string path;
        bool dump;
    };
    const Case cases[] = {
        {"condump.txt", true},          {"C:\\dumps\\mycondump.txt", true}, {"dir/condump.txt", true},
        {"Condump.txt", false},         {"CONDUMP.TXT", false},             {"condump.txt.bak", false},
        {"dump.txt", false},            {"ondump.txt", false},              {"condump.tx", false},
    };
    for (const Case& c : cases) {
        // Each case runs in an empty folder, so no named file exists and every run fails with
        // status 1.
        TempFolder folder;
        const Outcome run = runIn(folder.path(), {c.path});
        EXPECT_EQ(run.out, creditsText + "\nInput : " + c.path + "\n" + (c.dump ? missingDump : missingSource) + closing)
            << c.path;
        EXPECT_EQ(run.status, 1) << c.path;
        // A name that ends in "condump.txt" in other letters is read as a
        // source file, and the user is told so.
        const bool otherCase = !c.dump && c.path.size() == 11 && c.path != "condump.txt";
        // Only the eleven-character names other than "condump.txt" itself ("Condump.txt",
        // "CONDUMP.TXT") expect the warning. Every other case expects an empty standard error.
        EXPECT_EQ(run.err, otherCase ? c.path + ":1: warning: the file name ends in \"" + c.path +
                                           "\", not \"condump.txt\", so it is read as a source file, not as a "
                                           "console dump: to extract its points, rename it to end in \"condump.txt\"\n"
                                     : "")
            << c.path;
    }
}

// With no file named, the run prompts and takes the first word. An empty or blank answer, or
// closed input, ends with the same transcript as a missing source, and the pause follows since no
// file was read.
TEST(Run, TakesTheFirstWordAtThePrompt) {
    struct Case {
        const char* what;
        std::string input;
        bool closedInput;
        std::string expected;
    };
    const Case cases[] = {
        {"blanks, then two words", "  first second\n", false, missingSource},
        {"a dump name, then more", "\t\n mycondump.txt tail", false, missingDump},
        {"a quote is part of the path", "\"condump.txt\"\n", false, missingSource},
        {"end of input", "", false, missingSource},
        {"only white space", " \n\t\n", false, missingSource},
        {"no standard input at all", "", true, missingSource},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.input = c.input;
        // With closedInput set, the program has no standard input at all, as distinct from an
        // empty one.
        invocation.closedInput = c.closedInput;
        const Outcome run = runTelvorinBinary(invocation);
        // No "Input :" line appears here, because that line is written only for files named on the
        // command line.
        EXPECT_EQ(run.out, creditsText + "Enter source file : " + c.expected + closing) << c.what;
        EXPECT_EQ(run.status, 1) << c.what;
    }
}

TEST(Run, IgnoresEveryArgumentAfterTheFirst) {
    TempFolder folder;
    // The typed line on standard input must go unread, since a file is named.
    const Outcome run = runIn(folder.path(), {"none.txt", "condump.txt", "x"}, "typed.txt\n");
    // Only the first name appears in the transcript: no "File 1 of 3" counter and no prompt.
    EXPECT_EQ(run.out, creditsText + "\nInput : none.txt\n" + missingSource + closing);
}

// A terminate of 1 or -2 ends without the pause. A terminate of 0.5, or a text entry of the same
// name, pauses as a file without the setting does. The menu names no output, so every case still
// fails with status 1.
TEST(Run, PausesUnlessTheSourceSaysTerminate) {
    struct Case {
        std::string source;
        std::string tail;
    };
    const Case cases[] = {
        {"% terminate = 1\n", "Terminating program\n"},
        {"% terminate = 0.5\n", closing},
        {"$ terminate = 1\n", closing},  // a text entry is no number setting
        {"% terminate = -2\n", "Terminating program\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeFile(folder / "menu.txt", c.source);
        const Outcome run = runIn(folder.path(), {"menu.txt"});
        EXPECT_EQ(run.out, creditsText + "\nInput : menu.txt\n" + missingSource + c.tail) << c.source;
        EXPECT_EQ(run.status, 1);
    }
}

TEST(Run, OpensTheWrittenFileWithOneArgumentAndNoShell) {
    TempFolder bin;
    // A stand-in opener that records how it was called.
    writeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> \"$RECORD\"\n");
    chmod((bin / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    TempFolder folder;
    // The output name is full of shell characters, so passing it through a shell would create a
    // file named "pwned". The opener must instead receive it whole, as its only argument.
    const std::string output = "a & b; touch pwned 'q $(x).cfg";
    writeFile(folder / "menu.txt", "$ output = " + output +
                                       "\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n");
    // A dump with one marker line is extracted into condump_extract.txt, which is then opened in
    // its turn.
    writeFile(folder / "condump.txt", "$$$ x\n");

    Invocation invocation;
    invocation.folder = folder.path();
    // The folder with the recording opener comes first on PATH so that it is found before any real
    // one. DISPLAY makes a display appear present.
    invocation.environment = {{"PATH", bin.path() + ":" + (path ? path : "/usr/bin:/bin")},
                              {"RECORD", folder / "record"},
                              {"DISPLAY", ":0"}};
    invocation.arguments = {"menu.txt"};
    EXPECT_EQ(runTelvorinBinary(invocation).status, 0);
    invocation.arguments = {"condump.txt"};
    EXPECT_EQ(runTelvorinBinary(invocation).status, 0);
    // Two opens, each with exactly one argument: the script under its literal name, then the
    // extract.
    EXPECT_EQ(readFile(folder / "record"), "1\n" + output + "\n1\ncondump_extract.txt\n");
    EXPECT_FALSE(pathExists(folder / "pwned"));
    EXPECT_TRUE(pathExists(folder / output));

    // Without a display nothing is opened; no_popup keeps the script closed.
    invocation.environment.pop_back();
    EXPECT_EQ(runTelvorinBinary(invocation).status, 0);
    writeFile(folder / "menu.txt", readFile(folder / "menu.txt") + "% no_popup = 1\n");
    invocation.environment.push_back({"DISPLAY", ":0"});
    invocation.arguments = {"menu.txt"};
    const Outcome quiet = runTelvorinBinary(invocation);
    EXPECT_EQ(quiet.status, 0);
    // Neither the run without a display nor the no_popup run may add to the record.
    EXPECT_EQ(quiet.out.find("Displaying output"), std::string::npos);
    EXPECT_EQ(readFile(folder / "record"), "1\n" + output + "\n1\ncondump_extract.txt\n");
}
