/*
 * Runs the simulated monitor's monitor and sequence command handlers directly on a MonitorState,
 * with no serial line in between. The fixture fills one command table with both command sets and
 * fills the state with the factory settings and filter information. Handle looks a line up in that
 * table, fails the test when no command word matches, and runs the handler found on the fixture's
 * state.
 */
#include "SimCommandSet.h"
#include "SimFilterInformation.h"

#include <gtest/gtest.h>

namespace {

// The monitor's commands on a state, without a line in between.
class SimSequenceTest : public ::testing::Test {
protected:
    SimSequenceTest() {
        AddMonitorCommands(table);
        AddSequenceCommands(table);
        FillFactorySettings(state);
        FillFilterInformation(state);
    }

    std::optional<SimReply> Handle(const std::string& line) {
        const auto found = table.Find(line);
        EXPECT_TRUE(found) << line;
        // found->first is the handler and found->second the rest of the line after its command
        // word, passed as the arguments.
        return found ? (*found->first)(state, found->second) : std::nullopt;
    }

    CommandTable table;
    MonitorState state;
};

TEST_F(SimSequenceTest, HoldsFiveBanksOfEveryGasFilterAndTheMakersBankOne) {
    EXPECT_EQ(Handle("C_P? F_E,5,G_N")->text, "\"SF6\"");
    EXPECT_EQ(Handle("C_P? F_A,1,G_N")->text, "\"CO2\"");
    EXPECT_EQ(Handle("C_P? F_A,1,C_OF_D")->text, "\"1998-05-01\"") << "the maker's values are kept";
    EXPECT_EQ(Handle("C_P? F_A,1,C_CR_F_B")->text, "__________") << "bank 1 has no cross calibration";
    EXPECT_NE(Handle("C_P? F_D,3,C_CR_F_A")->text, "__________");
    EXPECT_EQ(Handle("C_P? F_W,C_OF_D")->text, "\"2025-02-11\"");
    EXPECT_EQ(Handle("SE? UA_N,F_B")->text, "0984");
    EXPECT_EQ(Handle("SE? UA_N,F_E")->text, "____");
}

// The two starts differ only in samplingMinuteMs. Once it is 25 ms per simulated minute, the
// interval "00:02" gives 2 × 25 = 50 ms between samples. STOP_M comes first so that STA_M runs on
// a stopped sequence again.
TEST_F(SimSequenceTest, StartSetsTheSamplePeriodFromTheSamplingIntervalWhenTimeIsScaled) {
    Handle("SE S_I,\"00:02\"");
    Handle("STA_M");
    EXPECT_EQ(state.executionState, 8);
    EXPECT_EQ(state.samplePeriodMs, 0) << "real time: only queued samples";

    Handle("STOP_M");
    state.samplingMinuteMs = 25;
    Handle("STA_M");
    EXPECT_EQ(state.samplePeriodMs, 50);
}

} // namespace
