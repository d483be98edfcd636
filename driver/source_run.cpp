// A run of a source file: its warnings, then its script committed, or its
// failures.
#include "console/console_text.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "generator/script_files.h"
#include "generator/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/report.h"

int runSource(const std::string& path, ModeContext& context, GeneratorSettings& settings) {
    Reporter& reporter = context.reporter;
    SourceSteps steps;
    prepareSource(path, context.closing.fromDesktop, context.toolkit, steps);
    // A file read to its end names the output file its settings give.
    if (steps.loaded->status.message().empty())
        reporter.message("\nOutput file : " + shownOnTerminal(steps.menu.settings.output) + "\n");
    settings = steps.menu.settings;
    steps.warnings.print(reporter);
    for (const Status& failure : steps.failures) reportFailure(failure, reporter);
    if (!steps.failures.empty()) return 1;
    const Status committed = commitScript(steps.script, reporter);
    if (!committed.ok()) {
        reportFailure(committed, reporter);
        return 1;
    }
    for (const ScriptFile& file : steps.script.files) context.summary.written.push_back(fullPath(file.path));
    context.summary.commands.push_back(execCommand(execName(steps.script.files.front().path)));
    if (settings.no_popup == 0 && context.closing.open) display(settings.output, reporter);
    if (context.closing.fromDesktop) nameInFull(settings.output, reporter);
    return 0;
}
