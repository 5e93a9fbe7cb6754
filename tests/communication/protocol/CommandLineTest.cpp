/*
 * Checks the exact bytes the protocol puts on the line for each command, and how many writes it
 * takes. A table of cases pairs a name and a lambda that sends through the fixture's protocol with
 * the expected bytes. For each case, the received bytes and the link's write list are cleared
 * first, then compared. Further tests cover a long line split into writes, a token sequence sent
 * through its clone, and unit codes rejected before anything is written.
 */
#include "MeasRecord.h"
#include "ProtocolFixture.h"

#include <functional>

namespace {

// One row: name labels failures, send issues the command.
struct CommandLineCase {
    const char* name;
    std::function<void(MonitorProtocol&)> send;
    std::string expected; // the bytes on the line
};

// Counts newline-terminated lines with at least one character; blank lines and text after the last
// newline are not counted. "\nID?\n\n" gives 1, "E_C 47\nC_P F_C,1,A_L,1.0E32\n" gives 2.
std::size_t NonEmptyLines(const std::string& bytes) {
    std::size_t count = 0;
    std::size_t length = 0;
    for (const char c : bytes) {
        if (c == '\n') {
            count += length > 0 ? 1 : 0;
            length = 0;
        } else {
            ++length;
        }
    }
    return count;
}

class CommandLineTest : public ProtocolFixture {};

TEST_F(CommandLineTest, LinesAreByteExact) {
    // 23:59:30 on 31 May: the Clock case adds 60 s, giving 00:00:30 on 1 June, sent as "00:00" and
    // "2026-06-01".
    now = LocalTime(2026, 5, 31, 23, 59, 30);
    // Receive targets for the query commands, captured by reference; their values are not checked.
    float f = 0;
    int i = 0;
    bool flag = false;
    FixedString<30> name;
    FixedString<5> ua;
    OptionalTime date;
    MeasRecord record;
    // Limit floats use six-digit exponent form and NoValue becomes 1.0E32. Time pairs are minutes
    // and seconds without wrap, so 3600 gives "60:00". Filters 0, 1, 2 become F_A, F_B, F_C and 5
    // becomes F_W, and a second index is sent one higher (2 gives 3). Humidity codes 7 and 8 both
    // send U_kPa. Alarm limit and relay commands are each preceded by an E_C line.
    const CommandLineCase cases[] = {
        {"StringToken", [](MonitorProtocol& p) { p.Send(StringToken("STA_M")); }, "STA_M\n"},
        {"IntTokenNegative", [](MonitorProtocol& p) { p.Send(IntToken(-5)); }, "-5\n"},
        {"FloatOneDecimal", [](MonitorProtocol& p) { p.Send(FloatToken(101.3f, 1)); }, "101.3\n"},
        {"LimitExponent", [](MonitorProtocol& p) { p.Send(LimitFloatToken(100.0f, 0)); }, "1.000000E+02\n"},
        {"LimitSmall", [](MonitorProtocol& p) { p.Send(LimitFloatToken(0.000123f, 0)); }, "1.230000E-04\n"},
        {"LimitNoValue", [](MonitorProtocol& p) { p.Send(LimitFloatToken(NoValue, 0)); }, "1.0E32\n"},
        {"TimePair90", [](MonitorProtocol& p) { p.Send(TimePairToken(90)); }, "\"01:30\"\n"},
        {"TimePair3600", [](MonitorProtocol& p) { p.Send(TimePairToken(3600)); }, "\"60:00\"\n"},
        {"Identify", [](MonitorProtocol& p) { p.IdentifyMonitor(); }, "\nID?\n\n"},
        {"ReadIdentification",
         [](MonitorProtocol& p) {
             FixedString<5> model, version;
             FixedString<11> serial;
             p.ReadIdentification(model, serial, version);
         },
         "*IDN?\n"},
        {"KeyLock", [](MonitorProtocol& p) { p.SetKeyLock(true); }, "K_L Y\n"},
        {"ExecutionState", [&](MonitorProtocol& p) { p.QueryExecutionState(i); }, "EX_S?\n"},
        {"QueryMessage", [&](MonitorProtocol& p) { p.QueryMessage(flag); }, "A_M?\n"},
        {"Acknowledge", [](MonitorProtocol& p) { p.AcknowledgeMessage(); }, "A_M\n"},
        {"UaNumber", [&](MonitorProtocol& p) { p.ReadUaNumber(5, ua); }, "SE? UA_N,F_W\n"},
        {"GasName", [&](MonitorProtocol& p) { p.ReadGasName(0, 2, name); }, "C_P? F_A,3,G_N\n"},
        {"CrossFactor", [&](MonitorProtocol& p) { p.ReadCrossFactor(1, 0, 3, f); }, "C_P? F_B,1,C_CR_F_D\n"},
        {"HumidityDate", [&](MonitorProtocol& p) { p.ReadHumidityDate(4, 4, date); }, "C_P? F_E,5,C_HU_D\n"},
        {"WaterZeroDate", [&](MonitorProtocol& p) { p.ReadWaterZeroDate(date); }, "C_P? F_W,C_OF_D\n"},
        {"WaterSpan", [&](MonitorProtocol& p) { p.ReadWaterSpanFactor1(f); }, "C_P? F_W,C_CO_F_1\n"},
        {"MonitorValue", [&](MonitorProtocol& p) { p.ReadMonitorValue(4, f); }, "F_M? 4\n"},
        {"LengthUnit", [](MonitorProtocol& p) { p.SendLengthUnit(1); }, "SE L_U,U_FEET\n"},
        {"HumidityUnit", [](MonitorProtocol& p) { p.SendHumidityUnit(4); }, "SE H_U,U_PPM\n"},
        {"HumidityUnitKpa", [](MonitorProtocol& p) { p.SendHumidityUnit(7); }, "SE H_U,U_kPa\n"},
        {"HumidityUnitPa", [](MonitorProtocol& p) { p.SendHumidityUnit(8); }, "SE H_U,U_kPa\n"},
        {"PressureUnit", [](MonitorProtocol& p) { p.SendPressureUnit(3); }, "SE PR_U,U_MBAR\n"},
        {"TemperatureUnit", [](MonitorProtocol& p) { p.SendTemperatureUnit(2); }, "SE T_U,U_FA\n"},
        {"ConcentrationUnit", [](MonitorProtocol& p) { p.SendConcentrationUnit(2); }, "SE C_U,U_MG_M3\n"},
        {"AirPressure", [](MonitorProtocol& p) { p.SetAirPressure(101.3f); }, "SE A_P,101.3\n"},
        {"CrossCompensation", [](MonitorProtocol& p) { p.SetCrossCompensation(false); }, "SE C_C,N\n"},
        {"SamplingInterval", [](MonitorProtocol& p) { p.SetSamplingInterval(75); }, "SE S_I,\"01:15\"\n"},
        {"AveragingTime", [](MonitorProtocol& p) { p.SetAveragingTime(90); }, "SE A_T,\"01:30\"\n"},
        {"ChamberFlush", [](MonitorProtocol& p) { p.SetChamberFlushTime(45); }, "SE C_F_T,45\n"},
        {"DisplayAveraging", [](MonitorProtocol& p) { p.SetDisplayAveraging(true); }, "D_A,Y\n"},
        {"MM", [](MonitorProtocol& p) { p.SetMM(false); }, "SE M_M,N\n"},
        // The PC's clock plus 60 s crosses into June.
        {"Clock", [](MonitorProtocol& p) { p.SetClock(); }, "SE CL,\"00:00\"\nSE DA,\"2026-06-01\"\n"},
        {"UseFilter", [](MonitorProtocol& p) { p.SetUseFilter(5, true); }, "SE US_F,F_W,Y\n"},
        {"SelectBank", [](MonitorProtocol& p) { p.SelectBank(1, 2); }, "SE B,F_B,3\n"},
        {"IntegrationTime", [](MonitorProtocol& p) { p.SetIntegrationTime(0, 1.5f); }, "SE S_I_T,F_A,1.5\n"},
        {"Start", [](MonitorProtocol& p) { p.StartMeasuring(); }, "STA_M\n"},
        {"Stop", [](MonitorProtocol& p) { p.StopMeasuring(); }, "STOP_M\n"},
        {"ServiceRequest", [](MonitorProtocol& p) { p.SetServiceRequest(1, 1); }, "CO_SRQ 1,1\n"},
        {"ServiceRequestMemory", [&](MonitorProtocol& p) { p.QueryServiceRequestMemory(1, i); },
         "CO_SRQ? 1,MEM\n"},
        {"ServiceRequestQuery", [](MonitorProtocol& p) { p.QueryServiceRequest(1); }, "CO_SRQ? 1\n"},
        {"Sample", [&](MonitorProtocol& p) { p.ReadSample(record); }, "O_SP_C? SA_DA,AL\n"},
        {"AlarmLimitNone", [](MonitorProtocol& p) { p.WriteAlarmLimit(2, 0, NoValue); },
         "E_C 47\nC_P F_C,1,A_L,1.0E32\n"},
        {"AlarmLimit", [](MonitorProtocol& p) { p.WriteAlarmLimit(0, 4, 100.0f); },
         "E_C 47\nC_P F_A,5,A_L,1.000000E+02\n"},
        {"AlarmOutput", [](MonitorProtocol& p) { p.StartAlarmOutput(); }, "A_STA\n"},
        {"Relays", [](MonitorProtocol& p) { p.SetRelays(true); }, "E_C 23\nR Y\n"},
        {"SwitchRelay", [](MonitorProtocol& p) { p.SwitchRelay(2, false); }, "E_C 23\nR 2,N\n"},
    };
    for (const CommandLineCase& c : cases) {
        // Both are cleared per case, so the bytes and the write count belong to that case only.
        monitor.ClearReceived();
        link.writes.clear();
        // A throw fails at once, naming the case.
        ASSERT_NO_THROW(c.send(protocol)) << c.name;
        LinesReceived(NonEmptyLines(c.expected));
        EXPECT_EQ(monitor.ReceivedBytes(), c.expected) << c.name;
        // One write per command.
        EXPECT_EQ(link.writes.size(), NonEmptyLines(c.expected)) << c.name;
    }
}

// 200 characters plus the newline make 201 bytes, written as 160 then 41.
TEST_F(CommandLineTest, LongLineGoesOutInPieces) {
    const std::string text(200, 'x');
    protocol.Send(StringToken(text));
    LinesReceived(1);
    EXPECT_EQ(link.writes, (std::vector<std::size_t>{160, 41}));
    EXPECT_EQ(monitor.ReceivedBytes(), text + "\n");
}

// The clone is taken inside the block and sent after the sequence is destroyed, so it must hold
// its own tokens. The tokens are joined with no separators, giving "C_P? F_B,2Y".
TEST_F(CommandLineTest, SequenceOwnsClonesOfItsTokens) {
    std::unique_ptr<CommandToken> copy;
    {
        CommandSequence sequence;
        sequence.Append(StringToken("C_P? ")).Append(StringToken("F_B")).Append(CharToken(','));
        sequence.Append(IntToken(2)).Append(YesNoToken(true));
        copy = sequence.Clone();
    }
    protocol.Send(*copy);
    LinesReceived(1);
    EXPECT_EQ(monitor.ReceivedBytes(), "C_P? F_B,2Y\n");
}

// Pressure code 4 and humidity codes -1 and 9 are out of range; each throws CommException and no
// write reaches the link.
TEST_F(CommandLineTest, UnitCodeOutsideItsRangeIsRejectedUnsent) {
    EXPECT_THROW(protocol.SendPressureUnit(4), CommException);
    EXPECT_THROW(protocol.SendHumidityUnit(-1), CommException);
    EXPECT_THROW(protocol.SendHumidityUnit(9), CommException);
    EXPECT_TRUE(link.writes.empty());
}

} // namespace
