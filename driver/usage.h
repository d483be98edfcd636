// The short usage that --help shows and an unknown option ends with.
#pragma once

/// The usage text, ending with a line feed.
extern const char usageText[];
