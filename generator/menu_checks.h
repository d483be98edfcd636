// Findings about the texts of a menu as the script will hold them: texts
// the game's console would misread, and so are written made console-safe;
// texts the game does not show whole; maps whose variable names the game
// would confuse; more variables than the game may hold.
#pragma once

#include <string>

#include "toolkit/finding_list.h"

struct Menu;
struct ScriptNames;

/// Returns the findings about the menu of the source file `path`, whose
/// script uses the variable names `names`, each at the line of the text it
/// speaks of: every key name, prefix, map name, display name, point label
/// and coordinates that the script holds rewritten (consoleSafe), every
/// prefix, display name and label the game does not show whole, every map
/// given a tail to keep its variables apart from an earlier map's, and a
/// script that creates more console variables than every engine of the
/// game holds.
Findings checkMenuTexts(const Menu& menu, const ScriptNames& names, const std::string& path);
