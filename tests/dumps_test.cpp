// Console dumps given to a run: the extract beside the dump, every marker
// and name read as the game writes them, an earlier extract replaced whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "document/document.h"
#include "extractor/extract_file.h"
#include "menu/menu.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/line_reader.h"

TEST(Extraction, WritesTheExampleDumpBesideTheDump) {
    TempFolder folder;
    mkdir((folder / "dumps").c_str(), 0777);
    writeFile(folder / "dumps/condump.txt",
              "$$$ Start\nTELEPORT MARKER : (1024 -512 64)\nPlayer: $$$  Bridge top\nsome other console output\n"
              "TELEPORT MARKER : (0 0 24)\n$$$Hall\n$$$ Hall again\n");
    const Outcome run = runIn(folder.path(), {"dumps/condump.txt"});
    EXPECT_EQ(run.out, dumpTranscript("dumps/condump.txt",
                                  "Naming instruction : 'Start'\nDetecting coordinates : '1024 -512 64 0'\n"
                                  "Naming instruction : 'Bridge top'\nDetecting coordinates : '0 0 24 0'\n"
                                  "Naming instruction : 'Hall'\nNaming instruction : 'Hall again'\n"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "dumps/condump.txt:1: warning: this name comes before any marker line (\"TELEPORT MARKER : "
                       "(...)\"), so its point is \"0 0 0 0\": mark the point in the game before naming it\n"
                       "dumps/condump.txt:7: warning: this name follows the name \"Hall\" with no marker line between, "
                       "so both points are at the place of one marker (0 0 24 0): mark each point before naming it\n");
    EXPECT_EQ(readFile(folder / "dumps/condump_extract.txt"),
              "\tStart ; 0 0 0 0\n\tBridge top ; 1024 -512 64 0\n\tHall ; 0 0 24 0\n\tHall again ; 0 0 24 0\n");
    EXPECT_FALSE(pathExists(folder / "condump_extract.txt"));
}

TEST(Extraction, ReadsMarkersAndNamesAsTheGameWritesThem) {
    struct Case {
        const char* what;
        std::string dump;
        std::string messages;
        std::string extract;
        const char* err = nullptr;  // the whole of standard error, where it matters
    };
    const Case cases[] = {
        {"an empty dump", "", "", ""},
        {"the bare 19-character prefix is no marker", "TELEPORT MARKER : (\n$$$ a\n",
         "Naming instruction : 'a'\n", "\ta ; 0 0 0 0\n"},
        {"a 20-character marker line gives \" 0\"", "TELEPORT MARKER : ()\n$$$ a\n",
         "Detecting coordinates : ' 0'\nNaming instruction : 'a'\n", "\ta ;  0\n"},
        {"a marker line holding $$$ is only a marker", "TELEPORT MARKER : (1 $$$ 2)\n",
         "Detecting coordinates : '1 $$$ 2 0'\n", ""},
        // The name is all after the first sign, trimmed: it holds the second.
        {"a line with two naming signs", "TELEPORT MARKER : (1 2 3)\nPlayer: $$$ Roof $$$ top\n$$$ Hall$$$\n",
         "Detecting coordinates : '1 2 3 0'\nNaming instruction : 'Roof $$$ top'\nNaming instruction : 'Hall$$$'\n",
         "\tRoof $$$ top ; 1 2 3 0\n\tHall$$$ ; 1 2 3 0\n"},
        {"a blank before the prefix, or lower case, is no marker", " TELEPORT MARKER : (1 2 3)\nteleport marker : (4)\n",
         "", ""},
        {"the last character goes whatever it is, with a warning", "TELEPORT MARKER : (1 2 3) \n$$$x\n",
         "Detecting coordinates : '1 2 3) 0'\nNaming instruction : 'x'\n", "\tx ; 1 2 3) 0\n",
         "condump.txt:1: warning: this marker line does not end with \")\" as the game writes it, so its last character "
         "is taken for the bracket and its coordinates are \"1 2 3) 0\"\n"},
        {"a marker line without its bracket", "TELEPORT MARKER : (4 5 6\n$$$ y\n",
         "Detecting coordinates : '4 5  0'\nNaming instruction : 'y'\n", "\ty ; 4 5  0\n",
         "condump.txt:1: warning: this marker line does not end with \")\" as the game writes it, so its last character "
         "is taken for the bracket and its coordinates are \"4 5  0\"\n"},
        // The console records a typed line, "]" first, then what it printed.
        {"a typed naming line and what it printed are one point",
         "TELEPORT MARKER : (1 2 3)\n]/echo $$$ Quad spot\n$$$ Quad spot\n]say $$$ x\nPlayer: $$$ x\n",
         "Detecting coordinates : '1 2 3 0'\nNaming instruction : 'Quad spot'\nNaming instruction : 'x'\n"
         "2 names were printed twice, once as typed and once by the game: each is one point\n",
         "\tQuad spot ; 1 2 3 0\n\tx ; 1 2 3 0\n",
         "condump.txt:4: warning: this name follows the name \"Quad spot\" with no marker line between, so both points "
         "are at the place of one marker (1 2 3 0): mark each point before naming it\n"},
        {"a typed line names what the console printed of it",
         "TELEPORT MARKER : (1 1 1)\n]/echo $$$  Bridge   top\n$$$ Bridge top\n"
         "TELEPORT MARKER : (2 2 2)\n]/say \"$$$ Red door\"\nPlayer: $$$ Red door\n"
         "TELEPORT MARKER : (3 3 3)\n]/say $$$ Quad // spot\nPlayer: $$$ Quad\n"
         "TELEPORT MARKER : (4 4 4)\n]/say $$$ Mega;health\nPlayer: $$$ Mega\n"
         "TELEPORT MARKER : (5 5 5)\n]/echo $$$  Lone   one\n"
         "TELEPORT MARKER : (6 6 6)\n]/echo \"x\" // $$$ not said\n",
         "Detecting coordinates : '1 1 1 0'\nNaming instruction : 'Bridge top'\n"
         "Detecting coordinates : '2 2 2 0'\nNaming instruction : 'Red door'\n"
         "Detecting coordinates : '3 3 3 0'\nNaming instruction : 'Quad'\n"
         "Detecting coordinates : '4 4 4 0'\nNaming instruction : 'Mega'\n"
         "Detecting coordinates : '5 5 5 0'\nNaming instruction : 'Lone one'\n"
         "Detecting coordinates : '6 6 6 0'\n"
         "4 names were printed twice, once as typed and once by the game: each is one point\n",
         "\tBridge top ; 1 1 1 0\n\tRed door ; 2 2 2 0\n\tQuad ; 3 3 3 0\n\tMega ; 4 4 4 0\n\tLone one ; 5 5 5 0\n", ""},
        {"the same name after another marker is another point",
         "TELEPORT MARKER : (1 2 3)\n$$$ a\nTELEPORT MARKER : (4 5 6)\n$$$ a\n",
         "Detecting coordinates : '1 2 3 0'\nNaming instruction : 'a'\nDetecting coordinates : '4 5 6 0'\n"
         "Naming instruction : 'a'\n",
         "\ta ; 1 2 3 0\n\ta ; 4 5 6 0\n",
         "condump.txt:4: warning: the point \"a\" was named at line 2 already, at another place (1 2 3 0): both are "
         "extracted, and --into keeps this one, the later\n"},
        {"a marker line as the game writes it", "TELEPORT MARKER : (4 5 6)\n$$$ y\n",
         "Detecting coordinates : '4 5 6 0'\nNaming instruction : 'y'\n", "\ty ; 4 5 6 0\n", ""},
        // A name alone adds nothing, and the next name is the marker's.
        {"a naming line with nothing after $$$", "TELEPORT MARKER : (4 5 6)\n$$$\n$$$ z\n",
         "Detecting coordinates : '4 5 6 0'\nNaming instruction : 'z'\n", "\tz ; 4 5 6 0\n",
         "condump.txt:2: warning: this naming instruction names nothing after \"$$$\", so it adds no point: write the "
         "name after it\n"},
        // "$$$ -" takes back the point named before it, which may then be named again.
        {"a point taken back and named again",
         "TELEPORT MARKER : (1 2 3)\n$$$ Red dor\n]/echo $$$ -\n$$$ -\n$$$ Red door\nTELEPORT MARKER : (4 5 6)\n$$$ B\n",
         "Detecting coordinates : '1 2 3 0'\nNaming instruction : 'Red dor'\nNaming instruction : '-'\n"
         "Naming instruction : 'Red door'\nDetecting coordinates : '4 5 6 0'\nNaming instruction : 'B'\n"
         "1 name was printed twice, once as typed and once by the game: it is one point\n",
         "\tRed door ; 1 2 3 0\n\tB ; 4 5 6 0\n",
         "condump.txt:3: warning: \"$$$ -\" takes back the point \"Red dor\" named at line 2: it is not extracted\n"},
        {"a take-back with nothing before it, and one after a take-back",
         "TELEPORT MARKER : (1 2 3)\n$$$ -\n$$$ A\n$$$ -\nTELEPORT MARKER : (4 5 6)\n$$$ -\n",
         "Detecting coordinates : '1 2 3 0'\nNaming instruction : '-'\nNaming instruction : 'A'\n"
         "Naming instruction : '-'\nDetecting coordinates : '4 5 6 0'\nNaming instruction : '-'\n",
         "",
         "condump.txt:2: warning: \"$$$ -\" takes back the point named before it, and no point was named before it: it "
         "takes back nothing\n"
         "condump.txt:4: warning: \"$$$ -\" takes back the point \"A\" named at line 3: it is not extracted\n"
         "condump.txt:6: warning: \"$$$ -\" takes back the point named before it, and no point was named before it: it "
         "takes back nothing\n"},
        {"two names after one marker, two markers before one name",
         "TELEPORT MARKER : (1)\n$$$ a\n$$$ b\nTELEPORT MARKER : (2)\nTELEPORT MARKER : (3)\n$$$ c\n",
         "Detecting coordinates : '1 0'\nNaming instruction : 'a'\nNaming instruction : 'b'\n"
         "Detecting coordinates : '2 0'\nDetecting coordinates : '3 0'\nNaming instruction : 'c'\n",
         "\ta ; 1 0\n\tb ; 1 0\n\tc ; 3 0\n"},
        {"an empty name, and $$$ twice", "say $$$\nx $$$ \t two $$$ three \t\n",
         "Naming instruction : 'two $$$ three'\n", "\ttwo $$$ three ; 0 0 0 0\n"},
        {"CR LF line ends, and a last line without one", "TELEPORT MARKER : (5 6 7)\r\n$$$ Roof\r\n$$$ Last",
         "Detecting coordinates : '5 6 7 0'\nNaming instruction : 'Roof'\nNaming instruction : 'Last'\n",
         "\tRoof ; 5 6 7 0\n\tLast ; 5 6 7 0\n"},
        {"names beginning with source-file signs are kept, in double quotes", "$$$ {odd}\n$$$ /x\n",
         "Naming instruction : '{odd}'\nNaming instruction : '/x'\n", "\t\"{odd} ; 0 0 0 0\"\n\t\"/x ; 0 0 0 0\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "condump.txt", c.dump);
        const Outcome run = runIn(folder.path(), {"condump.txt"});
        EXPECT_EQ(run.out, dumpTranscript("condump.txt", c.messages));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(readFile(folder / "condump_extract.txt"), c.extract);
        if (c.err != nullptr) {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

TEST(Extraction, ReplacesAnEarlierExtract) {
    TempFolder folder;
    writeFile(folder / "condump_extract.txt", "\told ; 1 1 1 0\n");
    writeFile(folder / "my_condump.txt", "$$$ new\n");
    EXPECT_EQ(runIn(folder.path(), {"my_condump.txt"}).status, 0);
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\tnew ; 0 0 0 0\n");
}

TEST(Extraction, KeepsEveryNameOnePoint) {
    TempFolder folder;
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ a;b ; c\n");  // the name on line 2
    const Outcome run = runIn(folder.path(), {"condump.txt"});
    EXPECT_EQ(run.out, dumpTranscript("condump.txt", "Detecting coordinates : '1 2 3 0'\nNaming instruction : 'a;b ; c'\n"));
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\ta,b , c ; 1 2 3 0\n");
    EXPECT_EQ(run.err, "condump.txt:2: warning: the point name \"a;b ; c\" is written with commas for its \";\", "
                       "which would end the name in a source file\n");
}

TEST(Extraction, NamesTheDumpLineOfAWarningFarIntoTheDump) {
    // Runs of empty lines and of chat, a megabyte in all, before the name:
    // the count of lines stays exact over long stretches without a point.
    TempFolder folder;
    std::string dump = std::string(1000, '\n');
    for (int n = 0; n < 20000; ++n) dump += "^3Server: player " + std::to_string(n) + " connected, ping 2 ms, frame 2\n";
    dump += std::string(70000, '\n') + "$$$ x;y\n";
    writeFile(folder / "condump.txt", dump);
    EXPECT_EQ(runIn(folder.path(), {"condump.txt"}).err,
              "condump.txt:91001: warning: this name comes before any marker line (\"TELEPORT MARKER : (...)\"), so its "
              "point is \"0 0 0 0\": mark the point in the game before naming it\n"
              "condump.txt:91001: warning: the point name \"x;y\" is written with commas for its \";\", which would "
              "end the name in a source file\n");
}

TEST(ExtractionSafety, NeverLosesAnEarlierExtractOrAPoint) {
    TempFolder folder;
    mkdir((folder / "locked").c_str(), 0777);
    writeFile(folder / "locked/condump.txt", "$$$ kept on the console\n");
    chmod((folder / "locked/condump.txt").c_str(), 0444);
    chmod((folder / "locked").c_str(), 0555);
    writeFile(folder / "condump_extract.txt", "\tearlier ; 1 2 3 0\n");
    chmod((folder / "condump_extract.txt").c_str(), 0666);
    writeFile(folder / "condump.txt", "$$$ read only\n");
    chmod((folder / "condump.txt").c_str(), 0444);

    Invocation invocation;
    invocation.folder = folder.path();
    invocation.unprivileged = true;

    // A read-only dump is read; the extract file beside it is written.
    invocation.arguments = {"condump.txt"};
    const Outcome readOnly = runTelvorinBinary(invocation);
    EXPECT_EQ(readOnly.out, dumpTranscript("condump.txt", "Naming instruction : 'read only'\n"));
    EXPECT_EQ(readOnly.status, 0);
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\tread only ; 0 0 0 0\n");

    // A dump that cannot be opened leaves the earlier extract as it was.
    invocation.arguments = {"missing_condump.txt"};
    const Outcome missing = runTelvorinBinary(invocation);
    EXPECT_EQ(missing.out, runCredits + "\nInput : missing_condump.txt\n" + dumpModeLine +
                               "Error opening condump file...\nTerminating condump extraction process...\n\n" + closingText);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\tread only ; 0 0 0 0\n");

    // An extract that cannot be written is reported; the points are on the console.
    invocation.arguments = {"locked/condump.txt"};
    const Outcome locked = runTelvorinBinary(invocation);
    EXPECT_EQ(locked.out, runCredits + "\nInput : locked/condump.txt\n" + dumpModeLine +
                              "Naming instruction : 'kept on the console'\n"
                              "ERROR : Cannot write the extract file locked/condump_extract.txt\n"
                              "Terminating condump extraction process...\n\n" + closingText);
    EXPECT_EQ(locked.status, 1);
    EXPECT_FALSE(pathExists(folder / "locked/condump_extract.txt"));
}

TEST(ExtractionSafety, StreamsTheDumpInConstantMemory) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's allocator keeps memory of its own; the plain build measures this";
#endif
    // A marker and a naming instruction every 50 lines, in 16 MB and in 40
    // MB, each name another: both hold more names than the scan remembers
    // (to tell a name given again), so that only the dump's size differs.
    std::string block;
    for (int n = 0; n < 50; ++n)
        block += n == 0 ? "TELEPORT MARKER : (1 2 3)\n" : n == 1 ? "Player: $$$ Spot number " : "^3Server: some chat of the game\n";
    long peak[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        TempFolder folder;
        {
            std::ofstream dump(folder / "condump.txt", std::ios::binary);
            const std::size_t bytes = (i == 0 ? 16u : 40u) << 20;
            const std::size_t named = block.find("number ") + 7;
            for (std::size_t written = 0, n = 0; written < bytes; written += block.size(), ++n)
                dump << block.substr(0, named) << n << "\n" << block.substr(named);
        }
        const Outcome run = runIn(folder.path(), {"condump.txt"});
        EXPECT_EQ(run.status, 0);
        peak[i] = run.peakKib;
    }
    EXPECT_LT(peak[1] - peak[0], 1024) << peak[0] << " KiB against " << peak[1] << " KiB";
}

TEST(Extraction, ReadsLinesAcrossTheReadersBuffer) {
    // Lines of every length, markers and names among them, CR LF ends on
    // some, two lines longer than the reader's buffer, some 3 MB in all:
    // every point comes out as a line-by-line reading gives it, the long
    // line read up to the buffer's size.
    std::string dump, messages, extract, coordinates = "0 0 0 0";
    for (int n = 0; n < 40000; ++n) {
        std::string line;
        if (n == 20000) {
            line = "$$$ " + std::string(700000, 'L');
        } else if (n == 30000) {
            line = "chat\r" + std::string(300000, 'c');  // a carriage return alone within a line, no line end
        } else if (n % 7 == 0) {
            line = "TELEPORT MARKER : (" + std::to_string(n) + " " + std::to_string(-n) + " 5)";
            coordinates = std::to_string(n) + " " + std::to_string(-n) + " 5 0";
            messages += "Detecting coordinates : '" + coordinates + "'\n";
        } else if (n % 5 == 0) {
            line = "x: $$$ spot " + std::to_string(n);
        } else {
            line = std::string(static_cast<std::size_t>(n % 97), 'c') + " (chat) TELEPORT MARKER : (no";
        }
        if (line.find("$$$") != std::string::npos && line.rfind("TELEPORT", 0) != 0) {
            const std::string name = line.substr(line.find("$$$") + 4, LineReader::defaultBufferSize - 4);
            messages += "Naming instruction : '" + name + "'\n";
            extract += "\t" + name + " ; " + coordinates + "\n";
        }
        dump += line + (n % 3 == 0 ? "\r\n" : "\n");
    }
    TempFolder folder;
    writeFile(folder / "condump.txt", dump);
    const Outcome run = runIn(folder.path(), {"condump.txt"});
    EXPECT_TRUE(run.out == dumpTranscript("condump.txt", messages)) << "the console differs";
    EXPECT_TRUE(readFile(folder / "condump_extract.txt") == extract) << "the extract differs";
    // Of the warnings, those of the long lines (the others: names after
    // names with no marker between).
    std::string cut;
    for (const std::string& line : splitLines(run.err))
        if (line.find("this line is longer than") != std::string::npos) cut += line + "\n";
    EXPECT_EQ(cut, "condump.txt:20001: warning: this line is longer than 262144 bytes: only its first 262144 are "
                       "read, so a marker or a name after them is missed\n"
                       "condump.txt:30001: warning: this line is longer than 262144 bytes: only its first 262144 are "
                       "read, so a marker or a name after them is missed\n");
    // A block past the first that holds a carriage return and no line feed
    // is no file of lines ended by carriage returns alone.
    EXPECT_EQ(run.err.find("carriage return alone"), std::string::npos) << run.err.substr(0, 2000);
}

TEST(Extraction, ADumpNotNamedAsOneIsNamedAsOne) {
    // Read as a source file, a dump is an error that says what it is.
    TempFolder folder;
    writeFile(folder / "dump2.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n");
    const Outcome run = runIn(folder.path(), {"--batch", "dump2.txt"});
    EXPECT_EQ(run.status, 1);
    // Its one error, and none of the warnings of reading it as a source
    // file, nor the output it does not name.
    const std::string error = "dump2.txt holds marker lines and naming instructions: it is a console dump, which a run "
                              "reads as one only when its name ends in \"condump.txt\": rename it (to "
                              "dump2_condump.txt, say) to extract its points";
    EXPECT_EQ(run.out, runCredits + "\nInput : dump2.txt\nERROR : " + error + ".\nTerminating program\n");
    EXPECT_EQ(run.err, "dump2.txt: error: " + error + "\n");
    for (const char* mode : {"--check", "--plot"}) {
        const Outcome other = runIn(folder.path(), {mode, "--no-open", "dump2.txt"});
        EXPECT_EQ(other.err, run.err) << mode;
        EXPECT_EQ(other.status, 1) << mode;
    }
    // A source file with neither is the file that does not seem adequate, as before.
    writeFile(folder / "notes.txt", "some notes\n$$$ a name\n");
    const Outcome notes = runIn(folder.path(), {"--batch", "notes.txt"});
    EXPECT_EQ(notes.out.find("holds marker lines"), std::string::npos);
    EXPECT_NE(notes.out.find("ERROR : The file you indicated does not seem adequate."), std::string::npos);
}

TEST(Extraction, ADumpWithNothingToExtractKeepsAnEarlierExtract) {
    // Neither a marker line nor a name (the wrong file dumped, say): the
    // extract of an earlier dump, likely not pasted yet, stays; without one,
    // an empty extract is written as before.
    TempFolder folder;
    writeFile(folder / "condump.txt", "some console output\n]/echo hello\nhello\n");
    writeFile(folder / "condump_extract.txt", "\tRoof ; 1 2 3 0\n");
    const Outcome run = runIn(folder.path(), {"--batch", "condump.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\tRoof ; 1 2 3 0\n");
    EXPECT_EQ(run.err, "condump.txt: warning: this dump holds no marker line and no name, so the extract file "
                       "condump_extract.txt of an earlier dump is kept as it was\n");
    EXPECT_EQ(run.summary.find("written:"), std::string::npos) << run.summary;
    std::filesystem::remove(folder / "condump_extract.txt");
    const Outcome first = runIn(folder.path(), {"--batch", "condump.txt"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "");
    EXPECT_NE(first.summary.find("written:"), std::string::npos) << first.summary;
}

TEST(Extraction, ALineThatFillsTheReadersRoomIsWhole) {
    // A line of exactly as many bytes as the reader keeps is read whole, its
    // name at its very end found, with no warning, however the line ends; a
    // line a byte longer is cut and warned of.
    const std::size_t room = LineReader::defaultBufferSize;
    const std::string name = "$$$ Fits";
    struct Case {
        const char* what;
        std::string line;  // the long line, with its line end
        std::string after;
        std::string extract;
    };
    const std::string filled = std::string(room - name.size(), 'x') + name;
    const std::string filledBeforeCarriageReturn = std::string(room - 1 - name.size(), 'x') + name;
    const std::string tooLong = std::string(room + 1, 'y') + "\nTELEPORT MARKER : (4 5 6)\n$$$ After\n";
    for (const Case& c : {
             Case{"a line feed", filled + "\n", tooLong, "\tFits ; 1 2 3 0\n\tAfter ; 4 5 6 0\n"},
             Case{"a carriage return and a line feed", filledBeforeCarriageReturn + "\r\n", tooLong,
                  "\tFits ; 1 2 3 0\n\tAfter ; 4 5 6 0\n"},
             Case{"the file's end", filled, "", "\tFits ; 1 2 3 0\n"},
         }) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 2 3)\n" + c.line + c.after);
        const Outcome run = runIn(folder.path(), {"--batch", "condump.txt"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readFile(folder / "condump_extract.txt"), c.extract);
        EXPECT_EQ(run.err.find("condump.txt:2: warning"), std::string::npos) << run.err;
        if (!c.after.empty()) {
            EXPECT_NE(run.err.find("condump.txt:3: warning: this line is longer than " + std::to_string(room) + " bytes"),
                      std::string::npos)
                << run.err;
        }
    }
}
