/*
 * Tests the offline queries of OfflineProtocol against the simulated monitor. A table-driven test
 * fixes, for each query, the command line the PC sends and which reply texts parse to which values
 * or fail with a read error. A round-trip test writes settings through the protocol and reads them
 * back through the queries. A last test checks that the normalisation temperature reads back in
 * kelvin. In the table test every case installs a canned reply, clears what the monitor received,
 * runs its exchange and checks outputs that all cases share by reference.
 */
#include "OfflineTestSupport.h"

#include <optional>

namespace {

// One row of the query table: a canned reply registered under a command word, and the exchange
// that must send the given line and either set an output (check) or fail with a read error (no
// check).
struct QueryCase {
    const char* name;
    std::string word;  // the command word the monitor answers
    std::string reply; // exactly what it answers, terminator included
    std::string line;  // the command line the PC must send
    // Runs one query on the offline protocol and writes into the test's shared local outputs.
    std::function<void(OfflineProtocol&)> exchange;
    std::function<void()> check; // none: the reply is a read error
};

class OfflineQueriesTest : public OfflineFixture {
protected:
    template <typename F> auto State(F&& f) { return monitor.WithState(std::forward<F>(f)); }
};

TEST_F(OfflineQueriesTest, EachQuerySendsItsLineAndReadsItsGrammar) {
    // The outputs are shared by every case and keep the previous case's value, so a case only
    // passes if its own exchange wrote the expected value; -1 is no case's expected value.
    UnitCode unit = -1;
    bool flag = false;
    int number = -1;
    float value = 0;
    FixedString<30> name;
    OptionalTime start;
    OptionalTime stop;
    // Each factory captures the output by reference and the expected value by copy, so the check
    // reads the output after the exchange has run, not when the table is built.
    const auto unitIs = [&](UnitCode expected) { return [&unit, expected] { EXPECT_EQ(unit, expected); }; };
    const auto flagIs = [&](bool expected) { return [&flag, expected] { EXPECT_EQ(flag, expected); }; };
    const auto numberIs = [&](int expected) { return [&number, expected] { EXPECT_EQ(number, expected); }; };
    const auto valueIs = [&](float expected) {
        return [&value, expected] { EXPECT_FLOAT_EQ(value, expected); };
    };
    // An empty std::function: a case with it as check takes the read-error branch of the loop.
    const std::function<void()> readError;
    const auto humidity = [&](OfflineProtocol& o) { o.QueryHumidityUnit(unit); };
    const auto concentration = [&](OfflineProtocol& o) { o.QueryConcentrationUnit(unit); };
    const auto interval = [&](OfflineProtocol& o) { o.ReadOfflineSamplingInterval(number); };
    // The filter index selects the letter on the line: 0 to 4 give F_A to F_E and 5 gives F_W, so
    // bank 2 is sent as "B,F_C".
    const auto bank = [&](OfflineProtocol& o) { o.ReadOfflineBank(2, number); };
    const auto tube = [&](OfflineProtocol& o) { o.ReadOfflineTubeLength(value); };
    const auto count = [&](OfflineProtocol& o) { o.ReadMemoryCount(number); };
    const auto alarm = [&](OfflineProtocol& o) { o.ReadOfflineAlarmLimit(3, value); };
    const auto integration = [&](OfflineProtocol& o) { o.ReadOfflineIntegrationTime(0, value); };
    // The table also pins the grammar. Only capital U_KPA is unit 7. Bank replies 1 to 5 become
    // indexes 0 to 4, while 0 and 6 fail. A quoted "2:30" becomes 2·60+30 = 150 and an unquoted
    // one fails. The 44-character gas name is cut to the 30 of FixedString<30>. The placeholder
    // "________" gives NoValue for an alarm limit, 0 for an integration time and a read error for
    // the tube length.
    const QueryCase cases[] = {
        {"HumidityKpaAsThePcWritesItIsRefused", "SE? H_U", "U_kPa\r\n\n", "SE? H_U", humidity, readError},
        {"HumidityKpaInCapitals", "SE? H_U", "U_KPA\r\n\n", "SE? H_U", humidity, unitIs(7)},
        {"HumidityDewPoint", "SE? H_U", "U_TDEW\r\n\n", "SE? H_U", humidity, unitIs(6)},
        {"HumidityUnknown", "SE? H_U", "U_KPASCAL\r\n\n", "SE? H_U", humidity, readError},
        {"ConcentrationPpm", "SE? C_U", "U_PPM\r\n\n", "SE? C_U", concentration, unitIs(4)},
        {"ConcentrationMg", "SE? C_U", "U_MG_M3\r\n\n", "SE? C_U", concentration, unitIs(1)},
        {"ConcentrationDewPoint", "SE? C_U", "U_TDEW\r\n\n", "SE? C_U", concentration, readError},
        {"WaterCompensation", "O_M? ", "Y\r\n\n", "O_M? W_C",
         [&](OfflineProtocol& o) { o.ReadOfflineWaterCompensation(flag); }, flagIs(true)},
        {"CrossCompensationNotYesOrNo", "O_M? ", "y\r\n\n", "O_M? C_C",
         [&](OfflineProtocol& o) { o.ReadOfflineCrossCompensation(flag); }, readError},
        {"ContinuousSampling", "O_M? ", "N\r\n\n", "O_M? C_S",
         [&](OfflineProtocol& o) { o.ReadOfflineContinuousSampling(flag); }, flagIs(false)},
        {"SamplingInterval", "O_M? ", "\"2:30\"\r\n\n", "O_M? S_I", interval, numberIs(150)},
        {"SamplingIntervalUnquoted", "O_M? ", "2:30\r\n\n", "O_M? S_I", interval, readError},
        {"UseFilter", "O_M? ", "Y\r\n\n", "O_M? US_F,F_W",
         [&](OfflineProtocol& o) { o.ReadOfflineUseFilter(5, flag); }, flagIs(true)},
        {"BankOne", "O_M? ", "1\r\n\n", "O_M? B,F_C", bank, numberIs(0)},
        {"BankFive", "O_M? ", "5\r\n\n", "O_M? B,F_C", bank, numberIs(4)},
        {"BankZero", "O_M? ", "0\r\n\n", "O_M? B,F_C", bank, readError},
        {"BankSix", "O_M? ", "6\r\n\n", "O_M? B,F_C", bank, readError},
        {"GasName", "O_M? ", "\"N2O in air\"\r\n\n", "O_M? G_N,F_B",
         [&](OfflineProtocol& o) { o.ReadOfflineGasName(1, name); }, [&] { EXPECT_EQ(name, "N2O in air"); }},
        {"GasNameLong", "O_M? ", "\"Nitrous oxide in synthetic air, 2nd cylinder\"\r\n\n", "O_M? G_N,F_B",
         [&](OfflineProtocol& o) { o.ReadOfflineGasName(1, name); },
         [&] { EXPECT_EQ(name, "Nitrous oxide in synthetic air"); }},
        {"TubeLength", "O_M? ", "   12.5\r\n\n", "O_M? T_L", tube, valueIs(12.5f)},
        {"TubeLengthNoValue", "O_M? ", "________\r\n\n", "O_M? T_L", tube, readError},
        {"TubeLengthEmpty", "O_M? ", "\r\n\n", "O_M? T_L", tube, readError},
        {"AirPressure", "O_M? ", " 9.87000E+01\r\n\n", "O_M? A_P",
         [&](OfflineProtocol& o) { o.ReadOfflineAirPressure(value); }, valueIs(98.7f)},
        {"NormTemperature", "O_M? ", "293.15\r\n\n", "O_M? N_T",
         [&](OfflineProtocol& o) { o.ReadOfflineNormTemperature(value); }, valueIs(293.15f)},
        {"Times", "O_M? ", "\"2026-03-01 08:30 2026-03-02 17:45\"\r\n\n", "O_M? DA",
         [&](OfflineProtocol& o) { o.ReadOfflineTimes(start, stop); },
         [&] {
             EXPECT_EQ(start, (OptionalTime{LocalTime(2026, 3, 1, 8, 30), 1}));
             EXPECT_EQ(stop, (OptionalTime{LocalTime(2026, 3, 2, 17, 45), 1}));
         }},
        {"TimesWithoutMinutes", "O_M? ", "\"2026-03-01 08 2026-03-02 17\"\r\n\n", "O_M? DA",
         [&](OfflineProtocol& o) { o.ReadOfflineTimes(start, stop); }, readError},
        {"MemoryCount", "O_M? ", "    25\r\n\n", "O_M? MEM", count, numberIs(25)},
        {"MemoryCountWithoutDigits", "O_M? ", "   \r\n\n", "O_M? MEM", count, readError},
        {"AlarmLimit", "O_M? ", " 2.50000E+02\r\n\n", "O_M? A_L,F_D", alarm, valueIs(250)},
        {"AlarmLimitNone", "O_M? ", "________\r\n\n", "O_M? A_L,F_D", alarm, valueIs(NoValue)},
        {"FixedFlushTime", "O_M? ", "Y\r\n\n", "O_M? F_T_F",
         [&](OfflineProtocol& o) { o.ReadOfflineFixedFlushTime(flag); }, flagIs(true)},
        {"ChamberFlushTime", "O_M? ", "  30\r\n\n", "O_M? C_F_T",
         [&](OfflineProtocol& o) { o.ReadOfflineChamberFlushTime(number); }, numberIs(30)},
        {"TubeFlushTime", "O_M? ", "45\r\n\n", "O_M? T_F_T",
         [&](OfflineProtocol& o) { o.ReadOfflineTubeFlushTime(number); }, numberIs(45)},
        {"IntegrationTime", "O_M? ", "  2.5\r\n\n", "O_M? S_I_T,F_A", integration, valueIs(2.5f)},
        {"IntegrationTimeNone", "O_M? ", "________\r\n\n", "O_M? S_I_T,F_A", integration, valueIs(0)},
    };
    // SCOPED_TRACE names the failing case, since all cases run in one test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.word, c.reply);
        // Clearing here makes ReceivedLines().front() this case's query line.
        monitor.ClearReceived();
        if (c.check) {
            c.exchange(offline);
            c.check();
            // The whole reply, including the trailing "\r\n\n", must be consumed; leftover bytes
            // would be read as the start of the next case's reply.
            EXPECT_EQ(protocol.Input().Buffered(), 0U);
        } else {
            EXPECT_TRUE(FailsWithReadError([&] { c.exchange(offline); }));
            protocol.IdentifyMonitor(); // the next exchange starts clean, as after a retry
        }
        // After a read error the identification's line comes after the query's, so front() still
        // holds the query line.
        EXPECT_EQ(monitor.ReceivedLines().front(), c.line);
        // The line must be the very first bytes sent and end in a bare "\n", e.g. "O_M? T_L\n"
        // with no '\r' before it.
        EXPECT_EQ(monitor.ReceivedBytes().substr(0, c.line.size() + 1), c.line + "\n");
    }
}

// What the PC downloads reads back through the offline queries; the monitor answers the humidity
// unit kPa in capitals and the normalisation temperature in kelvin.
TEST_F(OfflineQueriesTest, DownloadedSettingsReadBack) {
    protocol.SendHumidityUnit(7);
    protocol.SendConcentrationUnit(3);
    protocol.SetWaterCompensation(true);
    protocol.SetContinuousSampling(false);
    protocol.SetSamplingInterval(150);
    protocol.SetFixedFlushTime(true);
    protocol.SetChamberFlushTime(30);
    protocol.SetTubeFlushTime(45);
    protocol.SetTubeLength(12.5f);
    protocol.SetAirPressure(98.7f);
    // The unit goes before the norm temperature, so 20 is taken in Celsius and reads back as
    // 293.15 K.
    protocol.SendTemperatureUnit(TemperatureUnit::Celsius);
    protocol.SetNormTemperature(20.0f);
    protocol.SetUseFilter(1, true);
    protocol.SelectBank(1, 2);
    protocol.WriteAlarmLimit(1, 2, 250.0f);
    protocol.SetIntegrationTime(1, 2.5f);
    protocol.SetUseFilter(3, false);
    // The gas name is put straight into the monitor's parameters under filter B, bank 3.
    State([](MonitorState& s) { s.parameters["F_B,3,G_N"] = "SF6"; });

    // Several outputs start opposite to their expected value (continuous and use3 true), so a
    // query that leaves its output untouched fails the check.
    UnitCode humidity = 0;
    UnitCode concentration = 0;
    bool water = false;
    bool continuous = true;
    bool fixed = false;
    bool use1 = false;
    bool use3 = true;
    int interval = 0;
    int chamber = 0;
    int tube = 0;
    int bank = 0;
    float length = 0;
    float pressure = 0;
    float temperature = 0;
    float limit1 = 0;
    float limit3 = 0;
    float integration = 0;
    FixedString<30> gas;
    offline.QueryHumidityUnit(humidity);
    offline.QueryConcentrationUnit(concentration);
    offline.ReadOfflineWaterCompensation(water);
    offline.ReadOfflineContinuousSampling(continuous);
    offline.ReadOfflineSamplingInterval(interval);
    offline.ReadOfflineFixedFlushTime(fixed);
    offline.ReadOfflineChamberFlushTime(chamber);
    offline.ReadOfflineTubeFlushTime(tube);
    offline.ReadOfflineTubeLength(length);
    offline.ReadOfflineAirPressure(pressure);
    offline.ReadOfflineNormTemperature(temperature);
    offline.ReadOfflineUseFilter(1, use1);
    offline.ReadOfflineUseFilter(3, use3);
    offline.ReadOfflineBank(1, bank);
    offline.ReadOfflineGasName(1, gas);
    offline.ReadOfflineAlarmLimit(1, limit1);
    offline.ReadOfflineAlarmLimit(3, limit3);
    offline.ReadOfflineIntegrationTime(1, integration);

    EXPECT_EQ(humidity, 7);
    EXPECT_EQ(concentration, 4); // vol% is sent as ppm
    EXPECT_TRUE(water);
    EXPECT_FALSE(continuous);
    EXPECT_EQ(interval, 150);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(chamber, 30);
    EXPECT_EQ(tube, 45);
    EXPECT_FLOAT_EQ(length, 12.5f);
    EXPECT_FLOAT_EQ(pressure, 98.7f);
    EXPECT_NEAR(temperature, 293.15f, 1e-3f);
    EXPECT_TRUE(use1);
    EXPECT_FALSE(use3);
    EXPECT_EQ(bank, 2);
    EXPECT_EQ(gas, "SF6");
    EXPECT_FLOAT_EQ(limit1, 250.0f);
    EXPECT_EQ(limit3, NoValue);
    EXPECT_FLOAT_EQ(integration, 2.5f);
    // No command of the download was refused by the monitor.
    EXPECT_TRUE(State([](MonitorState& s) { return s.refused.empty(); }));
}

// The normalisation temperature comes back in kelvin whatever unit it was written in; a monitor
// that was never given one answers 20 °C.
TEST_F(OfflineQueriesTest, NormTemperatureReadsBackInKelvin) {
    // A case without a unit writes nothing, and the monitor answers its default of 20 °C = 293.15
    // K; 68 °F is (68−32)·5/9 = 20 °C, also 293.15 K.
    const struct {
        std::optional<UnitCode> unit;
        float written;
        float kelvin;
    } cases[] = {{std::nullopt, 0.0f, 293.15f},
                 {TemperatureUnit::Celsius, 25.0f, 298.15f},
                 {TemperatureUnit::Fahrenheit, 68.0f, 293.15f},
                 {TemperatureUnit::Kelvin, 298.2f, 298.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The stored norm temperature is erased before each case, so the unwritten case sees the
        // default and not an earlier case's value.
        State([](MonitorState& s) { s.settings.erase("N_T"); });
        if (c.unit) {
            protocol.SendTemperatureUnit(*c.unit);
            protocol.SetNormTemperature(c.written);
        }
        float temperature = 0;
        offline.ReadOfflineNormTemperature(temperature);
        EXPECT_NEAR(temperature, c.kelvin, 0.01f);
    }
}

} // namespace
