#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The measurement numbers in ascending order as a message names them: runs of consecutive
// numbers joined ("19 to 23"), the runs separated by commas ("4, 19 to 23"). Numbers of 0 (a
// measurement not numbered yet) are left out.
std::string MeasurementNumbersText(const std::vector<std::int32_t>& numbers);
