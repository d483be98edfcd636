// Fuzzes a whole generation run, from a source text to the script files,
// which always go into the fuzzer's own folder: the files committed are
// the files rendered, byte for byte.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "toolkit/random.h"
#include "document/document.h"
#include "fuzz/fuzz_files.h"
#include "menu/menu.h"
#include "generator/menu_checks.h"
#include "generator/script.h"
#include "generator/script_files.h"
#include "generator/script_names.h"
#include "menu/settings.h"
#include "generator/source_checks.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"
#include "toolkit/finding_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("menu.txt", data, size);
    Diagnostics diagnostics("menu.txt");
    const LoadedDocument loaded = loadDocument(path, &diagnostics);
    if (!loaded.status.ok()) __builtin_trap();
    Menu menu = readMenu(loaded.document);
    (void)checkSource(loaded.document, menu, path);
    GeneratorSettings& settings = menu.settings;
    if (!checkGeneratorSettings(settings).empty()) return 0;
    settings.output = fuzzFolder() + "/script.cfg";
    // Keep a run to a bounded number of follow-on files.
    if (settings.max_lines != 0 && settings.max_lines < 4) settings.max_lines = 4;
    RandomSource random;
    const ScriptNames names = drawScriptNames(menu, random);
    (void)checkMenuTexts(menu, names, path);
    const Script script = renderScript(menu, names);
    std::ostringstream messages, warnings;
    Reporter reporter(messages, warnings);
    if (!commitScript(script, reporter).ok()) __builtin_trap();
    for (const ScriptFile& file : script.files) {
        std::ifstream written(file.path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        if (text != file.text || std::filesystem::file_size(file.path) != file.bytes) __builtin_trap();
    }
    return 0;
}
