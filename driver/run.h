// The course of one run of Telvorin, from the credits to the pause.
#pragma once

#include <string>
#include <vector>

/// Runs the program on its command-line `arguments` (without the program's
/// own name). Returns the exit status: 0 when the run did its job, 1 when it
/// reported an error or could not write its file, 2 for a check that warns.
int runTelvorin(const std::vector<std::string>& arguments);
