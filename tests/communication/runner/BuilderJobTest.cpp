/*
 * Runs CommandListBuilder jobs as transactions through the runner fixture and compares the exact
 * lines the simulated monitor received. Every job list shown ends with the "A_M?" message check. A
 * download job captures the setup when the transaction starts, not when it runs. SamplePass builds
 * one sampling step from SequenceTransactionBase and finishes after it; its parameterized test
 * checks that the sample is read only when bit 0 of the memory answer is set.
 */
#include "MeasRecord.h"
#include "RunnerFixture.h"
#include "SequenceTransactionBase.h"

namespace {

using Lines = std::vector<std::string>;

class BuilderJobTest : public RunnerFixture {};

TEST_F(BuilderJobTest, ReadBankOfFilterCReadsTheOtherFiltersCrossFactors) {
    // Filter 2 is F_C and bank 4 is "5" on the wire. The cross factors listed are those of filters
    // A, B, D and E, which leaves out the filter's own letter C.
    RunJob([](CommandListBuilder& builder) { builder.AddReadBank(2, 4); });
    Lines expected;
    for (const char* field :
         {"C_OF_F", "C_OF_D", "C_HU_F", "C_HU_D", "C_CO_T", "C_CO_F_1", "C_CO_F_2", "C_CO_C_L", "C_CO_C_H",
          "G_N", "G_W", "C_CO_D", "C_CR_F_A", "C_CR_F_B", "C_CR_F_D", "C_CR_F_E", "C_CR_D"}) {
        expected.push_back(std::string("C_P? F_C,5,") + field);
    }
    expected.push_back("A_M?");
    EXPECT_EQ(monitor.ReceivedLines(), expected);
}

TEST_F(BuilderJobTest, DownloadSendsTheSettingsAsTheyWereWhenTheListWasBuilt) {
    // At 08:15 the clock goes out as "08:16", one minute later.
    now = LocalTime(2026, 3, 2, 8, 15, 0);
    MonitorSetup& setup = model.Setup();
    setup.lengthUnit = 1;
    setup.humidityUnit = 4;
    setup.pressureUnit = 2;
    setup.temperatureUnit = 1;
    setup.concentrationUnit = 4;
    setup.airPressure = 101.3f;
    setup.crossCompensation = 1;
    setup.samplingInterval = 75;
    setup.normTemperature = 20.0f;
    setup.tubeLength = 12.5f;
    setup.averaging = 1;
    setup.averagingTime = 90;
    setup.channels[1].use = 1;
    setup.channels[1].selectedBank = 2;
    setup.channels[1].alarmLimit = 250.0f;
    setup.channels[1].integrationTime = 1.5f;
    setup.water.use = 1;
    setup.water.integrationTime = 2.0f;

    // Built by hand instead of with RunJob, so the setup can be changed between Start and the
    // executor running.
    auto transaction = std::make_shared<JobTransaction<CommandTransaction>>(
        target, executor, targets, [](CommandListBuilder& builder) { builder.AddDownloadSettings(); });
    transaction->Start();
    // The air pressure goes out as 101.3, and channel 1 still as used: both were taken at Start.
    setup.airPressure = 90.0f; // changed after the list was built: not sent
    setup.channels[1].use = 0;
    executor.StartRunning();
    // ASSERT ends the test if the transaction never finishes, instead of comparing a partial list.
    ASSERT_TRUE(
        transaction_test::WaitUntil([&] { return transaction->GetState() == Transaction::Finished; }));

    // Only channel 1 and water are used. Channel 1 sends its bank ("SE B,F_B,3" from bank 2), its
    // alarm limit after code 47 on the line before, and its integration time. The unused channels
    // send only "US_F …,N". Note that 75 s becomes "01:15", 90 s becomes "01:30", and the
    // averaging line "D_A,Y" has no "SE" prefix.
    const Lines expected{"SE L_U,U_FEET",
                         "SE H_U,U_PPM",
                         "SE PR_U,U_kPa",
                         "SE T_U,U_CE",
                         "SE C_U,U_PPM",
                         "SE A_P,101.3",
                         "SE C_C,Y",
                         "SE W_C,N",
                         "SE C_S,N",
                         "SE S_I,\"01:15\"",
                         "SE N_T,20.0",
                         "SE CL,\"08:16\"",
                         "SE DA,\"2026-03-02\"",
                         "SE M_M,N",
                         "SE F_T_F,N",
                         "SE T_L,12.5",
                         "D_A,Y",
                         "SE A_T,\"01:30\"",
                         "SE US_F,F_A,N",
                         "SE US_F,F_B,Y",
                         "SE B,F_B,3",
                         "E_C 47",
                         "C_P F_B,3,A_L,2.500000E+02",
                         "SE S_I_T,F_B,1.5",
                         "SE US_F,F_C,N",
                         "SE US_F,F_D,N",
                         "SE US_F,F_E,N",
                         "SE US_F,F_W,Y",
                         "SE S_I_T,F_W,2.0",
                         "A_M?"};
    EXPECT_EQ(monitor.ReceivedLines(), expected);
}

TEST_F(BuilderJobTest, FixedFlushTimesReplaceTheTubeLength) {
    model.Setup().fixedFlushTimes = 1;
    model.Setup().chamberFlushTime = 30;
    model.Setup().tubeFlushTime = 45;
    RunJob([](CommandListBuilder& builder) { builder.AddDownloadSettings(); });
    const Lines lines = monitor.ReceivedLines();
    // With fixed flush times, the chamber and tube flush times follow F_T_F in place of a tube
    // length. Then comes "D_A,N", since averaging is left at zero here.
    const auto flush = std::find(lines.begin(), lines.end(), "SE F_T_F,Y");
    ASSERT_NE(flush, lines.end());
    EXPECT_EQ(*(flush + 1), "SE C_F_T,30");
    EXPECT_EQ(*(flush + 2), "SE T_F_T,45");
    EXPECT_EQ(*(flush + 3), "D_A,N");
}

TEST_F(BuilderJobTest, SmallJobsSendTheirCommandsAndTheMessageCheck) {
    RunJob([](CommandListBuilder& builder) {
        builder.AddAirPressure(98.5f);
        builder.AddMonitorAlarm(true);
        builder.AddMonitorAlarm(false);
        builder.AddRelay(2, true);
    });
    // Each step is followed by its own message check, except that the relay step sends two code-23
    // protected lines, enabling the relays and switching relay 2, before its one check.
    EXPECT_EQ(monitor.ReceivedLines(), (Lines{"SE A_P,98.5", "A_M?", "A_STA", "A_M?", "A_STO", "A_M?",
                                              "E_C 23", "R Y", "E_C 23", "R 2,Y", "A_M?"}));
    // The job also writes the air pressure into the model's setup.
    EXPECT_FLOAT_EQ(model.Setup().airPressure, 98.5f);
    EXPECT_TRUE(monitor.WithState([](MonitorState& s) { return s.relays[1]; }));
}

// One sampling pass of a sequence, and then the end.
class SamplePass final : public SequenceTransactionBase {
public:
    // Uses default sequence timing; only one pass is ever built.
    SamplePass(CompletionTarget& target, TransactionExecutor& executor, const CommandTargets& targets)
        : SequenceTransactionBase(target, executor, targets, SequenceTiming{}) {}

protected:
    // Adds this transaction's sampling step; the records it reads are queued on this object.
    void BuildCommands() override { Builder().AddSample(*this); }
    // Calls Transaction::Finish directly so that the sequence ends after this single pass.
    void Finish() override { Transaction::Finish(); }
};

struct SampleCase {
    bool sampleReady;
    Lines lines;
    int records;
};

class SamplePassTest : public RunnerFixture, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SamplePassTest, ReadsTheSampleOnlyWhenBitZeroOfTheAnswerIsSet) {
    // The sample is stamped just after midnight of the next month, and the record must keep that
    // time and not move it back to now's day.
    now = LocalTime(2026, 5, 31, 23, 58, 0);
    if (GetParam().sampleReady) {
        SimMeasurement sample;
        sample.filters[0].value = 412.5f;
        sample.time = LocalTime(2026, 6, 1, 0, 2, 0); // the next day, in the next month
        monitor.WithState([&](MonitorState& s) { s.samples.push_back(sample); });
    }
    auto pass = std::make_shared<SamplePass>(target, executor, targets);
    RunToCompletion(*pass);
    EXPECT_EQ(monitor.ReceivedLines(), GetParam().lines);
    ASSERT_EQ(pass->GetPendingCount(), GetParam().records);
    // The test expects a reference time 600 seconds before now, whether or not a sample was read.
    EXPECT_EQ(pass->ReferenceTime(), now - 600);
    if (GetParam().records > 0) {
        const MeasRecord record = pass->PopRecord();
        EXPECT_FLOAT_EQ(record.GetFilterValue(0), 412.5f);
        EXPECT_EQ(record.GetTime(), LocalTime(2026, 6, 1, 0, 2, 0));
    }
}

// "Clear" sends only the memory query. "Set" also queries the service request and reads the
// sample, which gives one record.
INSTANTIATE_TEST_SUITE_P(
    BitZero, SamplePassTest,
    ::testing::Values(SampleCase{false, {"CO_SRQ? 1,MEM"}, 0},
                      SampleCase{true, {"CO_SRQ? 1,MEM", "CO_SRQ? 1", "O_SP_C? SA_DA,AL"}, 1}),
    [](const auto& info) { return info.param.sampleReady ? std::string("Set") : std::string("Clear"); });

} // namespace
