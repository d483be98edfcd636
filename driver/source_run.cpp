/*
 * Runs one source file through the shared steps and writes its findings and failures. If no error
 * or failure stands, it commits the script and records in the call's summary the files written and
 * the exec command to type. It may then open the output. Errors leave the previous script
 * untouched, and the summary names it as unchanged.
 */
#include "driver/source_run.h"

#include "console/console_text.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "generator/script_files.h"
#include "menu/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/report.h"

int runSource(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    SourceSteps steps;
    // From the desktop the source path is the output base, so a relative output lands beside the
    // source rather than in the working folder.
    prepareSource(path, context.closing.fromDesktop ? path : std::string(), context.random, steps);
    if (passedOver(steps, context)) return 0;
    const GeneratorSettings& settings = steps.menu.settings;
    // A terminate of exactly 0 asks for the pause at the run's end; runAll reads the flag after
    // every file.
    context.pauseAsked |= settings.terminate == 0;
    // A source file read to its end names the output file its settings give.
    if (steps.readAsSource()) reporter.message("\nOutput file : " + shownOnTerminal(settings.output) + "\n");
    steps.findings.show(reporter);
    showFailures(steps.failures, path, reporter);
    if (!steps.failures.empty()) return 1;
    const ScriptFile& first = steps.script.files.front();
    // A menu with an error writes nothing over the script there: the last
    // one that worked stays.
    if (steps.findings.errorCount() > 0) {
        const std::size_t errors = steps.findings.errorCount();
        reporter.message("Not written, because of " + countOf(errors, "error") +
                         " (see above): " + shownOnTerminal(first.path) + " stays as it was\n");
        // runAll pushes a verdict before each file, so back() is this file's. The summary then
        // says this script stays as it was.
        context.summary.files.back().outputs.push_back(fullPath(first.path));
        return 1;
    }
    const DocumentEntry* output = settings.entryOf(&GeneratorSettings::output);
    noteOutput(fullPath(first.path), path, output == nullptr ? 0 : output->line, context);
    const Status committed = commitScript(steps.script, reporter);
    if (!committed.ok()) {
        showFailure(committed, path, reporter);
        return 1;
    }
    for (const ScriptFile& file : steps.script.files) context.summary.wrote(fullPath(file.path));
    context.summary.commands.push_back(execCommand(execName(first.path)));
    // The script opens only when no_popup is 0 and the call allows opening. A desktop run then
    // also writes the output's full path.
    if (settings.no_popup == 0 && context.closing.open) display(settings.output, reporter);
    if (context.closing.fromDesktop) nameInFull(settings.output, reporter);
    return 0;
}
