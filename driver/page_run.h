// --page: a page beside a source file that shows its maps and plays its
// menu with the menu's own keys in a browser.
#pragma once

#include <string>

struct ModeContext;

/// Returns where the page of `path` is written: beside it, its name's
/// extension ".html".
std::string pagePath(const std::string& path);

/// Reads the source file `path` as a run reads it (its findings said as a
/// run says them), walks its menu in the model of the game's console from
/// every state with every key, and writes the page of its maps and menu
/// beside it, opened as the call allows. Returns 1 when the source fails or
/// has errors as a run would, or the page cannot be written; else 0.
int pageSource(const std::string& path, ModeContext& context);

/// The same for the console dump `path`: its points in one panel, as
/// --plot draws them, and no menu to play.
int pageDump(const std::string& path, ModeContext& context);
