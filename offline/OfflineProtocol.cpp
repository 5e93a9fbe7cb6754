/*
 * Turns each offline query into a command and a reply parser, run through the monitor protocol.
 * Most commands are "O_M? " followed by a field code and, for fields per filter, the filter's
 * name; the unit queries use their own "SE?" commands. Replies are parsed into the caller's
 * variables by reply tokens and scanners. A reply that does not have its expected form ends in
 * CommException::Read. The logged-records query gives its reply to LoggedBlockReply, which appends
 * the block's records and moves the date base on.
 */
#include "OfflineProtocol.h"

#include "FilterBank.h"
#include "LoggedDataParser.h"
#include "OfflineReplyTokens.h"
#include "SendAndRead.h"

#include <array>

namespace {

[[noreturn]] void ReadError() {
    throw CommException(CommException::Read);
}

struct UnitWord {
    std::string_view word;
    UnitCode code;
};

// Exact reply words and their codes: the humidity unit accepts four, the concentration unit only
// the two gas units.
constexpr std::array<UnitWord, 4> HumidityUnitWords{{{"U_MG_M3", GasUnit::MilligramPerM3},
                                                     {"U_PPM", GasUnit::Ppm},
                                                     {"U_TDEW", HumidityUnit::DewPoint},
                                                     {"U_KPA", HumidityUnit::KiloPascal}}};
constexpr std::array<UnitWord, 2> ConcentrationUnitWords{
    {{"U_MG_M3", GasUnit::MilligramPerM3}, {"U_PPM", GasUnit::Ppm}}};

// The unit word of the reply, up to CR or LF, looked up in the table.
template <std::size_t N>
void QueryUnit(MonitorProtocol& protocol, std::string_view command, const std::array<UnitWord, N>& words,
               UnitCode& code) {
    // The reply is read up to CR or LF into at most 30 characters; a word that matches no entry is
    // a read error and leaves code unchanged.
    FixedString<30> word;
    ReadUntilReply<30> reply(word, "\r\n");
    protocol.Transact(StringToken(command), reply);
    for (const UnitWord& known : words) {
        if (word == known.word) {
            code = known.code;
            return;
        }
    }
    ReadError();
}

} // namespace

void OfflineProtocol::Query(std::string_view field, ReplyToken& reply) {
    protocol_.Transact(CommandSequence().Append(StringToken("O_M? ")).Append(StringToken(field)), reply);
}

// The field codes passed here end with a comma, so the filter's name follows it directly.
void OfflineProtocol::QueryFilter(std::string_view field, int filter, ReplyToken& reply) {
    protocol_.Transact(CommandSequence()
                           .Append(StringToken("O_M? "))
                           .Append(StringToken(field))
                           .Append(StringToken(FilterName(filter))),
                       reply);
}

void OfflineProtocol::QueryFlag(std::string_view field, bool& flag) {
    YesNoReply reply(flag);
    Query(field, reply);
}

void OfflineProtocol::QueryNumber(std::string_view field, float& value) {
    ScannedReply reply([&value](ReplyScanner& scanner) { ReadNumber(scanner, value); });
    Query(field, reply);
}

void OfflineProtocol::QueryCount(std::string_view field, int& value) {
    ScannedReply reply([&value](ReplyScanner& scanner) {
        scanner.SkipBlanks();
        scanner.ReadInt(value);
    });
    Query(field, reply);
}

void OfflineProtocol::QueryHumidityUnit(UnitCode& code) {
    QueryUnit(protocol_, "SE? H_U", HumidityUnitWords, code);
}

void OfflineProtocol::QueryConcentrationUnit(UnitCode& code) {
    QueryUnit(protocol_, "SE? C_U", ConcentrationUnitWords, code);
}

void OfflineProtocol::ReadOfflineWaterCompensation(bool& on) {
    QueryFlag("W_C", on);
}

void OfflineProtocol::ReadOfflineCrossCompensation(bool& on) {
    QueryFlag("C_C", on);
}

void OfflineProtocol::ReadOfflineContinuousSampling(bool& on) {
    QueryFlag("C_S", on);
}

void OfflineProtocol::ReadOfflineSamplingInterval(int& interval) {
    ScannedReply reply([&interval](ReplyScanner& scanner) {
        int first = 0;
        int second = 0;
        scanner.ExpectChar('"');
        scanner.ReadInt(first);
        scanner.ExpectChar(':');
        scanner.ReadInt(second);
        scanner.ExpectChar('"');
        // Example: a reply of "2:30" gives 2 × 60 + 30 = 150.
        interval = first * 60 + second;
    });
    Query("S_I", reply);
}

void OfflineProtocol::ReadOfflineUseFilter(int filter, bool& use) {
    YesNoReply reply(use);
    QueryFilter("US_F,", filter, reply);
}

void OfflineProtocol::ReadOfflineBank(int filter, int& bank) {
    ScannedReply reply([&bank](ReplyScanner& scanner) {
        int number = 0;
        scanner.ReadInt(number);
        // The monitor counts banks from 1 and the value kept counts from 0, so 1 becomes 0; a
        // number outside 1 to BanksPerFilter is a read error.
        if (number < 1 || number > BanksPerFilter) {
            ReadError();
        }
        bank = number - 1;
    });
    QueryFilter("B,", filter, reply);
}

void OfflineProtocol::ReadOfflineGasName(int filter, FixedString<30>& name) {
    FixedString<30> kept;
    ReplySequence reply;
    reply.Append(ExpectCharReply('"'))
        .Append(ScannedReply([&kept](ReplyScanner& scanner) {
            // The monitor's line carries one byte per character; the rest of a long name
            // is read and dropped.
            kept.Clear();
            for (char c = scanner.Peek(); c != '"' && c != '\0'; c = scanner.Peek()) {
                if (!kept.Full()) {
                    kept.Append(c);
                }
                scanner.Advance();
            }
        }))
        .Append(ExpectCharReply('"'));
    QueryFilter("G_N,", filter, reply);
    // name changes only after the whole reply, with both quotes, has been read; when Transact
    // throws, name keeps its old value.
    name = kept;
}

void OfflineProtocol::ReadOfflineTubeLength(float& value) {
    QueryNumber("T_L", value);
}

void OfflineProtocol::ReadOfflineAirPressure(float& value) {
    QueryNumber("A_P", value);
}

void OfflineProtocol::ReadOfflineNormTemperature(float& value) {
    QueryNumber("N_T", value);
}

void OfflineProtocol::ReadOfflineTimes(OptionalTime& start, OptionalTime& stop) {
    ReplySequence reply;
    // Expects two date-times inside one pair of quotes, separated by a single blank.
    reply.Append(ExpectCharReply('"'))
        .Append(DateTimeToken(start))
        .Append(ExpectCharReply(' '))
        .Append(DateTimeToken(stop))
        .Append(ExpectCharReply('"'));
    Query("DA", reply);
}

void OfflineProtocol::ReadMemoryCount(int& count) {
    QueryCount("MEM", count);
}

void OfflineProtocol::ReadOfflineAlarmLimit(int filter, float& limit) {
    PaddedFloatReply reply(limit);
    QueryFilter("A_L,", filter, reply);
}

void OfflineProtocol::ReadOfflineFixedFlushTime(bool& on) {
    QueryFlag("F_T_F", on);
}

void OfflineProtocol::ReadOfflineChamberFlushTime(int& seconds) {
    QueryCount("C_F_T", seconds);
}

void OfflineProtocol::ReadOfflineTubeFlushTime(int& seconds) {
    QueryCount("T_F_T", seconds);
}

void OfflineProtocol::ReadOfflineIntegrationTime(int filter, float& seconds) {
    ScannedReply reply([&seconds](ReplyScanner& scanner) {
        scanner.ReadPaddedFloat(seconds);
        // A padded field without a value reads as NoValue and is kept as 0 seconds.
        if (seconds == NoValue) {
            seconds = 0.0f;
        }
    });
    QueryFilter("S_I_T,", filter, reply);
}

void OfflineProtocol::ReadLoggedRecords(int first, int last, std::vector<MeasRecord>& records,
                                        std::time_t& lastTime) {
    // The command is "O_M? " with the range, for example "O_M? 11,20"; the reply appends that
    // block's records and moves lastTime on.
    LoggedBlockReply reply(records, lastTime);
    SendAndRead(protocol_,
                CommandSequence()
                    .Append(StringToken("O_M? "))
                    .Append(IntToken(first))
                    .Append(CharToken(','))
                    .Append(IntToken(last)),
                reply);
}
