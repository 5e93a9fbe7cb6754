/*
 * Checks the GasMonitor model against the simulated monitor on the pseudo-terminal link:
 * connecting and disconnecting, identification, reading the filter information, and small setting
 * transactions. Each test connects first. Transactions then run on the model's worker, and their
 * completions reach the test only when DrainUntil calls ProcessCompletedTransactions on the test's
 * thread. Results are checked both in the model's setup, channels and banks and in the exact
 * command lines the simulated monitor received.
 */
#include "MonitorFixture.h"
#include "OpticalFilterTable.h"
#include "ProgressTransaction.h"
#include "SimFilterInformation.h"

namespace {

class GasMonitorTest : public MonitorFixture {
protected:
    void Run(Transaction& transaction) {
        transaction.Start();
        // An ASSERT inside a helper leaves only the helper, so the calling test goes on after a
        // time-out.
        ASSERT_TRUE(DrainUntil([&] { return transaction.IsCompleted(); }));
    }
};

TEST_F(GasMonitorTest, ConnectAndDisconnectSendExactlyTheStateQueryAndTheKeyLock) {
    ASSERT_TRUE(gasMonitor->Connect());
    EXPECT_TRUE(gasMonitor->IsConnected());
    gasMonitor->Disconnect();
    EXPECT_FALSE(gasMonitor->IsConnected());
    EXPECT_FALSE(serial.IsOpen());
    // The monitor reads on its own thread, so the test waits until all three lines have arrived
    // before comparing the bytes.
    ASSERT_TRUE(monitor.WaitForLines(3, std::chrono::seconds(5)));
    EXPECT_EQ(monitor.ReceivedBytes(), "EX_S?\nK_L Y\nK_L N\n");
}

TEST_F(GasMonitorTest, ConnectFailsAndClosesThePortWhileTheMonitorMeasuresOnItsOwn) {
    // With this execution state on the monitor, Connect sends nothing after the state query and
    // closes the port again.
    monitor.WithState([](MonitorState& s) { s.executionState = 8; });
    EXPECT_FALSE(gasMonitor->Connect());
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_FALSE(gasMonitor->IsConnected());
    EXPECT_EQ(Received(), std::vector<std::string>{"EX_S?"});

    // A silent monitor fails the same way.
    monitor.WithState([](MonitorState& s) { s.executionState = 0; });
    // The execution state is reset first, so only the silence makes this connect fail.
    monitor.InjectFault(SimFault::Silent());
    EXPECT_FALSE(gasMonitor->Connect());
    EXPECT_FALSE(serial.IsOpen());
}

TEST_F(GasMonitorTest, IdentificationFillsTheModel) {
    ASSERT_TRUE(gasMonitor->Connect());
    const auto transaction = gasMonitor->CreateGetIdTransaction(target);
    Run(*transaction);
    EXPECT_FALSE(target.finalAborted);
    EXPECT_EQ(gasMonitor->Setup().model, "1412");
    EXPECT_EQ(gasMonitor->Setup().serialNumber, "T0001234");
    EXPECT_EQ(gasMonitor->Setup().version, "2x3");
}

TEST_F(GasMonitorTest, FilterInformationFillsTheModelAndPointsEachChannelAtItsFilter) {
    // Position A holds an optical filter that the table does not know.
    monitor.WithState([](MonitorState& s) { s.uaNumbers[0] = "1312"; });
    ASSERT_TRUE(gasMonitor->Connect());
    int progressReports = 0;
    // Called for each completion that is not final; reading the percent there checks that it can
    // be read while the transaction runs.
    target.onProgress = [&](Transaction& t) {
        static_cast<ProgressTransaction&>(t).GetPercent();
        ++progressReports;
    };
    const auto transaction = gasMonitor->CreateFilterInfoTransaction(target);
    Run(*transaction);
    ASSERT_FALSE(target.finalAborted);
    EXPECT_GT(progressReports, 0);
    EXPECT_EQ(transaction->GetPercent(), 100);

    const OpticalFilterTable& table = OpticalFilterTable::Instance();
    EXPECT_EQ(gasMonitor->Channel(0).uaNumber, "1312");
    // The unknown optical filter at position A leaves a null entry, not the catch-all.
    EXPECT_EQ(gasMonitor->FilterEntry(0), nullptr) << "an unknown filter leaves the entry unset";
    EXPECT_EQ(gasMonitor->FilterEntry(1), table.Find("0984"));
    EXPECT_EQ(gasMonitor->FilterEntry(3), table.Find("1053"));
    EXPECT_EQ(gasMonitor->Channel(4).uaNumber, "____");
    // A channel reporting "____" is pointed at the table's catch-all entry, whose alpha is 0.
    EXPECT_TRUE(table.IsCatchAll(gasMonitor->FilterEntry(4)));
    EXPECT_EQ(gasMonitor->FilterEntry(4)->alpha, 0.0f);

    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 1; bank < BanksPerFilter; ++bank) { // bank 1 of A to C holds the maker's values
            const FilterBank& values = gasMonitor->Bank(filter, bank);
            EXPECT_EQ(values.gasName, SimGasName(filter));
            EXPECT_FLOAT_EQ(values.molecularWeight, SimMolecularWeight(filter));
            // The simulator numbers banks from 1, so index 1 is asked for as bank 2.
            EXPECT_FLOAT_EQ(values.spanFactor1, SimSpanFactor(filter, bank + 1));
            EXPECT_TRUE(values.spanDate.IsSet());
        }
    }
    // Index 3, bank index 4: the fifth bank of the fourth filter.
    const FilterBank& bank5 = gasMonitor->Bank(3, 4);
    EXPECT_EQ(bank5.twoPointSpan, 0);
    EXPECT_EQ(gasMonitor->Bank(3, 1).twoPointSpan, 1);
    // The simulator's cross factor for filter 0 is 35 in units of 0.0001, i.e. 0.0035.
    EXPECT_FLOAT_EQ(bank5.crossFactors[0], 0.0001f * 35);
    EXPECT_EQ(bank5.crossFactors[3], NoValue) << "the bank's own filter is not read";
    EXPECT_TRUE(bank5.crossDate.IsSet());
    EXPECT_FALSE(gasMonitor->Bank(0, 0).humidityDate.IsSet());
    EXPECT_FLOAT_EQ(gasMonitor->Water().calibration.spanFactor, 1.0f);
    EXPECT_TRUE(gasMonitor->Water().calibration.zeroDate.IsSet());
    EXPECT_FLOAT_EQ(gasMonitor->GetMonitorValue(1), 101.3f);
    EXPECT_FLOAT_EQ(gasMonitor->GetMonitorValue(4), 22.5f);
    // Monitor value 2 is not set by the simulator and reads as the missing value.
    EXPECT_EQ(gasMonitor->GetMonitorValue(2), NoValue);
}

TEST_F(GasMonitorTest, SmallTransactionsReachTheMonitor) {
    ASSERT_TRUE(gasMonitor->Connect());
    const std::shared_ptr<Transaction> transactions[] = {
        gasMonitor->CreateAirPressureTransaction(target, 97.5f),
        gasMonitor->CreateMonitorAlarmTransaction(target, true),
        gasMonitor->CreateRelayTransaction(target, 1, true), gasMonitor->CreateCheckTransaction(target)};
    for (const auto& transaction : transactions) {
        Run(*transaction);
    }
    // Because Run waits for each completion before the next starts, the lines of the four
    // transactions follow the two sent by Connect in the array's order.
    EXPECT_EQ(Received(), (std::vector<std::string>{"EX_S?", "K_L Y", "SE A_P,97.5", "A_M?", "A_STA", "A_M?",
                                                    "E_C 23", "R Y", "E_C 23", "R 1,Y", "A_M?", "A_M?"}));
    EXPECT_FLOAT_EQ(gasMonitor->Setup().airPressure, 97.5f);
}

} // namespace
