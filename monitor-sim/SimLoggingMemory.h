#pragma once

#include "SimMeasurement.h"

#include <ctime>
#include <string>
#include <vector>

// One record in the monitor's memory of logged measurements. Events that happened before it
// are written on an event line in front of its record line.
struct SimLoggedRecord {
    bool restarted = false;      // "Tarn Restarted." on the event line
    std::vector<int> userEvents; // "User Event Number n." on the event line, in order
    bool warning = false;        // the mark X after the record's number
    std::time_t time = 0;        // local time; only the time of day is logged
    // Per filter A to E, W: a value, or none (". . ."), or not computable ("________", which
    // takes the place of the value), with the marks F and A in front.
    std::array<SimFilterReading, 6> filters{};

    // The event line (when there are events) and the record line, each ended by CR LF.
    std::string Format(int number) const;
};

// What the monitor logged while measuring on its own: the offline start and stop (to the
// minute) and the records, the first being number 1.
struct SimLoggingMemory {
    std::time_t start = 0;
    std::time_t stop = 0;
    std::vector<SimLoggedRecord> records;

    // Records first to last (as far as they exist) and the closing LF.
    std::string FormatBlock(int first, int last) const;
    // The start and stop between double quotes: "yyyy-mm-dd hh:mm yyyy-mm-dd hh:mm".
    std::string FormatTimes() const;
};
