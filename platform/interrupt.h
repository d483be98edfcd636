// What an interrupted run leaves behind: nothing of its own. SIGINT,
// SIGTERM, SIGHUP and SIGQUIT (on Windows Ctrl+C, Ctrl+Break and the
// console window closed) remove the temporary files of the run before the
// run ends as they would end it.
#pragma once

#include <string>

/// Makes the interruptions above clean up first; called once at the start
/// of a run. Ignored interruptions stay ignored. A write past the file
/// size limit fails as a write instead of ending the run.
void cleanUpOnInterrupt();

/// Adds `path` to the files an interruption removes; registered before the
/// file is made, so that none is ever missed.
void removeOnInterrupt(const std::string& path);

/// Takes `path` out of them again, once it is committed or removed.
void keepOnInterrupt(const std::string& path);

/// While `asked` is true, the first interruption ends nothing: it only
/// makes stopAsked() true, for a run that ends itself between two steps (a
/// second interruption ends the run as ever).
void stopOnInterrupt(bool asked);

/// Returns true once an interruption asked the run to stop (stopOnInterrupt).
bool stopAsked();

/// Returns a descriptor that becomes readable once an interruption asked
/// the run to stop (stopOnInterrupt), for a wait to watch beside its files;
/// -1 where the system has none (a wait then looks at stopAsked() often).
int interruptWakeDescriptor();

/// Registers `restore` (null to forget it), which an interruption calls
/// before the run ends, after removing the files: a terminal given back
/// its settings. It must do only what a signal handler may.
void restoreOnInterrupt(void (*restore)());
