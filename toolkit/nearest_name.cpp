#include "toolkit/nearest_name.h"

#include <algorithm>
#include <vector>

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit, std::size_t* work) {
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    limit = std::min(limit, std::max(n, m));
    const std::size_t beyond = limit + 1;  // any distance past the limit
    // Three rows of the cells within `limit` of the diagonal: two letters
    // swapped count as one edit, as a typing slip does.
    std::vector<std::size_t> before(m + 1, beyond), above(m + 1, beyond), row(m + 1, beyond);
    for (std::size_t j = 0; j <= m && j <= limit; ++j) row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        before.swap(above);
        above.swap(row);
        const std::size_t low = i > limit ? i - limit : 1;
        const std::size_t high = std::min(m, i + limit);
        row[0] = i <= limit ? i : beyond;
        if (low > 1) row[low - 1] = beyond;
        std::size_t least = low == 1 ? row[0] : beyond;
        for (std::size_t j = low; j <= high; ++j) {
            std::size_t cell = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) cell = std::min(cell, before[j - 2] + 1);
            row[j] = std::min(cell, beyond);
            least = std::min(least, row[j]);
        }
        if (high < m) row[high + 1] = beyond;
        if (work != nullptr) *work += high + 1 - low;
        // Every way on is past the limit already.
        if (least > limit) return beyond;
    }
    return row[m];
}

