// The bridge between the program's texts, bytes that are UTF-8 inside the
// program, and the wide (UTF-16) interface of Windows, through which every
// path, argument and console line passes. Windows only.
#pragma once

#include <string>
#include <string_view>

/// Returns `text` in UTF-16: read as UTF-8 when it is valid UTF-8 (every
/// argument and typed line is), otherwise byte by byte in the system's ANSI
/// code page, as the narrow interface read it (a path written in a menu by
/// an editor of that code page). Never fails; an empty text gives an empty
/// one.
std::wstring wideOf(std::string_view text);

/// Returns the UTF-16 `text` as UTF-8; a lone surrogate, which no UTF-8
/// holds, becomes U+FFFD.
std::string utf8Of(std::wstring_view text);
