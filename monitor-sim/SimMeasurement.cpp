/*
 * Builds the sample-query line: six filter fields each followed by a comma, then the counter, R
 * and X with the power-failure and warning flags, the text, and the unpadded day with hh:mm:ss.
 */
#include "SimMeasurement.h"

#include <cstdio>

namespace {

std::string FormatField(const SimFilterReading& reading) {
    // Marks appear only when set, with no padding, so the field width varies; 42.5 is written
    // 4.2500E+01.
    std::string field;
    if (reading.alignmentError) {
        field += 'F';
    }
    if (reading.alarm) {
        field += 'A';
    }
    if (reading.notComputable) {
        field += "__________";
    } else if (!reading.value) {
        field += ". . . . .";
    } else {
        char number[32];
        std::snprintf(number, sizeof number, "%.4E", static_cast<double>(*reading.value));
        field += number;
    }
    return field;
}

} // namespace

std::string SimMeasurement::Format() const {
    std::string line;
    for (const SimFilterReading& reading : filters) {
        line += FormatField(reading);
        line += ',';
    }
    std::tm local{};
    localtime_r(&time, &local);
    char tail[96];
    std::snprintf(tail, sizeof tail, "%d,R%d,X%d,%s,%d %02d:%02d:%02d", counter, powerFailure, warning,
                  text.c_str(), local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    line += tail;
    return line;
}
