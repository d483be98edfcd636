// Fuzzes --import: any bytes as a script (after a NUL, its follow-on file
// tele.cfg_1). Whatever they hold, the import ends without a crash; where
// the source it makes is proved, the script that source writes shows and
// teleports exactly as the first on every press of a walk chosen by the
// input, in a console of the game's rules of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console_text.h"
#include "console/game_console.h"
#include "document/document.h"
#include "driver/source_steps.h"
#include "fuzz/fuzz_files.h"
#include "importer/import_proof.h"
#include "importer/imported_source.h"
#include "importer/script_import.h"
#include "platform/paths.h"
#include "tests/console_walk.h"
#include "toolkit/random.h"

namespace {

// What pressing each of `keys` shows in a console that ran `files` from
// the first: its echoes and teleports, each press marked.
std::vector<std::string> walkOf(const std::vector<std::pair<std::string, std::string>>& files,
                                const std::vector<std::string>& keys) {
    GameConsole console(1u << 20);
    for (const auto& [name, text] : files) console.addFile(name, text);
    console.run(execCommand(files.front().first));
    return pressesShown(console, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string::size_type nul = input.find('\0');
    const std::string first = input.substr(0, nul);
    const std::string path = writeFuzzInput("tele.cfg", reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    const std::string followOn = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    writeFuzzInput("tele.cfg_1", reinterpret_cast<const std::uint8_t*>(followOn.data()), followOn.size());

    ImportedScript script;
    if (!importScript(path, script).ok()) return 0;
    RandomSource random;
    for (const SourceShape shape : {SourceShape::Readable, SourceShape::Literal}) {
        const std::string target = fuzzFolder() + "/tele.txt";
        SourceSteps steps;
        Diagnostics reading(target);
        LoadedDocument loaded{readDocument(importedSource(script, shape), &reading), Status()};
        prepareRead(target, std::move(loaded), reading.take(), target, random, steps);
        if (!steps.failures.empty() || steps.findings.errorCount() > 0) continue;
        if (!proveImport(script, steps.script.files, steps.menu.settings, steps.names.controls).ok()) continue;

        // The walk: the keys the script binds, in an order the input gives.
        std::vector<std::string> bound;
        for (const std::string& key : script.keys.keys)
            if (!key.empty()) bound.push_back(key);
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < 200; ++i) keys.push_back(bound[(i * 7 + data[i % size]) % bound.size()]);
        std::vector<std::pair<std::string, std::string>> before, after;
        for (const ScriptText& file : script.files) before.emplace_back(file.name, file.text);
        for (const ScriptFile& file : steps.script.files)
            after.emplace_back(file.path.substr(lastPartStart(file.path)), file.text);
        if (walkOf(before, keys) != walkOf(after, keys)) __builtin_trap();
        return 0;
    }
    return 0;
}
