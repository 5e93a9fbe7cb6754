#pragma once

#include "MeasRecord.h"
#include "ReplyScanner.h"
#include "ReplyTokens.h"

#include <ctime>
#include <vector>

// The monitor's logged-data format. A block is a sequence of lines ended by CR LF and
// closed by one further LF. A record line (fewer than six leading blanks) carries the
// record's number in the monitor's memory, an optional warning mark X, the time of day and
// six value fields (filters A to E, W); an event line (six or more leading blanks) carries a
// time of day and event texts that belong to the record of the next line.
class LoggedDataParser {
public:
    explicit LoggedDataParser(InputStream& stream) : scanner_(stream) {}

    // Reads lines up to the closing LF and appends their records in order; lastTime, the
    // date base, moves on to each record's time. The block is taken over only when it is
    // complete: on a read error neither the records nor lastTime change, so a block read
    // again is dated as the first time.
    void ParseLoggedBlock(std::vector<MeasRecord>& records, std::time_t& lastTime);
    // One record with the events of its event line, dated against lastTime.
    MeasRecord ParseLoggedLine(std::time_t lastTime);

private:
    void ParseEventLine(MeasRecord& record);
    void ParseRecordLine(MeasRecord& record, std::time_t lastTime);
    void ParseValueField(MeasRecord& record, int filter);

    ReplyScanner scanner_;
};

// The time of a logged line: the date of lastTime (local time) at the line's time of day, or
// the next calendar day at that time of day when that is earlier than lastTime. On the day that
// daylight saving time ends, a time of day in the repeated hour that is earlier than lastTime in
// daylight saving time but not in standard time is that hour's second pass, not the next day.
std::time_t LoggedRecordTime(std::time_t lastTime, int hours, int minutes, int seconds);

// A logged-data block as a reply: ParseLoggedBlock into the targets (not owned).
class LoggedBlockReply : public ClonableReplyToken<LoggedBlockReply> {
public:
    LoggedBlockReply(std::vector<MeasRecord>& records, std::time_t& lastTime)
        : records_(&records), lastTime_(&lastTime) {}
    void Read(InputStream& stream) override {
        LoggedDataParser(stream).ParseLoggedBlock(*records_, *lastTime_);
    }

private:
    std::vector<MeasRecord>* records_;
    std::time_t* lastTime_;
};
