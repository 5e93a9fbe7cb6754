// The monitor's command set: the operations of MonitorProtocol that send one command each.
#include "DbTime.h"
#include "MeasRecord.h"
#include "MonitorProtocol.h"
#include "StringMatcher.h"

#include <array>
#include <cstdio>

namespace {

// Filter codes 0 to 5 index this table. FilterName rejects any other code, and F_W is also the
// name that the water queries use directly.
constexpr std::array<std::string_view, 6> FilterNames{"F_A", "F_B", "F_C", "F_D", "F_E", "F_W"};

// IdentifyMonitor makes this many tries and rethrows the failure of the last one.
constexpr int IdentifyAttempts = 5;
constexpr const char* IdentificationPattern = "Z&W Tarn\r\n\n";
// SetClock sends the time this many seconds ahead of clock_().
constexpr std::time_t ClockLead = 60;

// An out-of-range argument ends the call with a Write CommException before anything is sent.
[[noreturn]] void RejectArgument() {
    throw CommException(CommException::Write);
}

// The word for a unit code, from a table indexed by code; a code outside it is rejected.
template <std::size_t N> std::string_view UnitWord(const std::array<std::string_view, N>& words, int code) {
    // A code outside the table, for example 2 for a two-word table, is rejected rather than read
    // past the end.
    if (code < 0 || code >= static_cast<int>(N)) {
        RejectArgument();
    }
    return words[static_cast<std::size_t>(code)];
}

// A reply between double quotes.
ReplySequence Quoted(const ReplyToken& inner) {
    // The reply must start and end with '"', and inner reads what lies between them.
    ReplySequence reply;
    reply.Append(ExpectCharReply('"')).Append(inner).Append(ExpectCharReply('"'));
    return reply;
}

} // namespace

std::string_view FilterName(int filter) {
    if (filter < 0 || filter >= static_cast<int>(FilterNames.size())) {
        RejectArgument();
    }
    return FilterNames[static_cast<std::size_t>(filter)];
}

void MonitorProtocol::SendText(std::string_view text) {
    Send(StringToken(text));
}

// The code is padded to two digits, so code 7 sends "E_C 07".
void MonitorProtocol::EnableWrite(int code) {
    char line[16];
    std::snprintf(line, sizeof line, "E_C %02d", code);
    SendText(line);
}

// Identification and state.

void MonitorProtocol::IdentifyMonitor() {
    // Tries 1 to 4 swallow a CommException and start again; try 5 rethrows it to the caller.
    for (int attempt = 1;; ++attempt) {
        try {
            // Answers to earlier handshakes and commands, which a monitor that was held up sends
            // all at once, must not pass for the answer to this one.
            DiscardPendingInput();
            SendText("\nID?\n");
            // Reads one byte at a time until the matcher reports the identification pattern.
            // Anything received before the pattern is consumed on the way, and any CommException
            // from sending or reading leads to the next try.
            StringMatcher matcher(IdentificationPattern);
            while (!matcher.Found()) {
                const char c = input_.Peek();
                input_.Advance();
                matcher.MatchChar(c);
            }
            return;
        } catch (const CommException&) {
            if (attempt == IdentifyAttempts) {
                throw;
            }
        }
    }
}

void MonitorProtocol::ReadIdentification(FixedString<5>& model, FixedString<11>& serialNumber,
                                         FixedString<5>& version) {
    ReplySequence reply;
    // Expects the reply "Z&W," followed by up to 5 digits of model, a comma, a serial number of up
    // to 11 characters ending before the next comma, ",VP", and a version of up to 5 characters
    // that are digits or 'x'.
    reply.Append(ExpectStringReply("Z&W,"))
        .Append(ReadWhileReply<5>(model, "0123456789"))
        .Append(ExpectCharReply(','))
        .Append(ReadUntilReply<11>(serialNumber, ","))
        .Append(ExpectStringReply(",VP"))
        .Append(ReadWhileReply<5>(version, "0123456789x"));
    Transact(StringToken("*IDN?"), reply);
}

void MonitorProtocol::QueryExecutionState(int& state) {
    IntReply reply(state);
    Transact(StringToken("EX_S?"), reply);
}

void MonitorProtocol::SetKeyLock(bool locked) {
    // Sends "K_L " followed by the yes/no word for locked.
    Send(CommandSequence().Append(StringToken("K_L ")).Append(YesNoToken(locked)));
}

void MonitorProtocol::QueryMessage(bool& pending) {
    YesNoReply reply(pending);
    Transact(StringToken("A_M?"), reply);
}

void MonitorProtocol::ReadMessage(FixedString<160>& text) {
    // Reads up to 160 characters of message between the double quotes.
    ReplySequence reply = Quoted(ReadUntilReply<160>(text, "\""));
    Transact(StringToken("P_U_D_B?"), reply);
}

void MonitorProtocol::AcknowledgeMessage() {
    SendText("A_M");
}

// Filter configuration and calibration values.

void MonitorProtocol::ReadUaNumber(int filter, FixedString<5>& uaNumber) {
    // The UA number is read while its characters are digits or '_', up to 5 of them.
    ReadWhileReply<5> reply(uaNumber, "0123456789_");
    Transact(CommandSequence().Append(StringToken("SE? UA_N,")).Append(StringToken(FilterName(filter))),
             reply);
}

// Callers pass a 0-based bank and the monitor counts banks from 1. For example, filter 1, bank 0
// and field ",G_N" send "C_P? F_B,1,G_N". An invalid filter is rejected while the command is being
// built, before anything is sent.
void MonitorProtocol::TransactBankQuery(int filter, int bank, std::string_view field, ReplyToken& reply) {
    CommandSequence command;
    command.Append(StringToken("C_P? "))
        .Append(StringToken(FilterName(filter)))
        .Append(CharToken(','))
        .Append(IntToken(bank + 1))
        .Append(StringToken(field));
    Transact(command, reply);
}

// Float fields of one bank share this path and differ only in their field suffix.
void MonitorProtocol::TransactBankFloat(int filter, int bank, std::string_view field, float& value) {
    PaddedFloatReply reply(value);
    TransactBankQuery(filter, bank, field, reply);
}

void MonitorProtocol::TransactBankDate(int filter, int bank, std::string_view field, OptionalTime& date) {
    // Bank dates come back between double quotes.
    ReplySequence reply = Quoted(DateReply(date));
    TransactBankQuery(filter, bank, field, reply);
}

void MonitorProtocol::ReadGasName(int filter, int bank, FixedString<30>& name) {
    ReplySequence reply = Quoted(ReadUntilReply<30>(name, "\""));
    TransactBankQuery(filter, bank, ",G_N", reply);
}

void MonitorProtocol::ReadMolecularWeight(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",G_W", value);
}

void MonitorProtocol::ReadTwoPointFlag(int filter, int bank, bool& flag) {
    YesNoReply reply(flag);
    TransactBankQuery(filter, bank, ",C_CO_T", reply);
}

void MonitorProtocol::ReadSpanFactor1(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",C_CO_F_1", value);
}

void MonitorProtocol::ReadSpanFactor2(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",C_CO_F_2", value);
}

void MonitorProtocol::ReadOffsetFactor(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",C_OF_F", value);
}

void MonitorProtocol::ReadConcentrationLow(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",C_CO_C_L", value);
}

void MonitorProtocol::ReadConcentrationHigh(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",C_CO_C_H", value);
}

void MonitorProtocol::ReadHumidityFactor(int filter, int bank, float& value) {
    TransactBankFloat(filter, bank, ",C_HU_F", value);
}

// The field names the other filter. For example, otherFilter 2 reads ",C_CR_F_C", and an
// out-of-range otherFilter is rejected before the query is sent.
void MonitorProtocol::ReadCrossFactor(int filter, int bank, int otherFilter, float& value) {
    const std::string field = ",C_CR_" + std::string(FilterName(otherFilter));
    TransactBankFloat(filter, bank, field, value);
}

void MonitorProtocol::ReadZeroDate(int filter, int bank, OptionalTime& date) {
    TransactBankDate(filter, bank, ",C_OF_D", date);
}

void MonitorProtocol::ReadHumidityDate(int filter, int bank, OptionalTime& date) {
    TransactBankDate(filter, bank, ",C_HU_D", date);
}

void MonitorProtocol::ReadSpanDate(int filter, int bank, OptionalTime& date) {
    TransactBankDate(filter, bank, ",C_CO_D", date);
}

void MonitorProtocol::ReadCrossDate(int filter, int bank, OptionalTime& date) {
    TransactBankDate(filter, bank, ",C_CR_D", date);
}

// The water filter is queried without a bank number, for example "C_P? F_W,C_OF_F".
void MonitorProtocol::TransactWaterQuery(std::string_view field, ReplyToken& reply) {
    Transact(CommandSequence().Append(StringToken("C_P? F_W")).Append(StringToken(field)), reply);
}

void MonitorProtocol::ReadWaterOffsetFactor(float& value) {
    PaddedFloatReply reply(value);
    TransactWaterQuery(",C_OF_F", reply);
}

void MonitorProtocol::ReadWaterSpanFactor1(float& value) {
    PaddedFloatReply reply(value);
    TransactWaterQuery(",C_CO_F_1", reply);
}

void MonitorProtocol::ReadWaterZeroDate(OptionalTime& date) {
    ReplySequence reply = Quoted(DateReply(date));
    TransactWaterQuery(",C_OF_D", reply);
}

void MonitorProtocol::ReadWaterSpanDate(OptionalTime& date) {
    ReplySequence reply = Quoted(DateReply(date));
    TransactWaterQuery(",C_CO_D", reply);
}

// The answer must begin with two blanks before the number; any other start fails the reply.
void MonitorProtocol::ReadMonitorValue(int index, float& value) {
    ReplySequence reply;
    reply.Append(ExpectStringReply("  ")).Append(FloatReply(value));
    Transact(CommandSequence().Append(StringToken("F_M? ")).Append(IntToken(index)), reply);
}

// Settings.

void MonitorProtocol::SendSetting(std::string_view command, const CommandToken& argument) {
    Send(CommandSequence().Append(StringToken(command)).Append(argument));
}

// For example, SelectBank(0, 1) sends "SE B,F_A,2".
void MonitorProtocol::SendFilterSetting(std::string_view command, int filter, const CommandToken& argument) {
    Send(CommandSequence()
             .Append(StringToken(command))
             .Append(StringToken(FilterName(filter)))
             .Append(CharToken(','))
             .Append(argument));
}

// Only codes 0 and 1 are valid; any other code throws before sending.
void MonitorProtocol::SendLengthUnit(int code) {
    static constexpr std::array<std::string_view, 2> words{"U_METER", "U_FEET"};
    SendSetting("SE L_U,", StringToken(UnitWord(words, code)));
}

void MonitorProtocol::SendHumidityUnit(int code) {
    // Pa (code 8) is the same quantity as kPa, which is the word the monitor knows for it.
    static constexpr std::array<std::string_view, 9> words{"U_MG_M3", "U_MG_M3", "U_MG_M3", "U_PPM", "U_PPM",
                                                           "U_PPM",   "U_TDEW",  "U_kPa",   "U_kPa"};
    SendSetting("SE H_U,", StringToken(UnitWord(words, code)));
}

void MonitorProtocol::SendPressureUnit(int code) {
    // Codes 0 and 3 both send U_MBAR.
    static constexpr std::array<std::string_view, 4> words{"U_MBAR", "U_MMHG", "U_kPa", "U_MBAR"};
    SendSetting("SE PR_U,", StringToken(UnitWord(words, code)));
}

void MonitorProtocol::SendTemperatureUnit(int code) {
    static constexpr std::array<std::string_view, 3> words{"U_KE", "U_CE", "U_FA"};
    SendSetting("SE T_U,", StringToken(UnitWord(words, code)));
}

void MonitorProtocol::SendConcentrationUnit(int code) {
    // Codes 0 to 2 send U_MG_M3 and codes 3 to 5 send U_PPM, the same split as the first six
    // humidity codes.
    static constexpr std::array<std::string_view, 6> words{"U_MG_M3", "U_MG_M3", "U_MG_M3",
                                                           "U_PPM",   "U_PPM",   "U_PPM"};
    SendSetting("SE C_U,", StringToken(UnitWord(words, code)));
}

void MonitorProtocol::SetAirPressure(float value) {
    SendSetting("SE A_P,", FloatToken(value, 1));
}

void MonitorProtocol::SetNormTemperature(float value) {
    SendSetting("SE N_T,", FloatToken(value, 1));
}

void MonitorProtocol::SetCrossCompensation(bool on) {
    SendSetting("SE C_C,", YesNoToken(on));
}

void MonitorProtocol::SetWaterCompensation(bool on) {
    SendSetting("SE W_C,", YesNoToken(on));
}

void MonitorProtocol::SetContinuousSampling(bool on) {
    SendSetting("SE C_S,", YesNoToken(on));
}

void MonitorProtocol::SetSamplingInterval(int minutes) {
    SendSetting("SE S_I,", TimePairToken(minutes));
}

void MonitorProtocol::SetFixedFlushTime(bool on) {
    SendSetting("SE F_T_F,", YesNoToken(on));
}

void MonitorProtocol::SetChamberFlushTime(int seconds) {
    SendSetting("SE C_F_T,", IntToken(seconds));
}

void MonitorProtocol::SetTubeFlushTime(int seconds) {
    SendSetting("SE T_F_T,", IntToken(seconds));
}

void MonitorProtocol::SetTubeLength(float value) {
    SendSetting("SE T_L,", FloatToken(value, 1));
}

void MonitorProtocol::SetDisplayAveraging(bool on) {
    SendSetting("D_A,", YesNoToken(on));
}

void MonitorProtocol::SetAveragingTime(int minutes) {
    SendSetting("SE A_T,", TimePairToken(minutes));
}

void MonitorProtocol::SetMM(bool on) {
    SendSetting("SE M_M,", YesNoToken(on));
}

// The time and the date are both formatted from the same time value in local time. Because of that
// they agree even when the lead crosses midnight: 23:59:30 sends "00:00" together with the next
// day's date.
void MonitorProtocol::SetClock() {
    const std::time_t time = clock_() + ClockLead;
    const std::string clockText = "\"" + FormatLocalTime(time, "%H:%M") + "\"";
    const std::string dateText = "\"" + FormatLocalTime(time, "%Y-%m-%d") + "\"";
    SendSetting("SE CL,", StringToken(clockText));
    SendSetting("SE DA,", StringToken(dateText));
}

void MonitorProtocol::SetUseFilter(int filter, bool use) {
    SendFilterSetting("SE US_F,", filter, YesNoToken(use));
}

// The bank is 0-based here and is sent 1-based.
void MonitorProtocol::SelectBank(int filter, int bank) {
    SendFilterSetting("SE B,", filter, IntToken(bank + 1));
}

void MonitorProtocol::SetIntegrationTime(int filter, float seconds) {
    SendFilterSetting("SE S_I_T,", filter, FloatToken(seconds, 1));
}

// Measuring, alarms and relays.

void MonitorProtocol::StartMeasuring() {
    SendText("STA_M");
}

void MonitorProtocol::StopMeasuring() {
    SendText("STOP_M");
}

void MonitorProtocol::SetServiceRequest(int a, int b) {
    Send(CommandSequence()
             .Append(StringToken("CO_SRQ "))
             .Append(IntToken(a))
             .Append(CharToken(','))
             .Append(IntToken(b)));
}

// The reply to "CO_SRQ? n,MEM" is read into answer.
void MonitorProtocol::QueryServiceRequestMemory(int n, int& answer) {
    IntReply reply(answer);
    Transact(
        CommandSequence().Append(StringToken("CO_SRQ? ")).Append(IntToken(n)).Append(StringToken(",MEM")),
        reply);
}

// The integer answer is required for the transaction to succeed, but its value is dropped.
void MonitorProtocol::QueryServiceRequest(int n) {
    int dropped = 0;
    IntReply reply(dropped);
    Transact(CommandSequence().Append(StringToken("CO_SRQ? ")).Append(IntToken(n)), reply);
}

// MeasurementLineReply gets referenceTime along with the record it fills; the overload below
// passes clock_().
void MonitorProtocol::ReadSample(MeasRecord& record, std::time_t referenceTime) {
    MeasurementLineReply reply(record, referenceTime);
    Transact(StringToken("O_SP_C? SA_DA,AL"), reply);
}

void MonitorProtocol::ReadSample(MeasRecord& record) {
    ReadSample(record, clock_());
}

// The filter and bank are checked while the command is built, so a bad filter throws before the
// enable command goes out.
void MonitorProtocol::WriteAlarmLimit(int filter, int bank, float limit) {
    CommandSequence command;
    command.Append(StringToken("C_P "))
        .Append(StringToken(FilterName(filter)))
        .Append(CharToken(','))
        .Append(IntToken(bank + 1))
        .Append(StringToken(",A_L,"))
        .Append(LimitFloatToken(limit, 0));
    // The enable command is sent right before the write it enables.
    EnableWrite(alarmWriteCode_);
    Send(command);
}

void MonitorProtocol::StartAlarmOutput() {
    SendText("A_STA");
}

void MonitorProtocol::StopAlarmOutput() {
    SendText("A_STO");
}

void MonitorProtocol::SetRelays(bool on) {
    // Each relay command is preceded by its own enable with relayWriteCode_.
    EnableWrite(relayWriteCode_);
    SendSetting("R ", YesNoToken(on));
}

void MonitorProtocol::SwitchRelay(int relay, bool on) {
    EnableWrite(relayWriteCode_);
    Send(CommandSequence()
             .Append(StringToken("R "))
             .Append(IntToken(relay))
             .Append(CharToken(','))
             .Append(YesNoToken(on)));
}
