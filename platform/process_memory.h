// How the program's memory is kept over one run.
#pragma once

/// Keeps the memory the program frees for the rest of the run instead of
/// giving it back to the system piece by piece: a run is short, and the
/// system takes all of it back at once, for less, when the run ends. Large
/// blocks come from one growing heap. Does nothing where the C library has
/// no such setting.
void keepFreedMemoryUntilExit();
