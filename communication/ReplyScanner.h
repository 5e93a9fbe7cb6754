#pragma once

#include "Exceptions.h"
#include "FixedString.h"
#include "OptionalTime.h"
#include "Streams.h"

#include <ctime>
#include <string_view>

class MeasRecord;

// Reading operations over the input stream. Each consumes what it reads; an unexpected
// character, a missing number or an overflowing target throws CommException (Read), and
// what was read up to there stays consumed.
class ReplyScanner {
public:
    explicit ReplyScanner(InputStream& stream) : stream_(stream) {}

    char Peek() { return stream_.Peek(); }
    void Advance() { stream_.Advance(); }

    void ExpectChar(char c);
    void ExpectString(std::string_view text);

    // Empties the target, then takes characters while the next one is not NUL and belongs to set.
    template <std::size_t N> void ReadWhile(FixedString<N>& target, std::string_view set) {
        Collect(target, [set](char c) { return c != '\0' && set.find(c) != std::string_view::npos; });
    }
    // Empties the target, then takes characters until the next one belongs to set; a NUL
    // stops it only when stopAtNul is set.
    template <std::size_t N>
    void ReadUntil(FixedString<N>& target, std::string_view set, bool stopAtNul = false) {
        Collect(target, [set, stopAtNul](char c) {
            return !(stopAtNul && c == '\0') && set.find(c) == std::string_view::npos;
        });
    }

    // Up to ten digits; false when there is none. A value beyond the int range fails.
    bool ReadDigits(int& out);
    void ReadInt(int& out); // fails when there is no digit
    // A run of '.' and '_' reads as NoValue; otherwise the number in "0123456789.E+-".
    void ReadFloat(float& out);
    // A run of '_' reads as NoValue; otherwise the number in " 0123456789.E+-".
    void ReadPaddedFloat(float& out);
    void ReadTime(int& hours, int& minutes, int& seconds);
    void SkipBlanks();
    // Ten underscores (not set) or year-month-day at midnight local time.
    void ReadDate(OptionalTime& date);
    // The monitor's measurement line: values of filters A to E and W, events and time. The
    // line carries only the day of the month; the month is the one that gives the latest
    // time not after now (allowing for the monitor's clock running ahead of the PC's).
    void ParseMeasurementLine(MeasRecord& record, std::time_t now);

private:
    template <std::size_t N, typename Keep> void Collect(FixedString<N>& target, Keep keep) {
        target.Clear();
        while (keep(Peek())) {
            if (!target.Append(Peek())) {
                throw CommException(CommException::Read);
            }
            Advance();
        }
    }
    void ReadNumber(float& out, std::string_view set);

    InputStream& stream_;
};

// How far the monitor's clock may run ahead of the PC's when a measurement line is dated.
inline constexpr std::time_t MonitorClockAllowance = 24 * 60 * 60;

// The local time of a measurement taken on day of the month at hours:minutes:seconds: the
// latest such time not after now plus the allowance. Throws CommException (Read) for an
// impossible day or time of day.
std::time_t ResolveMeasurementTime(int day, int hours, int minutes, int seconds, std::time_t now);
