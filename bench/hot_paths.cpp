// The hot paths of a run: reading the largest source file, the index's
// queries on a full table, and the console-dump scan.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "document/document.h"
#include "extractor/marker_scan.h"
#include "platform/files.h"
#include "toolkit/report.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"

namespace {

// A source file of one map with `points` points, written once.
const std::string& largestSource() {
    // Built by a lambda in a function-local static, so the file is written on the first call only
    // and every benchmark in the run reuses it. The path is fixed, so each run overwrites whatever
    // an earlier run left there.
    static const std::string path = [] {
        std::string file = "/tmp/telvorin-bench-largest.txt";
        std::ofstream out(file);
        out << "$ output = x.cfg\n$() maps = m\n{ m\n$() points = P0 ; 1 2 3 0\n";
        // P0 sits on the header line, and i from 1 to 10997 adds 10997 lines, so the list holds
        // 10998 points, each with its own first coordinate.
        for (int i = 1; i < 10998; ++i) out << "Point " << i << " ; " << i << " 2 3 0\n";
        out << "}\n";
        return file;
    }();
    return path;
}

const std::string& dumpFile() {
    static const std::string path = [] {
        std::string file = "/tmp/telvorin-bench-condump.txt";
        std::ofstream out(file);
        // Of every 50 lines, one is a marker line with coordinates n and -n, one a player line,
        // and 48 are server chatter. The 200000 lines therefore hold 4000 of each of the first two
        // kinds among the noise.
        for (int n = 0; n < 200000; ++n) {
            if (n % 50 == 0)
                out << "TELEPORT MARKER : (" << n << " " << -n << " 64)\n";
            else if (n % 50 == 1)
                out << "Player: $$$ Spot " << n << "\n";
            else
                out << "^3Server: player " << n % 64 << " connected, ping " << n % 300 << " ms\n";
        }
        return file;
    }();
    return path;
}

void loadLargest(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(loadDocument(largestSource()));
}
BENCHMARK(loadLargest)->Unit(benchmark::kMillisecond);

void getTextOverAFullTable(benchmark::State& state) {
    // The document is loaded once, outside the timed loop, so only the query itself is measured.
    // `loaded` stays alive for the whole loop, since `section` is taken from its document.
    const LoadedDocument loaded = loadDocument(largestSource());
    const DocumentSection section = loaded.document.section("m");
    for (auto _ : state) benchmark::DoNotOptimize(section.getText("points", 0));
}
BENCHMARK(getTextOverAFullTable)->Unit(benchmark::kMicrosecond);

void lastIndexOfAFullList(benchmark::State& state) {
    const LoadedDocument loaded = loadDocument(largestSource());
    const DocumentSection section = loaded.document.section("m");
    for (auto _ : state) benchmark::DoNotOptimize(section.lastIndex("points"));
}
BENCHMARK(lastIndexOfAFullList)->Unit(benchmark::kMillisecond);

void scanDump(benchmark::State& state) {
    std::ostringstream messages, warnings;
    Reporter reporter(messages, warnings, false);
    // Opening at the end (ios::ate) makes tellg give the file's size in bytes. It is read once, so
    // every pass adds the same count to the throughput.
    const auto fileSize = static_cast<std::size_t>(std::ifstream(dumpFile(), std::ios::ate).tellg());
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The file is reopened in each pass so that every scan starts from its beginning, and the
        // opening is timed along with the scan.
        const std::unique_ptr<LineReader> opened = openLines(dumpFile(), LineReader::defaultBufferSize, true);
        LineReader& dump = *opened;
        std::size_t points = 0;
        scanConsoleDump(dump, dumpFile(), reporter, [&points](const std::string&, const std::string&, std::int64_t) { ++points; },
                        [](std::int64_t) {});
        benchmark::DoNotOptimize(points);
        bytes += fileSize;
        // The message stream given to the reporter is emptied after each pass, so messages don't
        // pile up over many iterations.
        messages.str("");
    }
    // `bytes` grows by the file's size on every pass, so the reported rate is that size times the
    // passes per timed second.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(scanDump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
