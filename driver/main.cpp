/*
 * Sets up the process's memory and console text, then returns runTelvorin's status.
 */
#include "driver/run.h"
#include "platform/process_memory.h"
#include "platform/terminal.h"

int main(int argc, char* argv[]) {
    keepFreedMemoryUntilExit();
    useConsoleText();
    return runTelvorin(programArguments(argc, argv));
}
