// Findings about a loaded source file that the script would otherwise show
// only in the game: settings that are not read, maps without a section,
// lists with a gap, points without coordinates.
#pragma once

#include <string>

#include "toolkit/finding_list.h"

class Document;
struct Menu;

/// Returns the key name of the game's table nearest to `key` (in any
/// letter case), or one a single edit from it however short, or "" when
/// none is near.
std::string keySuggestion(const std::string& key);

/// Returns a finding about the source file `path` for every setting written
/// with the wrong kind of line or with a name close to a setting's, every
/// map of `menu` without a section and top-level section no map names,
/// every list item after a gap, every point without ";" or without three
/// to five numbers, every key the game does not know or that two settings
/// share, and every row of a map's section that is none of its settings;
/// in the order they are found.
Findings checkSource(const Document& document, const Menu& menu, const std::string& path);
