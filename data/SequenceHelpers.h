#pragma once

#include "CFieldExchange.h"
#include "FilterBank.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

struct MonitorSetup;

// Helpers shared by the sequence settings of the measurement and the calibration programs.

// A gas filter A-E (0-4).
inline bool IsGasFilter(int n) {
    return n >= 0 && n < GasFilterCount;
}

// A gas filter or the water filter W.
inline bool IsAnyFilter(int n) {
    return n >= 0 && n <= WaterFilterIndex;
}

// Empty, or a placeholder of the monitor (beginning with '_').
inline bool IsUnusedName(std::string_view text) {
    return text.empty() || text.front() == '_';
}

std::string WithoutTrailingBlanks(std::string_view text);

// The text with its "%d" replaced by the number.
std::string WithNumber(std::string text, int number);

// The integration time in seconds of a filter: set by the measuring-time mode 0-2, else by the
// filter's own measuring-time index.
float FilterIntegrationTime(int measTimeMode, int measTimeIndex);

// The columns every [Sequence] row begins with: its number, name and the times and numbers of
// its first and last measurement.
template <class Row> void ExchangeSequenceSpan(CFieldExchange& fx, Row& row) {
    fx.Long("NumCount", row.numCount);
    fx.Text("Name", row.name);
    fx.Date("StartTime", row.startTime);
    fx.Date("StopTime", row.stopTime);
    fx.Long("StartNum", row.startNum);
    fx.Long("StopNum", row.stopNum);
}

// ActiveBank1-5 and MeasTime1-6 of a [Sequence] row.
void ExchangeActiveBanks(CFieldExchange& fx, std::array<std::uint8_t, GasFilterCount>& banks);
void ExchangeMeasTimes(CFieldExchange& fx, std::array<std::uint8_t, WaterFilterIndex + 1>& times);

// The display units of the system database, as the monitor is to show its values.
void FillDisplayUnits(MonitorSetup& setup);

// Notes a new measurement in the current sequence: its time and number are the last ones, and
// the first ones too when it is the first of a started sequence. Returns whether it was.
template <class Settings, class Record>
bool NoteMeasurement(Settings& settings, const Record& record, bool& started) {
    settings.SetLastMeasTime(record.GetTime());
    settings.SetLastMeasNo(record.GetNumber());
    if (!started) {
        return false;
    }
    started = false;
    settings.SetFirstMeasTime(record.GetTime());
    settings.SetFirstMeasNo(record.GetNumber());
    return true;
}
