#pragma once

#include "MonitorProtocol.h"
#include "ReplyScanner.h"
#include "ReplyTokens.h"

#include <ctime>
#include <string_view>

class MeasRecord;

// The reading operations that only the calibration program needs.
class CalibrationReplyScanner : public ReplyScanner {
public:
    using ReplyScanner::ReplyScanner;

    // The next character, whatever it is.
    char ReadChar();
    // The next character must belong to the set (NUL never does); else CommException (Read).
    void ExpectOneOf(std::string_view set);
    // The calibration sample reply, its closing line feed included: the temperature line, then
    // one line per filter ("A: value other"), then a line feed. Slots 0-5 hold the signals of
    // filters A to E and W (NoValue where no line came), slot 6 the temperature (a line with
    // another letter replaces it). The record is dated by the clock once its lines have been
    // read. A reply off the grammar throws CommException (Read) and leaves what was stored up to
    // there.
    void ParseCalibrationSample(MeasRecord& record, const MonitorProtocol::Clock& clock);
};

// The calibration sample reply on a record (not owned), dated by the clock when parsed.
class CalibrationSampleReply : public ClonableReplyToken<CalibrationSampleReply> {
public:
    CalibrationSampleReply(MeasRecord& record, MonitorProtocol::Clock clock)
        : record_(&record), clock_(std::move(clock)) {}
    void Read(InputStream& stream) override;

private:
    MeasRecord* record_;
    MonitorProtocol::Clock clock_;
};
