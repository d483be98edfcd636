// A page that shows a menu's maps and plays the menu with its own keys in
// a browser: one self-contained HTML file that makes no request.
#pragma once

#include <string>

struct MenuStates;

/// What a page shows.
struct PageContent {
    std::string title;    ///< the file it was made from, as the user named it
    std::string written;  ///< when it was written ("2026-12-14 10:30")
    std::string picture;  ///< the maps' SVG picture, as --plot draws it
    /// A text the page's own script and style carry, which the page's
    /// policy lets run and nothing else: letters and digits only.
    std::string nonce;
};

/// Returns the page of `content` that plays `states`: the keys as buttons
/// and what each does, the console (the element "console", a line an
/// element, newest last, an aria-live region), and the picture, whose
/// selected map ("map-N") and point (the element whose data-points holds
/// its index) carry aria-current="true". Each press looks up the step
/// `states` holds; no rule of the menu is in the page's script. Every text
/// of the menu is data the script shows as text, never markup.
std::string renderPage(const PageContent& content, const MenuStates& states);

/// Returns `text` as a JSON string, quotes included: valid UTF-8 (see
/// validText), each character that could end a script element or a
/// string, and each control character, as \uXXXX.
std::string jsonText(const std::string& text);
