#pragma once

#include "FixedString.h"
#include "MonitorProtocol.h"
#include "OptionalTime.h"

#include <string_view>

class MeasRecord;

// The calibration program's commands over the shared protocol: its measurement start, the
// calibration sample query and the protected writes of calibration parameters. Each write sends
// the write-enabling line (the alarm-limit code) and then its line "C_P " filter "," bank ","
// key "," value; nothing is read back. Filters are 0-4 (A to E) with banks 0-4 (sent as 1 to 5);
// the water-vapour forms address "F_W" without a bank.
class CalibrationProtocol {
public:
    explicit CalibrationProtocol(MonitorProtocol& protocol) : protocol_(protocol) {}

    void StartCalibrationMeasurement();
    // "O_SP_C? Slut_Meas,AL": the six signals and the temperature into the record, dated by the
    // PC's clock; the number and the events are not touched.
    void ReadCalibrationSample(MeasRecord& record);

    // A name holding a double quote, CR, LF or NUL throws CommException (Write) and sends nothing.
    void WriteGasName(int filter, int bank, std::string_view name);
    void WriteMolWeight(int filter, int bank, float value);
    void WriteOffsetFactor(int filter, int bank, float value);
    void WriteZeroDate(int filter, int bank, OptionalTime date);
    void WriteHumidityFactor(int filter, int bank, float value);
    void WriteHumidityDate(int filter, int bank, OptionalTime date);
    void WriteTwoPointFlag(int filter, int bank, bool flag);
    void WriteSpanFactor1(int filter, int bank, float value);
    void WriteSpanFactor2(int filter, int bank, float value);
    void WriteConcentrationLow(int filter, int bank, float value);
    void WriteConcentrationHigh(int filter, int bank, float value);
    void WriteSpanDate(int filter, int bank, OptionalTime date);
    void WriteCrossFactor(int filter, int bank, int otherFilter, float value);
    void WriteCrossDate(int filter, int bank, OptionalTime date);

    void WriteWaterOffsetFactor(float value);
    void WriteWaterZeroDate(OptionalTime date);
    void WriteWaterSpanFactor1(float value);
    void WriteWaterSpanDate(OptionalTime date);

private:
    // The write-enabling line, then "C_P " filter "," bank followed by the rest.
    void WriteBank(int filter, int bank, const CommandToken& rest);
    void WriteWater(const CommandToken& rest);
    void WriteProtected(const CommandToken& line);

    MonitorProtocol& protocol_;
};
