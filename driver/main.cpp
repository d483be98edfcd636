#include "driver/run.h"
#include "platform/terminal.h"

int main(int argc, char* argv[]) {
    useConsoleText();
    return runTelvorin(programArguments(argc, argv));
}
