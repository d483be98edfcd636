// Fuzzes a whole generation run, from a source text to the script files,
// which always go into the fuzzer's own folder; the files written are the
// files planned.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "document/diagnostics.h"
#include "document/document.h"
#include "fuzz/fuzz_files.h"
#include "generator/menu.h"
#include "generator/script.h"
#include "generator/settings.h"
#include "generator/source_checks.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("menu.txt", data, size);
    std::ostringstream messages;
    std::ostringstream warnings;
    Reporter reporter(messages, warnings);
    Diagnostics diagnostics("menu.txt", reporter);
    const LoadedDocument loaded = loadDocument(path, &diagnostics);
    if (!loaded.status.ok()) __builtin_trap();
    Menu menu = readMenu(loaded.document);
    checkSource(loaded.document, menu, diagnostics);
    GeneratorSettings& settings = menu.settings;
    if (checkGeneratorSettings(settings, reporter).ok()) {
        settings.output = fuzzFolder() + "/script.cfg";
        // Keep a run to a bounded number of follow-on files.
        if (settings.max_lines != 0 && settings.max_lines < 4) settings.max_lines = 4;
        Toolkit toolkit;
        ScriptSummary summary;
        const bool written =
            writeScript(menu, path, toolkit, reporter, diagnostics, ScriptOutput::Mode::Write, &summary)
                .ok();
        const std::vector<ScriptFile>& files = summary.files;
        const std::vector<std::string> planned = plannedScriptFiles(menu);
        if (!written || files.size() != planned.size()) __builtin_trap();
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].path != planned[i]) __builtin_trap();
        // What a check reports is what a run writes.
        ScriptSummary measured;
        if (!writeScript(menu, path, toolkit, reporter, diagnostics, ScriptOutput::Mode::Measure, &measured)
                 .ok() ||
            measured.files.size() != files.size())
            __builtin_trap();
        for (std::size_t i = 0; i < files.size(); ++i)
            if (measured.files[i].bytes != files[i].bytes || measured.files[i].lines != files[i].lines ||
                std::filesystem::file_size(files[i].path) != files[i].bytes)
                __builtin_trap();
    }
    diagnostics.flush();
    return 0;
}
