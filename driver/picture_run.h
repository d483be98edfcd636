// The picture of the points of a source file or a console dump.
#pragma once

#include <string>

#include "toolkit/status.h"

class Reporter;
struct PicturePanel;
struct ModeContext;

/// Draws the points of the source file `path` beside it (its findings said
/// as a run says them; a menu whose settings a run could not use is drawn
/// all the same), and opens the picture as the call allows. Returns 1 when
/// nothing could be drawn or written, or the source has errors; else 0.
int plotSource(const std::string& path, ModeContext& context);

/// The same for the console dump `path`: its points in one panel.
int plotDump(const std::string& path, ModeContext& context);

/// Reads the points of the console dump `path` as an extraction reads them
/// (its findings said) into one panel named after it.
Status dumpPanel(const std::string& path, Reporter& reporter, PicturePanel& panel);
