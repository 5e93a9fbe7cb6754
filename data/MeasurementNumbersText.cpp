/*
 * Walks the numbers once, keeping the run being built in first and last. Each time the run breaks,
 * the run is written out.
 */
#include "MeasurementNumbersText.h"

namespace {

std::string RunText(std::int32_t first, std::int32_t last) {
    if (first == last) {
        return std::to_string(first);
    }
    // Two consecutive numbers are named apart ("4, 5"); three or more make a range ("4 to 6").
    return std::to_string(first) + (last == first + 1 ? ", " : " to ") + std::to_string(last);
}

} // namespace

std::string MeasurementNumbersText(const std::vector<std::int32_t>& numbers) {
    std::string text;
    const auto addRun = [&text](std::int32_t first, std::int32_t last) {
        text += (text.empty() ? "" : ", ") + RunText(first, last);
    };
    std::int32_t first = 0;
    std::int32_t last = 0;
    for (const std::int32_t number : numbers) {
        // Skipped numbers do not break a run: {3, 0, 4} gives "3, 4".
        if (number <= 0) {
            continue;
        }
        // first of 0 means no run is open yet, which works because only positive numbers reach
        // here. Example: {4, 19, 20, 21, 22, 23} closes run 4 at 19, and the loop's end adds "19
        // to 23". A duplicate starts a new run: {5, 5} gives "5, 5".
        if (first != 0 && number == last + 1) {
            last = number;
            continue;
        }
        if (first != 0) {
            addRun(first, last);
        }
        first = last = number;
    }
    if (first != 0) {
        addRun(first, last);
    }
    return text;
}
