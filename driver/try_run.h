// --try: the menu of a source file played before the game, key by key, in
// the model of the game's console: in the terminal as the player presses
// the keys, or the keys --keys names.
#pragma once

#include <string>

struct ModeContext;

/// Plays the menu of the source file `path`: reads it as a run would, with
/// its findings and failures, renders its script in memory, runs it in the
/// model of the game's console and presses the keys --keys names, or those
/// the player presses in the terminal until q (Ctrl+C, or Esc Esc when the
/// menu binds q). Writes nothing. Returns 1 when the source fails or has
/// errors as a run would, or there are no keys to read; else 0.
int trySource(const std::string& path, ModeContext& context);
