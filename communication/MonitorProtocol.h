#pragma once

#include "CommandTokens.h"
#include "DataLink.h"
#include "FixedString.h"
#include "OptionalTime.h"
#include "ReplyTokens.h"
#include "Streams.h"

#include <ctime>
#include <functional>
#include <string_view>

class MeasRecord;

// The monitor's command protocol: command lines end in LF, replies in CR LF LF. Set
// commands are sent (nothing read), queries transacted (the reply is read at once), and
// protected writes go out after their write-enabling line. Used by one thread at a time.
class MonitorProtocol {
public:
    // The PC's clock, local time in whole seconds; tests inject their own.
    using Clock = std::function<std::time_t()>;

    // Default write-enabling codes: one for alarm limits (and calibration parameters), one
    // for relays.
    static constexpr int DefaultAlarmWriteCode = 47;
    static constexpr int DefaultRelayWriteCode = 23;

    explicit MonitorProtocol(DataLink& link, Clock clock = {});

    // The command line, a line feed, then a flush. Nothing is read.
    void Send(const CommandToken& command);
    // Send, then the reply, then the terminator CR LF LF. What follows stays buffered.
    void Transact(const CommandToken& command, ReplyToken& reply);
    // Drops every character received and not yet handed out, buffered here or waiting at the
    // link, and what still arrives until the line goes quiet, so that the next reply read is the
    // answer to the next command sent.
    void DiscardPendingInput();

    InputStream& Input() { return input_; }
    OutputStream& Output() { return output_; }
    DataLink& Link() { return link_; }
    std::time_t Now() const { return clock_(); }

    void SetWriteEnableCodes(int alarmCode, int relayCode);
    int AlarmWriteCode() const { return alarmWriteCode_; }
    int RelayWriteCode() const { return relayWriteCode_; }

    // Identification and state. The handshake takes the identification that answers its own
    // "ID?": what was received before each attempt is discarded first.
    void IdentifyMonitor();
    void ReadIdentification(FixedString<5>& model, FixedString<11>& serialNumber, FixedString<5>& version);
    void QueryExecutionState(int& state);
    void SetKeyLock(bool locked);
    void QueryMessage(bool& pending);
    void ReadMessage(FixedString<160>& text);
    void AcknowledgeMessage();

    // Filter configuration and calibration values (filter 0-5, bank index 0-4).
    void ReadUaNumber(int filter, FixedString<5>& uaNumber);
    void ReadGasName(int filter, int bank, FixedString<30>& name);
    void ReadMolecularWeight(int filter, int bank, float& value);
    void ReadTwoPointFlag(int filter, int bank, bool& flag);
    void ReadSpanFactor1(int filter, int bank, float& value);
    void ReadSpanFactor2(int filter, int bank, float& value);
    void ReadOffsetFactor(int filter, int bank, float& value);
    void ReadConcentrationLow(int filter, int bank, float& value);
    void ReadConcentrationHigh(int filter, int bank, float& value);
    void ReadHumidityFactor(int filter, int bank, float& value);
    void ReadCrossFactor(int filter, int bank, int otherFilter, float& value);
    void ReadZeroDate(int filter, int bank, OptionalTime& date);
    void ReadHumidityDate(int filter, int bank, OptionalTime& date);
    void ReadSpanDate(int filter, int bank, OptionalTime& date);
    void ReadCrossDate(int filter, int bank, OptionalTime& date);
    void ReadWaterOffsetFactor(float& value);
    void ReadWaterSpanFactor1(float& value);
    void ReadWaterZeroDate(OptionalTime& date);
    void ReadWaterSpanDate(OptionalTime& date);
    void ReadMonitorValue(int index, float& value);

    // Settings.
    void SendLengthUnit(int code);
    void SendHumidityUnit(int code);
    void SendPressureUnit(int code);
    void SendTemperatureUnit(int code);
    void SendConcentrationUnit(int code);
    void SetAirPressure(float value);
    void SetNormTemperature(float value);
    void SetCrossCompensation(bool on);
    void SetWaterCompensation(bool on);
    void SetContinuousSampling(bool on);
    void SetSamplingInterval(int minutes);
    void SetFixedFlushTime(bool on);
    void SetChamberFlushTime(int seconds);
    void SetTubeFlushTime(int seconds);
    void SetTubeLength(float value);
    void SetDisplayAveraging(bool on);
    void SetAveragingTime(int minutes);
    void SetMM(bool on);
    void SetClock(); // the PC's time plus 60 s
    void SetUseFilter(int filter, bool use);
    void SelectBank(int filter, int bank);
    void SetIntegrationTime(int filter, float seconds);

    // Measuring, alarms and relays.
    void StartMeasuring();
    void StopMeasuring();
    void SetServiceRequest(int a, int b);
    void QueryServiceRequestMemory(int n, int& answer);
    void QueryServiceRequest(int n);
    // The measurement line, dated against the given time; without one, against the PC's clock
    // as the line is read (the sampling pass of a sequence).
    void ReadSample(MeasRecord& record, std::time_t referenceTime);
    void ReadSample(MeasRecord& record);
    void WriteAlarmLimit(int filter, int bank, float limit);
    void StartAlarmOutput();
    void StopAlarmOutput();
    void SetRelays(bool on);
    void SwitchRelay(int relay, bool on);

private:
    void SendText(std::string_view text);
    void EnableWrite(int code);
    // "C_P? " filter "," bank field, and the reply read by the token.
    void TransactBankQuery(int filter, int bank, std::string_view field, ReplyToken& reply);
    void TransactBankFloat(int filter, int bank, std::string_view field, float& value);
    void TransactBankDate(int filter, int bank, std::string_view field, OptionalTime& date);
    void TransactWaterQuery(std::string_view field, ReplyToken& reply);
    void SendSetting(std::string_view command, const CommandToken& argument);
    void SendFilterSetting(std::string_view command, int filter, const CommandToken& argument);

    DataLink& link_;
    InputStream input_;
    OutputStream output_;
    Clock clock_;
    int alarmWriteCode_ = DefaultAlarmWriteCode;
    int relayWriteCode_ = DefaultRelayWriteCode;
};

// "F_A".."F_E", "F_W" for filter index 0-5.
std::string_view FilterName(int filter);
