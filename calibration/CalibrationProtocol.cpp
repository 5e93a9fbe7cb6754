/*
 * Turns each calibration command into a CommandSequence of tokens and sends it over the shared
 * MonitorProtocol. Parameter writes pass through WriteBank or WriteWater and then WriteProtected,
 * which sends the write-enabling line right before each parameter line. The key strings carry
 * their own leading and trailing commas, which is why WriteWater appends the rest directly after
 * the filter name. Only ReadCalibrationSample reads a reply, through SendAndRead and
 * CalibrationSampleReply.
 */
#include "CalibrationProtocol.h"

#include "CalibrationReplyScanner.h"
#include "DateToken.h"
#include "FilterBank.h"
#include "MeasRecord.h"
#include "SendAndRead.h"

#include <cstdio>
#include <string>

namespace {

// Factors, concentrations and cross factors all use FactorDecimals; only WriteMolWeight passes
// MolWeightDecimals.
constexpr int FactorDecimals = 0;    // exponent notation
constexpr int MolWeightDecimals = 2; // fixed notation

// The key and a limit value: ",C_OF_F,5.000000E-01".
CommandSequence KeyAndLimit(std::string_view key, float value, int decimals = FactorDecimals) {
    CommandSequence rest;
    rest.Append(StringToken(key)).Append(LimitFloatToken(value, decimals));
    return rest;
}

// The key and a date between double quotes: ",C_OF_D,\"1998-05-01\"".
CommandSequence KeyAndDate(std::string_view key, const OptionalTime& date) {
    CommandSequence rest;
    rest.Append(StringToken(key)).Append(CharToken('"')).Append(DateToken(date)).Append(CharToken('"'));
    return rest;
}

} // namespace

void CalibrationProtocol::StartCalibrationMeasurement() {
    protocol_.Send(StringToken("STA_C_M"));
}

void CalibrationProtocol::ReadCalibrationSample(MeasRecord& record) {
    // The reply is given the record to fill and a lambda returning protocol_.Now() as its time
    // source; SendAndRead sends the query and passes the answer to it.
    CalibrationSampleReply reply(record, [this] { return protocol_.Now(); });
    SendAndRead(protocol_, StringToken("O_SP_C? Slut_Meas,AL"), reply);
}

void CalibrationProtocol::WriteProtected(const CommandToken& line) {
    char enable[16];
    // The alarm write code is printed with at least two digits: code 7 gives "E_C 07".
    std::snprintf(enable, sizeof enable, "E_C %02d", protocol_.AlarmWriteCode());
    protocol_.Send(StringToken(enable));
    protocol_.Send(line);
}

void CalibrationProtocol::WriteBank(int filter, int bank, const CommandToken& rest) {
    CommandSequence line;
    line.Append(StringToken("C_P "))
        .Append(StringToken(FilterName(filter)))
        .Append(CharToken(','))
        .Append(IntToken(bank + 1))
        .Append(rest);
    WriteProtected(line);
}

void CalibrationProtocol::WriteWater(const CommandToken& rest) {
    CommandSequence line;
    // No bank and no comma follow the filter name, because the rest supplies the leading comma, as
    // in ",C_CO_F_1," and then the value.
    line.Append(StringToken("C_P ")).Append(StringToken(FilterName(WaterFilterIndex))).Append(rest);
    WriteProtected(line);
}

void CalibrationProtocol::WriteGasName(int filter, int bank, std::string_view name) {
    // A quote would end the name early and a line end would start another command: such a name is
    // refused before anything is sent.
    if (name.find_first_of(std::string_view("\"\r\n\0", 4)) != std::string_view::npos) {
        throw CommException(CommException::Write);
    }
    // The name is sent between double quotes after the key ",G_N,".
    CommandSequence rest;
    rest.Append(StringToken(",G_N,")).Append(CharToken('"')).Append(StringToken(name)).Append(CharToken('"'));
    WriteBank(filter, bank, rest);
}

void CalibrationProtocol::WriteMolWeight(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",G_W,", value, MolWeightDecimals));
}

void CalibrationProtocol::WriteOffsetFactor(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",C_OF_F,", value));
}

void CalibrationProtocol::WriteZeroDate(int filter, int bank, OptionalTime date) {
    WriteBank(filter, bank, KeyAndDate(",C_OF_D,", date));
}

void CalibrationProtocol::WriteHumidityFactor(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",C_HU_F,", value));
}

void CalibrationProtocol::WriteHumidityDate(int filter, int bank, OptionalTime date) {
    WriteBank(filter, bank, KeyAndDate(",C_HU_D,", date));
}

void CalibrationProtocol::WriteTwoPointFlag(int filter, int bank, bool flag) {
    CommandSequence rest;
    // The flag is rendered by YesNoToken rather than as a number.
    rest.Append(StringToken(",C_CO_T,")).Append(YesNoToken(flag));
    WriteBank(filter, bank, rest);
}

void CalibrationProtocol::WriteSpanFactor1(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",C_CO_F_1,", value));
}

void CalibrationProtocol::WriteSpanFactor2(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",C_CO_F_2,", value));
}

void CalibrationProtocol::WriteConcentrationLow(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",C_CO_C_L,", value));
}

void CalibrationProtocol::WriteConcentrationHigh(int filter, int bank, float value) {
    WriteBank(filter, bank, KeyAndLimit(",C_CO_C_H,", value));
}

void CalibrationProtocol::WriteSpanDate(int filter, int bank, OptionalTime date) {
    WriteBank(filter, bank, KeyAndDate(",C_CO_D,", date));
}

void CalibrationProtocol::WriteCrossFactor(int filter, int bank, int otherFilter, float value) {
    CommandSequence rest;
    // The cross key names the other filter: ",C_CR_", FilterName(otherFilter), a comma, then the
    // factor. That gives one line per filter pair, while the cross date uses a single key for the
    // bank.
    rest.Append(StringToken(",C_CR_"))
        .Append(StringToken(FilterName(otherFilter)))
        .Append(CharToken(','))
        .Append(LimitFloatToken(value, FactorDecimals));
    WriteBank(filter, bank, rest);
}

void CalibrationProtocol::WriteCrossDate(int filter, int bank, OptionalTime date) {
    WriteBank(filter, bank, KeyAndDate(",C_CR_D,", date));
}

// The water writes use the same keys as the bank writes of the gas filters, but go through
// WriteWater, so no bank number is sent.
void CalibrationProtocol::WriteWaterOffsetFactor(float value) {
    WriteWater(KeyAndLimit(",C_OF_F,", value));
}

void CalibrationProtocol::WriteWaterZeroDate(OptionalTime date) {
    WriteWater(KeyAndDate(",C_OF_D,", date));
}

void CalibrationProtocol::WriteWaterSpanFactor1(float value) {
    WriteWater(KeyAndLimit(",C_CO_F_1,", value));
}

void CalibrationProtocol::WriteWaterSpanDate(OptionalTime date) {
    WriteWater(KeyAndDate(",C_CO_D,", date));
}
