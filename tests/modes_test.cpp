// The table of modes as a user meets it: each mode with one file, with two,
// and with one that is missing; every text read from a file shown safely
// on a terminal in every mode; and a standard error that takes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

// Where in `text` a byte reaches the terminal that could drive it: a
// control byte other than TAB and line feed, or a C1 control (U+0080 to
// U+009F) as a byte of its own or in UTF-8. Valid UTF-8 letters and other
// bytes from 0xA0 up (Latin-1 letters) are fine. Returns the offset, or
// npos.
std::size_t firstControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' || byte == '\n' || (byte >= 32 && byte < 127)) continue;
        if (byte < 32 || byte == 127) return i;
        // A valid UTF-8 sequence: its code point must be past U+009F.
        std::size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte <= 0xDF ? 2 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid) {
            if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return i;
            i += length - 1;
            continue;
        }
        if (byte >= 0x80 && byte <= 0x9F) return i;  // a C1 control on its own
    }
    return std::string::npos;
}

// Every byte but the line feed and ";", each in a label of its own, and
// the UTF-8 forms of U+0080 to U+009F in one more.
std::string hostileLabels() {
    std::string labels;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == '\n' || byte == ';') continue;
        labels += "L" + std::string(1, static_cast<char>(byte)) + "x ; " + std::to_string(byte) + " 2 3 0\n";
    }
    labels += "C1";
    for (int c = 0x80; c <= 0x9F; ++c) labels += "\xC2" + std::string(1, static_cast<char>(c));
    labels += " ; 1 1 1 0\n";
    return labels;
}

}  // namespace

TEST(Modes, EachModeReadsOneFileTwoFilesInTurnAndSaysWhenOneIsMissing) {
    const std::string other = minimalSettings + "$ output = other.cfg\n$() maps = n\n{ n\n$() points = B ; 4 5 6 0\n}\n";
    struct Case {
        const char* what;
        std::vector<std::string> mode;  // before the files
        bool several;                   // reads several files in turn
    };
    const Case cases[] = {
        {"a run", {"--batch"}, true},
        {"a check", {"--check"}, true},
        {"a picture", {"--plot", "--no-open"}, true},
        {"a trial", {"--try", "--keys", "F5"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", minimalSource);
        writeFile(folder / "other.txt", other);
        const auto call = [&](std::vector<std::string> files) {
            std::vector<std::string> arguments = c.mode;
            arguments.insert(arguments.end(), files.begin(), files.end());
            return runIn(folder.path(), arguments);
        };
        const Outcome one = call({"menu.txt"});
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(one.out.find("File 1 of"), std::string::npos);

        const Outcome two = call({"menu.txt", "other.txt"});
        if (c.several) {
            EXPECT_EQ(two.status, 0) << two.err;
            const std::size_t first = two.out.find("Input : menu.txt\nFile 1 of 2\n");
            const std::size_t second = two.out.find("Input : other.txt\nFile 2 of 2\n");
            EXPECT_NE(first, std::string::npos) << two.out;
            EXPECT_NE(second, std::string::npos) << two.out;
            EXPECT_LT(first, second);
        } else {
            EXPECT_EQ(two.status, 1);
            EXPECT_EQ(two.err, "telvorin: error: --try needs the name of one file to play, not 2\n");
        }

        // A missing file is an error of its own; the other is read all the same.
        const Outcome missing = call(c.several ? std::vector<std::string>{"none.txt", "menu.txt"}
                                               : std::vector<std::string>{"none.txt"});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err.substr(0, missing.err.find('\n') + 1),
                  "none.txt: error: cannot open the file: No such file or directory\n");
        if (c.several) {
            EXPECT_NE(missing.out.find("Input : menu.txt\nFile 2 of 2\n"), std::string::npos) << missing.out;
        }
        EXPECT_NE(missing.summary.find("  1 error:\n    none.txt: cannot open the file"), std::string::npos)
            << missing.summary;
    }
    // The files a run wrote are each named once in the summary.
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSource);
    const Outcome twice = runIn(folder.path(), {"--batch", "menu.txt", "menu.txt"});
    EXPECT_EQ(twice.status, 0);
    const std::string full = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(twice.summary, "Summary:\n  menu.txt: written\n  menu.txt: written\n  written: " + full +
                                 "/tele.cfg\n  in the game's console, type: exec tele.cfg\n  0 warnings\n  0 errors\n");
}

TEST(Modes, NoTextOfAFileDrivesTheTerminal) {
    // Every byte in a label, and the UTF-8 forms of the C1 controls: what a
    // run, a check, a trial, a picture and --into say of them holds no
    // control byte a terminal would act on.
    TempFolder folder;
    const std::string source = minimalSettings + "$() maps = m\n{ m\n$() points = " + hostileLabels() + "}\n";
    writeFile(folder / "menu.txt", source);
    std::string dump = "TELEPORT MARKER : (1 2 3)\n";
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\n' && byte != '\r') dump += "$$$ N" + std::string(1, static_cast<char>(byte)) + "x\n";
    writeFile(folder / "condump.txt", dump);
    const std::vector<std::vector<std::string>> calls = {
        {"--batch", "menu.txt"},
        {"--check", "menu.txt"},
        {"--try", "menu.txt", "--keys", "F5 F7 F9 F7 F9 F7 F9 F7 F9"},
        {"--plot", "--no-open", "menu.txt"},
        {"--batch", "condump.txt"},
        {"--check", "condump.txt"},
        {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m\x9B" "1m"},
    };
    for (const std::vector<std::string>& call : calls) {
        std::string shown;
        for (const std::string& argument : call) shown += argument + " ";
        SCOPED_TRACE(shown);
        writeFile(folder / "menu.txt", source);
        const Outcome run = runIn(folder.path(), call);
        EXPECT_NE(run.out.size() + run.err.size(), 0u);
        for (const std::string* text : {&run.out, &run.err, &run.summary}) {
            const std::size_t at = firstControl(*text);
            EXPECT_EQ(at, std::string::npos)
                << "a byte " << static_cast<int>(static_cast<unsigned char>((*text)[at == std::string::npos ? 0 : at]))
                << " in: " << text->substr(at == std::string::npos ? 0 : (at > 40 ? at - 40 : 0), 80);
        }
    }
}

TEST(Modes, AStandardErrorThatTakesNothingMakesTheStatusOne) {
    // Nothing can say so on standard error itself: the status says it.
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSource);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--batch", "menu.txt"}, std::vector<std::string>{"--check", "menu.txt"}}) {
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = arguments;
        invocation.wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>/dev/full"};
        EXPECT_EQ(runTelvorinBinary(invocation).status, 1) << arguments[0];
        invocation.wrapper.clear();
        EXPECT_EQ(runTelvorinBinary(invocation).status, 0) << arguments[0];
    }
}
