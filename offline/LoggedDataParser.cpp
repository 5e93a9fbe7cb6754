#include "LoggedDataParser.h"

#include <optional>

namespace {

constexpr int FilterFields = 6;
constexpr int EventLineIndent = 6;
constexpr std::string_view Restarted = "Tarn Restarted.";
constexpr std::string_view UserEvent = "User Event Number";
constexpr std::string_view NotComputableField = "________";
constexpr std::string_view NoValueField = ". . .";

[[noreturn]] void ReadError() {
    throw CommException(CommException::Read);
}

MeasEvent FilterEvent(int type, int filter) {
    return MeasEvent(type, "", static_cast<float>(filter));
}

// Whether the local time of day of the time is the one given.
bool IsTimeOfDay(std::time_t time, int hours, int minutes, int seconds) {
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_hour == hours && local.tm_min == minutes && local.tm_sec == seconds;
}

} // namespace

void LoggedDataParser::ParseLoggedBlock(std::vector<MeasRecord>& records, std::time_t& lastTime) {
    std::vector<MeasRecord> block;
    std::time_t blockTime = lastTime;
    while (scanner_.Peek() != '\n') {
        block.push_back(ParseLoggedLine(blockTime));
        blockTime = block.back().GetTime();
    }
    scanner_.ExpectChar('\n');
    records.insert(records.end(), std::make_move_iterator(block.begin()),
                   std::make_move_iterator(block.end()));
    lastTime = blockTime;
}

MeasRecord LoggedDataParser::ParseLoggedLine(std::time_t lastTime) {
    MeasRecord record;
    for (int filter = 0; filter < FilterFields; ++filter) {
        record.SetFilterValue(filter, NoValue);
    }
    int blanks = 0;
    while (scanner_.Peek() == ' ') {
        scanner_.Advance();
        ++blanks;
    }
    if (blanks >= EventLineIndent) {
        ParseEventLine(record);
    }
    ParseRecordLine(record, lastTime);
    return record;
}

void LoggedDataParser::ParseEventLine(MeasRecord& record) {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    scanner_.ReadTime(hours, minutes, seconds); // the event's own time is not kept
    scanner_.SkipBlanks();
    do {
        const char first = scanner_.Peek();
        if (first == Restarted.front()) {
            scanner_.ExpectString(Restarted);
            record.AddEvent(MeasEvent(EventPowerFailure, "", 0.0f));
        } else if (first == UserEvent.front()) {
            scanner_.ExpectString(UserEvent);
            scanner_.SkipBlanks();
            int number = 0;
            scanner_.ReadInt(number);
            scanner_.ExpectChar('.');
            record.AddEvent(MeasEvent(EventUser, "", 0.0f));
        } else {
            ReadError();
        }
        scanner_.SkipBlanks();
    } while (scanner_.Peek() != '\r');
    scanner_.ExpectString("\r\n");
}

void LoggedDataParser::ParseRecordLine(MeasRecord& record, std::time_t lastTime) {
    scanner_.SkipBlanks();
    int number = 0;
    scanner_.ReadInt(number); // the record's place in the monitor's memory is not kept
    if (scanner_.Peek() == 'X') {
        scanner_.Advance();
        record.AddEvent(MeasEvent(EventMonitorWarning, "", 0.0f));
    }
    scanner_.SkipBlanks();
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    scanner_.ReadTime(hours, minutes, seconds);
    record.SetTime(LoggedRecordTime(lastTime, hours, minutes, seconds));
    for (int filter = 0; filter < FilterFields; ++filter) {
        ParseValueField(record, filter);
    }
    scanner_.ExpectString("\r\n");
}

void LoggedDataParser::ParseValueField(MeasRecord& record, int filter) {
    scanner_.SkipBlanks();
    if (scanner_.Peek() == 'F') {
        scanner_.Advance();
        record.AddEvent(FilterEvent(EventFilterAlignment, filter));
    }
    if (scanner_.Peek() == 'A') {
        scanner_.Advance();
        record.AddEvent(FilterEvent(EventAlarm, filter));
    }
    scanner_.SkipBlanks();
    if (scanner_.Peek() == NotComputableField.front()) {
        scanner_.ExpectString(NotComputableField);
        record.AddEvent(FilterEvent(EventNotComputable, filter));
    } else if (scanner_.Peek() == NoValueField.front()) {
        scanner_.ExpectString(NoValueField);
    } else {
        float value = NoValue;
        scanner_.ReadFloat(value);
        record.SetFilterValue(filter, value);
    }
}

std::time_t LoggedRecordTime(std::time_t lastTime, int hours, int minutes, int seconds) {
    std::tm date{};
    localtime_r(&lastTime, &date);
    // The time of day on the date of lastTime, a number of days later; isDst -1 lets the system
    // decide whether daylight saving time holds, 0 or 1 asks for standard or daylight saving time.
    const auto at = [&](int daysLater, int isDst) {
        std::tm local{};
        local.tm_year = date.tm_year;
        local.tm_mon = date.tm_mon;
        local.tm_mday = date.tm_mday + daysLater;
        local.tm_hour = hours;
        local.tm_min = minutes;
        local.tm_sec = seconds;
        local.tm_isdst = isDst;
        return std::mktime(&local); // -1: no such time
    };
    const auto checked = [](std::time_t time) {
        if (time == -1) {
            ReadError();
        }
        return time;
    };
    // On the day that daylight saving time ends the clock repeats an hour: a time of day in it is
    // the earliest of its two passes that is not earlier than lastTime.
    std::optional<std::time_t> sameDay;
    const auto consider = [&](std::time_t time) {
        if (time >= lastTime && (!sameDay || time < *sameDay)) {
            sameDay = time;
        }
    };
    consider(checked(at(0, -1)));
    for (const int isDst : {0, 1}) {
        const std::time_t pass = at(0, isDst);
        if (pass != -1 && IsTimeOfDay(pass, hours, minutes, seconds)) {
            consider(pass);
        }
    }
    // Else the next calendar day, not 86400 s on: a day that changes to or from daylight saving
    // time is 23 or 25 hours long.
    return sameDay ? *sameDay : checked(at(1, -1));
}
