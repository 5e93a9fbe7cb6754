/*
 * Drives CalibrationProtocol against the fixture's simulated monitor and checks the exact lines it
 * sends and how it parses the calibration sample reply. The fixture's monitor records every
 * received line. AnswerSample replaces the monitor's answer to the sample query so that a test can
 * feed in any reply text. The write tests check that each value write follows the write-enabling
 * line; the read tests check which slot each value lands in, the timestamp from the fixture clock,
 * and that a reply is either read to its end or rejected as a read error. The signal-unit helpers
 * and their combo filling are checked on their own.
 */
#include "CalibrationProtocol.h"

#include "CalibrationReplyScanner.h"
#include "MeasRecord.h"
#include "ProtocolFixture.h"
#include "SignalUnits.h"

#include <QComboBox>
#include <array>
#include <functional>
#include <optional>

namespace {

using Lines = std::vector<std::string>;

class CalibrationProtocolTest : public ProtocolFixture {
protected:
    // Makes the monitor answer the calibration sample query with exactly these characters.
    void AnswerSample(const std::string& reply) {
        // The handler ignores the monitor state and the received text and returns the same
        // characters for every query, so each case can install its own reply before reading.
        monitor.AddCommand("O_SP_C? Slut_Meas,AL", [reply](MonitorState&, std::string_view) {
            return std::optional<SimReply>(SimReply{reply, false});
        });
    }

    // Built over the fixture's protocol, so the lines it sends reach the simulated monitor that
    // the tests inspect.
    CalibrationProtocol calibration{protocol};
};

// The time of day is fixed at 13:30; only the date appears in the expected lines, as "yyyy-mm-dd"
// (1998, 5, 1 → "1998-05-01").
OptionalTime Date(int year, int month, int day) {
    OptionalTime date;
    date.Set(LocalTime(year, month, day, 13, 30));
    return date;
}

TEST_F(CalibrationProtocolTest, EveryWriteSendsItsLineAfterTheWriteEnablingLine) {
    using P = CalibrationProtocol;
    // The cases show the line format. The first index picks the filter letter (0 → F_A, 4 → F_E),
    // and the zero-based bank becomes one-based (WriteGasName(0, 2, ...) → "F_A,3"). A cross
    // factor's third index names the other filter (3 → D). Factors go out in exponent form with
    // six decimals (0.5 → 5.000000E-01), NoValue goes out as 1.0E32, and an unset date as ten
    // underscores. Water writes take no indexes and use F_W.
    const std::vector<std::pair<std::function<void(P&)>, std::string>> cases{
        {[](P& p) { p.WriteGasName(0, 2, "CO2"); }, "C_P F_A,3,G_N,\"CO2\""},
        {[](P& p) { p.WriteMolWeight(1, 0, 44.01f); }, "C_P F_B,1,G_W,44.01"},
        {[](P& p) { p.WriteMolWeight(1, 0, NoValue); }, "C_P F_B,1,G_W,1.0E32"},
        {[](P& p) { p.WriteOffsetFactor(2, 4, 0.5f); }, "C_P F_C,5,C_OF_F,5.000000E-01"},
        {[](P& p) { p.WriteZeroDate(0, 0, Date(1998, 5, 1)); }, "C_P F_A,1,C_OF_D,\"1998-05-01\""},
        {[](P& p) { p.WriteZeroDate(0, 0, OptionalTime()); }, "C_P F_A,1,C_OF_D,\"__________\""},
        {[](P& p) { p.WriteHumidityFactor(4, 1, -2.5f); }, "C_P F_E,2,C_HU_F,-2.500000E+00"},
        {[](P& p) { p.WriteHumidityDate(4, 1, Date(2026, 12, 31)); }, "C_P F_E,2,C_HU_D,\"2026-12-31\""},
        {[](P& p) { p.WriteTwoPointFlag(3, 1, true); }, "C_P F_D,2,C_CO_T,Y"},
        {[](P& p) { p.WriteTwoPointFlag(3, 1, false); }, "C_P F_D,2,C_CO_T,N"},
        {[](P& p) { p.WriteSpanFactor1(0, 0, 1.25f); }, "C_P F_A,1,C_CO_F_1,1.250000E+00"},
        {[](P& p) { p.WriteSpanFactor2(0, 0, NoValue); }, "C_P F_A,1,C_CO_F_2,1.0E32"},
        {[](P& p) { p.WriteConcentrationLow(1, 1, 10.0f); }, "C_P F_B,2,C_CO_C_L,1.000000E+01"},
        {[](P& p) { p.WriteConcentrationHigh(1, 1, 100.0f); }, "C_P F_B,2,C_CO_C_H,1.000000E+02"},
        {[](P& p) { p.WriteSpanDate(2, 2, Date(2000, 1, 9)); }, "C_P F_C,3,C_CO_D,\"2000-01-09\""},
        {[](P& p) { p.WriteCrossFactor(1, 0, 3, 0.25f); }, "C_P F_B,1,C_CR_F_D,2.500000E-01"},
        {[](P& p) { p.WriteCrossDate(1, 0, OptionalTime()); }, "C_P F_B,1,C_CR_D,\"__________\""},
        {[](P& p) { p.WriteWaterOffsetFactor(0.125f); }, "C_P F_W,C_OF_F,1.250000E-01"},
        {[](P& p) { p.WriteWaterZeroDate(Date(1999, 11, 2)); }, "C_P F_W,C_OF_D,\"1999-11-02\""},
        {[](P& p) { p.WriteWaterSpanFactor1(NoValue); }, "C_P F_W,C_CO_F_1,1.0E32"},
        {[](P& p) { p.WriteWaterSpanDate(OptionalTime()); }, "C_P F_W,C_CO_D,\"__________\""},
    };
    for (const auto& [write, line] : cases) {
        // Clearing per case means the two lines compared belong to this write only.
        monitor.ClearReceived();
        write(calibration);
        EXPECT_EQ(LinesReceived(2), (Lines{"E_C 47", line}));
    }
    // Every write was taken: none was refused for a missing write-enabling line.
    EXPECT_TRUE(monitor.WithState([](MonitorState& s) { return s.refused.empty(); }));
}

TEST_F(CalibrationProtocolTest, AGasNameThatWouldBreakItsLineIsNotSent) {
    // Each name carries a quote, a line feed, a carriage return or a NUL. The NUL name needs the
    // length constructor because a C string would end at the NUL, and the literal is split so the
    // 2 is not read as part of an octal escape.
    const std::vector<std::string> names{"CO2\"", "CO2\nSTOP_M", "CO\r2",
                                         std::string("CO\0"
                                                     "2",
                                                     4)};
    for (const std::string& name : names) {
        monitor.ClearReceived();
        EXPECT_THROW(calibration.WriteGasName(0, 0, name), CommException);
        // A following valid write proves the refused name left nothing on the line: its enabling
        // line is the first received, and only its two lines arrive.
        calibration.WriteMolWeight(0, 0, 1.0f); // the next line arrives as the first
        EXPECT_EQ(LinesReceived(2).front(), "E_C 47");
        EXPECT_EQ(monitor.ReceivedLines().size(), 2u);
    }
}

TEST_F(CalibrationProtocolTest, StartsACalibrationMeasurement) {
    // The received bytes show the command goes out alone, with no arguments and a bare line feed.
    calibration.StartCalibrationMeasurement();
    LinesReceived(1);
    EXPECT_EQ(monitor.ReceivedBytes(), "STA_C_M\n");
    // Reading the execution state afterwards shows the simulated monitor acted on the command, not
    // only that it received it.
    int state = -1;
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 9);
}

TEST_F(CalibrationProtocolTest, ReadsTheSampleReplyDatedByThePcClock) {
    struct Case {
        std::string reply;
        std::array<float, 7> values; // NoValue where none
    };
    constexpr float N = NoValue;
    // The cases trace the reply grammar. The first line carries the temperature and its unit
    // letter, taken as is into slot 6 (296.5 K stays 296.5). Then one line per channel follows: A
    // to E fill slots 0 to 4 and W fills slot 5 ("A: 1.5E+02" → 150 in slot 0). A T line replaces
    // the header temperature (25.0). A placeholder such as ____ or ..... leaves NoValue and does
    // not hide a later line for the same letter (C: 2.5). Leading blanks and tabs are allowed.
    const std::vector<Case> cases{
        {"23.4 C 74.1 F \r\nA: 1.5E+02 7\r\nW: 12.5 0\r\n\n", {150.0f, N, N, N, N, 12.5f, 23.4f}},
        {"296.5 K 74.1 F \r\n\n", {N, N, N, N, N, N, 296.5f}},
        {"23.4 C 74.1 F \r\nT: 25.0 0\r\nC: ____ 0\r\nC: 2.5 0\r\n\n", {N, N, 2.5f, N, N, N, 25.0f}},
        {" 23.4\tC 74.1 F \r\n E: 0.5 1\r\n  B: ..... 0\r\n\n", {N, N, N, N, 0.5f, N, 23.4f}},
    };
    for (const Case& c : cases) {
        AnswerSample(c.reply);
        MeasRecord record;
        // The read must leave the record's number alone.
        record.SetNumber(17);
        calibration.ReadCalibrationSample(record);
        for (int slot = 0; slot < 7; ++slot) {
            EXPECT_EQ(record.GetFilterValue(slot), c.values[static_cast<std::size_t>(slot)])
                << c.reply << slot;
        }
        // The time comes from the fixture's clock, not from the reply.
        EXPECT_EQ(record.GetTime(), now);
        EXPECT_EQ(record.GetNumber(), 17);
        // Nothing of the reply stays buffered: the next exchange reads its own reply.
        int state = -1;
        protocol.QueryExecutionState(state);
        EXPECT_EQ(state, 0) << c.reply;
    }
}

TEST_F(CalibrationProtocolTest, ASampleReplyOffTheGrammarFailsWithAReadError) {
    // Each reply breaks one rule of the grammar; the read must fail as a read error and leave the
    // preset time of 5 in place.
    const std::vector<std::string> replies{
        "23.4 C 74.1 F\r\n\n",             // no blank before CR LF
        "23.4 X 74.1 F \r\n\n",            // unit letter
        "23.4 C 74.1 F \r\nA 1.5 0\r\n\n", // no ": "
        "23.4 C 74.1 F \r\nA: 1.5\r\n\n",  // no second number
        "23.4 C 74.1 F \r\nA: 1.5 0\n\n",  // line not ended by CR LF
        "23.4 C 74.1 F \r\nA: x 0\r\n\n",  // no digits
        "23.4 C 74.1 F \r\nA: 1.5 0\r\nZ", // no closing line feed
    };
    for (const std::string& reply : replies) {
        AnswerSample(reply);
        MeasRecord record;
        record.SetTime(5);
        try {
            calibration.ReadCalibrationSample(record);
            // Reaching this line means the malformed reply was accepted.
            ADD_FAILURE() << reply;
        } catch (const CommException& error) {
            EXPECT_EQ(error.GetOperation(), CommException::Read) << reply;
        }
        EXPECT_EQ(record.GetTime(), 5) << reply;
        serial.Close(); // what is left of the reply goes with the buffer
        serial.Open();
    }
}

TEST_F(CalibrationProtocolTest, TheSimulatedMonitorReportsItsSignalsInTheTemperatureUnitSet) {
    protocol.SendTemperatureUnit(0); // kelvin
    // The monitor holds 2000 and 500 in its own units, and the record gets them divided by 1000
    // (2.0 and 0.5). The calibration temperature of 20 °C comes back as 293.15 K because kelvin
    // was set.
    SimMeasurement sample;
    sample.filters[1].value = 2000.0f;
    sample.filters[5].value = 500.0f;
    monitor.WithState([&](MonitorState& s) {
        s.samples.push_back(sample);
        s.calibrationTemperature = 20.0f;
    });
    MeasRecord record;
    calibration.ReadCalibrationSample(record);
    EXPECT_FLOAT_EQ(record.GetFilterValue(1), 2.0f);
    EXPECT_FLOAT_EQ(record.GetFilterValue(5), 0.5f);
    // A filter with no simulated value reads as NoValue.
    EXPECT_EQ(record.GetFilterValue(0), NoValue);
    EXPECT_NEAR(record.GetFilterValue(6), 293.15f, 0.05f);
}

TEST(SignalUnits, NamesAndConversions) {
    // Only units 0 and 1 have names; any other index gives n/a. Channel 6 takes the temperature
    // names, and channel 7 gives n/a.
    EXPECT_EQ(GetSignalUnitName(0), "mV");
    EXPECT_EQ(GetSignalUnitName(1), "\u00b5V");
    EXPECT_EQ(GetSignalUnitName(2), "n/a");
    EXPECT_EQ(GetChannelUnitName(6, 2), "\u00b0F");
    EXPECT_EQ(GetChannelUnitName(3, 1), "\u00b5V");
    EXPECT_EQ(GetChannelUnitName(7, 0), "n/a");
    // ConvertSignal takes the source unit, the target unit and the value: 2500 in unit 1 is 2.5 in
    // unit 0. Equal units, or an unknown unit such as 4, leave the value unchanged.
    EXPECT_DOUBLE_EQ(ConvertSignal(1, 0, 2500), 2.5);
    EXPECT_DOUBLE_EQ(ConvertSignal(0, 1, 2.5), 2500);
    EXPECT_DOUBLE_EQ(ConvertSignal(1, 1, 7.25), 7.25);
    EXPECT_DOUBLE_EQ(ConvertSignal(4, 1, 7.25), 7.25);

    QComboBox combo;
    const std::vector<std::pair<int, QStringList>> channels{
        {0, {"mV", "\u00b5V"}}, {5, {"mV", "\u00b5V"}}, {6, {"K", "\u00b0C", "\u00b0F"}}, {7, {}}};
    for (const auto& [channel, names] : channels) {
        // The stale item checks that filling replaces the combo's contents instead of appending to
        // them; channel 7 leaves the combo empty.
        combo.addItem("left over");
        FillChannelUnitCombo(channel, combo);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i) {
            shown << combo.itemText(i);
        }
        EXPECT_EQ(shown, names) << channel;
    }
}

} // namespace
