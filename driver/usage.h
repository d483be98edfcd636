// The short usage that --help shows.
#pragma once

/// The usage text, ending with a line feed.
extern const char usageText[];
