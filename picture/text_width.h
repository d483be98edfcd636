// How wide a text is drawn in the picture's sans-serif font, so that a
// label's box can be placed before a browser draws it.
#pragma once

#include <string_view>

/// The arrow (U+2192) between a far point's label and its coordinates.
inline constexpr std::string_view rightArrow = "\xE2\x86\x92";

/// Returns the width in pixels of the UTF-8 text `text` drawn at
/// `fontSize` pixels in the picture's sans-serif font: measured with the
/// advance widths of DejaVu Sans (the sans-serif of Debian's browsers, and
/// wider than the others), a character outside printable ASCII as 0.8 of
/// the size (the arrow rightArrow as its own), one of the wide scripts (from U+1000) as a whole size. Bold
/// text is about a tenth wider (boldWidth).
double textWidth(std::string_view text, double fontSize);

/// Returns textWidth of `text` as bold text.
double boldWidth(std::string_view text, double fontSize);
