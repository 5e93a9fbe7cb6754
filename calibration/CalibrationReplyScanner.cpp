/*
 * Parses the monitor's calibration sample reply into a MeasRecord, using the reading steps of
 * ReplyScanner. CalibrationSampleReply is the token that runs this parse on its own record and
 * clock when the reply is read. The parse throws CommException (Read) at the first character that
 * does not fit the grammar.
 */
#include "CalibrationReplyScanner.h"

#include "FilterBank.h"
#include "MeasRecord.h"

namespace {

constexpr std::string_view TemperatureLetters = "CKF";
constexpr int TemperatureSlot = 6;

// The value slot of a filter letter: A-E 0-4, W 5, any other the temperature.
int SlotOfLetter(char letter) {
    if (letter >= 'A' && letter <= 'E') {
        return letter - 'A';
    }
    return letter == 'W' ? WaterFilterIndex : TemperatureSlot;
}

} // namespace

char CalibrationReplyScanner::ReadChar() {
    const char c = Peek();
    Advance();
    return c;
}

void CalibrationReplyScanner::ExpectOneOf(std::string_view set) {
    const char c = Peek();
    if (c == '\0' || set.find(c) == std::string_view::npos) {
        throw CommException(CommException::Read);
    }
    Advance();
}

void CalibrationReplyScanner::ParseCalibrationSample(MeasRecord& record,
                                                     const MonitorProtocol::Clock& clock) {
    // Every filter slot starts as NoValue, so a filter that sends no line is not left holding an
    // older value.
    for (int slot = 0; slot <= WaterFilterIndex; ++slot) {
        record.SetFilterValue(slot, NoValue);
    }
    float value = 0.0f;
    float unused = 0.0f;
    SkipBlanks();
    ReadFloat(value);
    record.SetFilterValue(TemperatureSlot, value);
    SkipBlanks();
    ExpectOneOf(TemperatureLetters);
    SkipBlanks();
    // The second number on the temperature line is read only to get past it.
    ReadFloat(unused);
    SkipBlanks();
    ExpectOneOf(TemperatureLetters);
    ExpectString(" \r\n");
    SkipBlanks();
    // A filter line ends in CR LF and the reply ends in a bare LF, so an LF left at the start of a
    // line ends the loop.
    while (Peek() != '\n') {
        const int slot = SlotOfLetter(ReadChar());
        ExpectString(": ");
        ReadFloat(value);
        record.SetFilterValue(slot, value);
        ExpectChar(' ');
        ReadFloat(unused);
        ExpectString("\r\n");
        SkipBlanks();
    }
    record.SetTime(clock());
    ExpectChar('\n');
}

void CalibrationSampleReply::Read(InputStream& stream) {
    CalibrationReplyScanner(stream).ParseCalibrationSample(*record_, clock_);
}
