#include "generator/script.h"

#include "generator/maps_and_points.h"
#include "generator/menu.h"
#include "generator/script_head.h"
#include "generator/script_names.h"
#include "generator/settings.h"

Script renderScript(const Menu& menu, const ScriptNames& names) {
    ScriptOutput output(menu.settings.output, menu.settings.max_lines);
    writeScriptHead(output, menu.settings, menu.lastMapIndex(), names.controls);
    writeMapsAndPoints(menu, names, output);
    Script script;
    script.files = output.finish(script.warnings);
    return script;
}
