#include "platform/process_memory.h"

// The Windows heap keeps freed blocks for the process already.
void keepFreedMemoryUntilExit() {}
