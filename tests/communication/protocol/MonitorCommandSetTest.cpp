#include "MeasRecord.h"
#include "ProtocolFixture.h"

namespace {

// The command set against the simulated monitor: what is written is kept and reads back.
class MonitorCommandSetTest : public ProtocolFixture {
protected:
    // Forwards the callable to the monitor's WithState and returns whatever the callable returns,
    // so reads and writes of the monitor state both go through it.
    template <typename F> auto State(F&& f) { return monitor.WithState(std::forward<F>(f)); }

    // Makes sure the monitor has taken every line sent so far.
    void Sync() {
        int state = 0;
        // The answer is thrown away; only the round trip matters, because the reply can only
        // arrive after the lines written before it.
        protocol.QueryExecutionState(state);
    }

    std::string Setting(const std::string& key) {
        return State([&](MonitorState& s) { return s.settings.count(key) ? s.settings.at(key) : "<none>"; });
    }
    std::string Parameter(const std::string& key) {
        return State(
            [&](MonitorState& s) { return s.parameters.count(key) ? s.parameters.at(key) : "<none>"; });
    }
};

TEST_F(MonitorCommandSetTest, SettingsAreKept) {
    protocol.SendLengthUnit(1);
    protocol.SendHumidityUnit(6);
    protocol.SetAirPressure(98.7f);
    // 75 seconds is stored as minutes and seconds: 75 = 1 × 60 + 15 reads back as "01:15".
    protocol.SetSamplingInterval(75);
    protocol.SetFixedFlushTime(true);
    protocol.SetTubeLength(12.5f);
    protocol.SetDisplayAveraging(true);
    // Filter index 1 is stored under F_B, so the expected entry is "US_F,F_B" with "N".
    protocol.SetUseFilter(1, false);
    // Bank index 2 of filter 0 reads back as "3" under "B,F_A", since banks are numbered from one
    // on the wire.
    protocol.SelectBank(0, 2);
    protocol.SetIntegrationTime(5, 2.5f);
    // The expected clock is one minute after now: 09:30:00 reads back as "09:31".
    now = LocalTime(2026, 7, 14, 9, 30, 0);
    protocol.SetClock();
    protocol.SetKeyLock(true);
    Sync();
    const std::pair<const char*, const char*> expected[] = {
        {"L_U", "U_FEET"}, {"H_U", "U_TDEW"},    {"A_P", "98.7"}, {"S_I", "01:15"},
        {"F_T_F", "Y"},    {"T_L", "12.5"},      {"D_A", "Y"},    {"US_F,F_B", "N"},
        {"B,F_A", "3"},    {"S_I_T,F_W", "2.5"}, {"CL", "09:31"}, {"DA", "2026-07-14"}};
    for (const auto& [key, value] : expected) {
        // Streaming the key names the failing entry in the message, because the loop runs every
        // pair under one test.
        EXPECT_EQ(Setting(key), value) << key;
    }
    EXPECT_TRUE(State([](MonitorState& s) { return s.keyLocked; }));
}

TEST_F(MonitorCommandSetTest, ProtectedWritesNeedTheirCodeOnTheLineBefore) {
    // Filter 0 and bank 1 become "F_A,2". The value is written in exponent form, so 250 reads back
    // as "2.500000E+02". NoValue written to filter 2 is stored as "1.0E32".
    protocol.WriteAlarmLimit(0, 1, 250.0f);
    protocol.WriteAlarmLimit(2, 0, NoValue);
    protocol.SetRelays(true);
    protocol.SwitchRelay(2, true);
    // Without the code, or with the code of the other kind, or not on the line just before.
    protocol.Send(StringToken("C_P F_B,1,A_L,1.0"));
    protocol.Send(StringToken("E_C 23"));
    // Refused because code 23 is the other kind; the accepted writes elsewhere use 47 before a C_P
    // line.
    protocol.Send(StringToken("C_P F_B,1,A_L,2.0"));
    protocol.Send(StringToken("E_C 47"));
    protocol.SetKeyLock(false);
    // Refused because the key-lock line comes between the code and this write.
    protocol.Send(StringToken("C_P F_B,1,A_L,3.0"));
    Sync();
    EXPECT_EQ(Parameter("F_A,2,A_L"), "2.500000E+02");
    EXPECT_EQ(Parameter("F_C,1,A_L"), "1.0E32");
    EXPECT_EQ(Parameter("F_B,1,A_L"), "<none>");
    // SwitchRelay(2, …) sets relays[1], so relay numbers are one-based. Relay 1 must stay off.
    EXPECT_TRUE(State([](MonitorState& s) { return s.relaysEnabled && s.relays[1] && !s.relays[0]; }));
    // The three raw C_P lines are the only refused writes; the protocol's own protected writes
    // above all pass.
    EXPECT_EQ(State([](MonitorState& s) { return s.refused.size(); }), 3U);
}

TEST_F(MonitorCommandSetTest, BanksAndFilterInformationReadBack) {
    FixedString<30> name;
    FixedString<5> ua;
    float value = 0;
    bool flag = true;
    OptionalTime date;
    protocol.ReadGasName(0, 0, name);
    EXPECT_EQ(name, "CO2");
    protocol.ReadMolecularWeight(0, 0, value);
    EXPECT_FLOAT_EQ(value, 44.01f);
    protocol.ReadTwoPointFlag(0, 0, flag);
    EXPECT_FALSE(flag);
    protocol.ReadZeroDate(0, 0, date);
    // The zero date comes with a set flag, while the humidity date below is expected unset.
    EXPECT_EQ(date, (OptionalTime{LocalTime(1998, 5, 1), 1}));
    protocol.ReadHumidityDate(0, 0, date);
    EXPECT_FALSE(date.IsSet());
    protocol.ReadCrossFactor(0, 0, 2, value);
    // A cross factor the monitor doesn't hold reads as NoValue, not zero.
    EXPECT_EQ(value, NoValue);
    protocol.ReadWaterSpanFactor1(value);
    EXPECT_FLOAT_EQ(value, 1.0f);
    protocol.ReadUaNumber(0, ua);
    EXPECT_EQ(ua, "0936");
    protocol.ReadUaNumber(4, ua);
    // Index 4 has no UA number, and the underscores come back as they were sent.
    EXPECT_EQ(ua, "____");
    protocol.ReadMonitorValue(1, value);
    EXPECT_FLOAT_EQ(value, 101.3f);

    // A bank parameter written with its code reads back through the query.
    protocol.Send(StringToken("E_C 47"));
    // The quoted value keeps its comma. Reading bank index 1 of filter index 1 reaches the "F_B,2"
    // written here.
    protocol.Send(StringToken("C_P F_B,2,G_N,\"H2O, wet\""));
    protocol.ReadGasName(1, 1, name);
    EXPECT_EQ(name, "H2O, wet");
}

TEST_F(MonitorCommandSetTest, MessageIsReadAndAcknowledged) {
    // The message is put straight into the monitor state, so the protocol sees it only through the
    // query.
    State([](MonitorState& s) { s.message = "Filter wheel blocked"; });
    bool pending = false;
    protocol.QueryMessage(pending);
    EXPECT_TRUE(pending);
    FixedString<160> text;
    protocol.ReadMessage(text);
    EXPECT_EQ(text, "Filter wheel blocked");
    // After acknowledgement the monitor reports nothing pending.
    protocol.AcknowledgeMessage();
    protocol.QueryMessage(pending);
    EXPECT_FALSE(pending);
}

TEST_F(MonitorCommandSetTest, MeasuringProducesSamplesOfTheUsedFilters) {
    // A 1 ms sample period lets a sample exist almost at once, so the memory query below finds
    // one.
    State([](MonitorState& s) { s.samplePeriodMs = 1; });
    // Real time is used here so the sample's own timestamp can be compared with now within 5
    // seconds.
    now = std::time(nullptr);
    protocol.SetUseFilter(1, false);
    protocol.SetServiceRequest(1, 1);
    protocol.StartMeasuring();
    int state = 0;
    protocol.QueryExecutionState(state);
    // The test expects 8 while measuring and 0 after StopMeasuring.
    EXPECT_EQ(state, 8);

    int ready = 0;
    protocol.QueryServiceRequestMemory(1, ready);
    // Bit 0 of the memory answer marks a ready sample. ASSERT stops the test here, since reading a
    // sample that isn't there would only fail later.
    ASSERT_EQ(ready & 1, 1);
    // The service request is queried before the sample is read, the same order SamplePass sends in
    // BuilderJobTest.
    protocol.QueryServiceRequest(1);
    MeasRecord record;
    protocol.ReadSample(record);
    EXPECT_NE(record.GetFilterValue(0), NoValue);
    // Filter 1 was switched off above, so it carries no value while filters 0 and 2 do.
    EXPECT_EQ(record.GetFilterValue(1), NoValue); // not used
    EXPECT_NE(record.GetFilterValue(2), NoValue);
    EXPECT_EQ(record.GetFilterValue(5), NoValue);
    EXPECT_LE(std::llabs(static_cast<long long>(record.GetTime() - now)), 5);

    protocol.StopMeasuring();
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 0);
}

} // namespace
