#include "toolkit/status.h"

#include "toolkit/report.h"

Status cannotRead(const std::string& path, const std::string& reason) {
    return Status::failure("ERROR : Cannot read " + shownOnTerminal(path) + ": " + reason + "\n");
}
