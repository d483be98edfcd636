/*
 * Diagnostics keeps warnings in warnings_ until flush sorts them by line and hands each to the
 * reporter. report flushes first, so its message comes after every recorded one.
 */
#include "document/diagnostics.h"

#include <algorithm>
#include <utility>

#include "toolkit/report.h"

Diagnostics::Diagnostics(std::string path, Reporter& reporter) : path_(std::move(path)), reporter_(reporter) {}

void Diagnostics::warn(std::int32_t line, const std::string& message) {
    warnings_.push_back({line, message});
}

void Diagnostics::flush() {
    // The stable sort keeps warnings on the same line in the order warn received them.
    std::stable_sort(warnings_.begin(), warnings_.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    for (const Warning& warning : warnings_) reporter_.warning(path_, warning.line, warning.message);
    warnings_.clear();
}

void Diagnostics::report(std::int32_t line, const std::string& message) {
    flush();
    reporter_.warning(path_, line, message);
}
