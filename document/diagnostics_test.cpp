// How the warnings about one file are ordered.
#include "document/diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "toolkit/report.h"

TEST(DiagnosticsOrder, RecordedWarningsComeInLineOrderBeforeOneWrittenAtOnce) {
    std::ostringstream log;
    Reporter reporter(log, log, false);
    Diagnostics diagnostics("menu.txt", reporter);
    diagnostics.warn(7, "c");
    diagnostics.warn(3, "a");
    diagnostics.warn(3, "b");  // the same line: in the order given
    reporter.progress("Writing...\n");
    diagnostics.report(1, "now");
    diagnostics.flush();  // nothing is left to write twice
    EXPECT_EQ(log.str(),
              "Writing...\n"
              "menu.txt:3: warning: a\n"
              "menu.txt:3: warning: b\n"
              "menu.txt:7: warning: c\n"
              "menu.txt:1: warning: now\n");
}
