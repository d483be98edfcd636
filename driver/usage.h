// The short usage that --help shows.
#pragma once

#include <string>

/// Returns the usage text, ending with a line feed: the synopsis and the
/// options of each mode as the table of modes gives them.
std::string usageText();
