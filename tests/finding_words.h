// The words of findings, for tests that compare what was found with what
// should be.
#ifndef TELVORIN_TESTS_FINDING_WORDS_H
#define TELVORIN_TESTS_FINDING_WORDS_H

#include <string>
#include <vector>

#include "toolkit/findings.h"

/// The words of each finding of `findings`, in their order.
inline std::vector<std::string> wordsOf(const std::vector<Finding>& findings) {
    std::vector<std::string> words;
    for (const Finding& finding : findings) words.push_back(finding.words());
    return words;
}

#endif  // TELVORIN_TESTS_FINDING_WORDS_H
