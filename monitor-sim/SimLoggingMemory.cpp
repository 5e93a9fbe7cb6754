/*
 * Renders the logging memory as the offline program reads it. Each record becomes an optional
 * event line and a fixed-layout record line. A block numbers its records from 1 and ends with LF.
 * The offline start and stop are written in local time, to the minute.
 */
#include "SimLoggingMemory.h"

#include <algorithm>
#include <cstdio>

namespace {

// strftime returns 0 when the text would not fit in 32 bytes, and that gives an empty string.
std::string LocalText(std::time_t time, const char* format) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

std::string FormatField(const SimFilterReading& reading) {
    // Every logged field has the same layout: two spaces, F or a space, A or a space, a space,
    // then the value, so 42.5 appears as 4.250E+01.
    std::string field = "  ";
    field += reading.alignmentError ? 'F' : ' ';
    field += reading.alarm ? 'A' : ' ';
    field += ' ';
    if (reading.notComputable) {
        field += "________";
    } else if (!reading.value) {
        field += ". . .";
    } else {
        char number[32];
        std::snprintf(number, sizeof number, "%.3E", static_cast<double>(*reading.value));
        field += number;
    }
    return field;
}

} // namespace

std::string SimLoggedRecord::Format(int number) const {
    std::string lines;
    const std::string timeOfDay = LocalText(time, "%H:%M:%S");
    if (restarted || !userEvents.empty()) {
        lines += "        " + timeOfDay + " ";
        if (restarted) {
            lines += " Tarn Restarted.";
        }
        for (const int userEvent : userEvents) {
            lines += " User Event Number " + std::to_string(userEvent) + ".";
        }
        lines += "\r\n";
    }
    char head[32];
    std::snprintf(head, sizeof head, "%5d%s %s", number, warning ? "X" : "", timeOfDay.c_str());
    lines += head;
    for (const SimFilterReading& reading : filters) {
        lines += FormatField(reading);
    }
    lines += "\r\n";
    return lines;
}

std::string SimLoggingMemory::FormatBlock(int first, int last) const {
    std::string block;
    const int count = static_cast<int>(records.size());
    // The range is clamped to the records that exist: with three records, 0,10 yields records 1 to
    // 3, and an empty range yields only the closing LF.
    for (int number = std::max(first, 1); number <= std::min(last, count); ++number) {
        block += records[static_cast<std::size_t>(number - 1)].Format(number);
    }
    return block + "\n";
}

std::string SimLoggingMemory::FormatTimes() const {
    return "\"" + LocalText(start, "%Y-%m-%d %H:%M") + " " + LocalText(stop, "%Y-%m-%d %H:%M") + "\"";
}
