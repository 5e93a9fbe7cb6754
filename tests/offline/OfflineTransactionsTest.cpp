/*
 * Tests the transactions run on a connected monitor: a settings download read back by the settings
 * upload in a fixed command order, the record upload's two phases and blocks of ten, an abort
 * during phase 0, and the modal upload-settings dialog with OK and Cancel. SetUp connects and
 * discards the two start-up lines; Run starts a transaction and drains completions until it is
 * done; Log fills the monitor's logging memory. A ReleaseGate holds a monitor reply back so an
 * abort or Cancel arrives while a command is pending, with long time-outs so the link does not
 * give up first.
 */
#include "OfflineTransactions.h"

#include "MessageBoxSink.h"
#include "MonitorFixture.h"
#include "ProtocolFixture.h" // LocalTime
#include "QtTestApplication.h"
#include "ReleaseGate.h"
#include "SimLoggingMemory.h"
#include "TextTable.h"
#include "UploadSettingsDialog.h"

#include <QPushButton>
#include <QTimer>

namespace {

class OfflineTransactionsTest : public MonitorFixture {
protected:
    // The link's time-outs while the monitor holds a reply back: far beyond any loaded machine.
    static constexpr int PatientTimeout = 60000;

    void SetUp() override {
        // A fixed zone makes LocalTime and the monitor's local logged times convert the same way
        // on every machine.
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        ASSERT_TRUE(gasMonitor->Connect());
        // Waiting for both lines and clearing them keeps them out of the lines each test compares.
        ASSERT_TRUE(monitor.WaitForLines(2, std::chrono::seconds(5))); // settings get no reply
        monitor.ClearReceived();
    }
    void TearDown() override { gasMonitor->Disconnect(); }

    void Run(Transaction& transaction) {
        transaction.Start();
        // Completed transactions are only handled while draining, so IsCompleted turns true inside
        // DrainUntil.
        ASSERT_TRUE(DrainUntil([&] { return transaction.IsCompleted(); }));
    }

    // The monitor's memory: count records every ten minutes from 1 March 23:00 on.
    void Log(int count) {
        // Record i lies at start + i·600 with value i on filter 0, so the first is at 23:10 and,
        // for 25 records, the last at 03:10.
        monitor.WithState([count](MonitorState& state) {
            state.logging.start = LocalTime(2026, 3, 1, 23, 0);
            state.logging.stop = LocalTime(2026, 3, 2, 8, 0);
            state.logging.records.clear();
            for (int i = 1; i <= count; ++i) {
                SimLoggedRecord record;
                record.time = state.logging.start + i * 600;
                record.filters[0].value = static_cast<float>(i);
                state.logging.records.push_back(record);
            }
        });
    }
};

// What the PC downloads comes back through the settings upload, read in the order of the
// logged-settings job and ended by the message check.
TEST_F(OfflineTransactionsTest, DownloadedSettingsComeBackThroughTheSettingsUpload) {
    MonitorSetup& setup = gasMonitor->Setup();
    setup.waterCompensation = 1;
    setup.continuousSampling = 1;
    setup.samplingInterval = 150;
    setup.fixedFlushTimes = 1;
    setup.chamberFlushTime = 30;
    setup.tubeFlushTime = 45;
    setup.airPressure = 98.7f;
    setup.normTemperature = 20.0f;
    setup.channels[1].use = 1;
    setup.channels[1].selectedBank = 2;
    setup.channels[1].alarmLimit = 250.0f;
    setup.channels[1].integrationTime = 2.5f;
    setup.water.use = 1;
    setup.water.integrationTime = 4.0f;
    monitor.WithState([](MonitorState& state) {
        state.parameters["F_B,3,G_N"] = "SF6";
        state.settings["T_L"] = "12.5";
    });
    Log(0);
    const auto download = CreateDownloadSettingsTransaction(*gasMonitor, target);
    Run(*download);
    ASSERT_FALSE(target.finalAborted);
    // The download sends 31 lines, the length unit first.
    ASSERT_TRUE(monitor.WaitForLines(31, std::chrono::seconds(5)));
    EXPECT_EQ(Received().front(), "SE L_U,U_METER");

    // A blank setup makes every value checked below come from the upload, not from the download.
    gasMonitor->Setup() = MonitorSetup();
    monitor.ClearReceived();
    const auto upload = CreateUploadSettingsTransaction(*gasMonitor, target);
    Run(*upload);
    ASSERT_FALSE(target.finalAborted);

    // Expected order: four general settings, five fields for each of F_A to F_E, the water
    // filter's two fields, then the global ones and the closing message check "A_M?", 39 lines in
    // all.
    std::vector<std::string> expected = {"O_M? W_C", "O_M? C_C", "O_M? C_S", "O_M? S_I"};
    for (const char* filter : {"F_A", "F_B", "F_C", "F_D", "F_E"}) {
        for (const char* field : {"US_F,", "S_I_T,", "B,", "G_N,", "A_L,"}) {
            expected.push_back(std::string("O_M? ") + field + filter);
        }
    }
    for (const char* line : {"O_M? US_F,F_W", "O_M? S_I_T,F_W", "O_M? T_L", "O_M? A_P", "O_M? N_T", "O_M? DA",
                             "O_M? F_T_F", "O_M? C_F_T", "O_M? T_F_T", "A_M?"}) {
        expected.push_back(line);
    }
    EXPECT_EQ(Received(), expected);

    const MonitorSetup& read = gasMonitor->Setup();
    EXPECT_EQ(read.waterCompensation, 1);
    // Cross compensation is never set, so it reads back as 0.
    EXPECT_EQ(read.crossCompensation, 0);
    EXPECT_EQ(read.continuousSampling, 1);
    EXPECT_EQ(read.samplingInterval, 150);
    EXPECT_EQ(read.fixedFlushTimes, 1);
    EXPECT_EQ(read.chamberFlushTime, 30);
    EXPECT_EQ(read.tubeFlushTime, 45);
    EXPECT_FLOAT_EQ(read.tubeLength, 12.5f);
    EXPECT_FLOAT_EQ(read.airPressure, 98.7f);
    EXPECT_FLOAT_EQ(read.normTemperature, 20.0f);
    EXPECT_EQ(read.channels[0].use, 0);
    EXPECT_EQ(read.channels[1].use, 1);
    EXPECT_EQ(read.channels[1].selectedBank, 2);
    EXPECT_EQ(read.channels[1].banks[2].gasName, "SF6");
    EXPECT_FLOAT_EQ(read.channels[1].alarmLimit, 250.0f);
    EXPECT_FLOAT_EQ(read.channels[1].integrationTime, 2.5f);
    EXPECT_EQ(read.water.use, 1);
    EXPECT_FLOAT_EQ(read.water.integrationTime, 4.0f);
    EXPECT_EQ(read.plannedStart, (OptionalTime{LocalTime(2026, 3, 1, 23, 0), 1}));
    EXPECT_EQ(read.plannedStop, (OptionalTime{LocalTime(2026, 3, 2, 8, 0), 1}));
}

// Phase 0 counts; phase 1 saves the units, reads in mg/m³ in blocks of ten with a message
// check after each, and sends the saved units back. No records: no phase 1.
TEST_F(OfflineTransactionsTest, RecordUploadReadsInBlocksOfTenBetweenTheUnitChanges) {
    const struct {
        int count;
        std::vector<std::string> blocks;
    } cases[] = {{25, {"O_M? 1,10", "O_M? 11,20", "O_M? 21,25"}}, {10, {"O_M? 1,10"}}, {0, {}}};
    gasMonitor->Setup().plannedStart = {LocalTime(2026, 3, 1, 23, 0), 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Log(c.count);
        monitor.WithState([](MonitorState& state) {
            // The units the monitor holds before the upload; phase 1 queries them and restores
            // them in reverse order, C_U before H_U.
            state.settings["H_U"] = "U_TDEW";
            state.settings["C_U"] = "U_PPM";
        });
        monitor.ClearReceived();
        const auto upload = CreateUploadMeasurementsTransaction(*gasMonitor, target);
        int phaseZeroReports = 0;
        std::vector<MeasRecord> records;
        // Pending records are popped on each progress report; a report in phase 0 with nothing
        // pending would be counted and must not happen.
        target.onProgress = [&](Transaction&) {
            phaseZeroReports += upload->GetPhase() == 0 && upload->GetPendingCount() == 0 ? 1 : 0;
            while (upload->GetPendingCount() > 0) {
                records.push_back(upload->PopRecord());
            }
        };
        Run(*upload);
        ASSERT_FALSE(target.finalAborted);
        // Records still pending after completion are collected too, so none is missed.
        while (upload->GetPendingCount() > 0) {
            records.push_back(upload->PopRecord());
        }

        std::vector<std::string> expected = {"O_M? MEM", "A_M?"};
        if (c.count > 0) {
            expected.insert(expected.end(), {"SE? H_U", "SE? C_U", "SE H_U,U_MG_M3", "SE C_U,U_MG_M3"});
            for (const std::string& block : c.blocks) {
                expected.insert(expected.end(), {block, "A_M?"});
            }
            expected.insert(expected.end(), {"SE C_U,U_PPM", "SE H_U,U_TDEW"});
        }
        ASSERT_TRUE(monitor.WaitForLines(expected.size(), std::chrono::seconds(5)));
        EXPECT_EQ(Received(), expected);
        EXPECT_EQ(phaseZeroReports, 0);
        EXPECT_EQ(upload->GetRecordCount(), c.count);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(records[static_cast<std::size_t>(i)].GetTime(),
                      LocalTime(2026, 3, 1, 23, 0) + (i + 1) * 600);
            EXPECT_FLOAT_EQ(records[static_cast<std::size_t>(i)].GetFilterValue(0),
                            static_cast<float>(i + 1));
        }
        if (c.count > 0) {
            // Phase 1 counts its commands plus one; the last step ends it without a command.
            // Four unit commands, two per block, and the restore of both units.
            const int commands = 4 + 2 * static_cast<int>(c.blocks.size()) + 1;
            // For 25 records: 4 + 2·3 + 1 = 11 commands and 11·100/12 = 91 %; for 10: 7 and 700/8
            // = 87 %.
            EXPECT_EQ(upload->GetPercent(), commands * 100 / (commands + 1));
        }
    }
}

// The abort comes while the monitor holds its count back, so phase 0 cannot end before it.
TEST_F(OfflineTransactionsTest, AbortInPhaseZeroEndsTheUploadWithoutReading) {
    Log(5);
    // The link must wait while the gate holds the count back.
    serial.SetTimeouts(PatientTimeout, PatientTimeout);
    auto aborted = std::make_shared<ReleaseGate>();
    monitor.AddCommand("O_M? MEM",
                       [aborted](MonitorState& state, std::string_view) -> std::optional<SimReply> {
                           // The monitor's reply blocks until the abort has been requested.
                           EXPECT_TRUE(aborted->WaitOpen());
                           return SimReply{std::to_string(state.logging.records.size())};
                       });
    const auto upload = CreateUploadMeasurementsTransaction(*gasMonitor, target);
    upload->Start();
    // The abort is pending before the count arrives, so phase 0 sees it when it ends.
    upload->RequestAbort();
    aborted->Open();
    ASSERT_TRUE(DrainUntil([&] { return upload->IsCompleted(); }));
    EXPECT_TRUE(target.finalAborted);
    EXPECT_EQ(upload->GetPendingCount(), 0);
    gasMonitor->Disconnect(); // waits for the worker: no command of phase 1 follows
    serial.SetTimeouts(ShortTimeout, ShortTimeout);
    for (const std::string& line : Received()) {
        // No line may start with "SE", which covers both the unit queries and the unit changes of
        // phase 1.
        EXPECT_EQ(line.rfind("SE", 0), std::string::npos) << line;
    }
}

// The settings upload in its progress dialog: OK when it completes, false when cancelled (Cancel is
// pressed while the monitor holds back its first reply), which is no error to report.
TEST_F(OfflineTransactionsTest, UploadSettingsDialogRunsTheUploadModally) {
    // Only the dialog's title (161, checked at 584) and its text (219) are needed.
    SetStringTable(std::make_shared<MapStringTable>(
        std::map<int, std::string>{{161, "Uploading"}, {219, "Uploading sequence settings..."}}));
    Log(0);
    QTimer pump;
    // The dialog's modal loop runs Qt's event loop, so the timer handles completed transactions
    // every 5 ms while it is shown.
    QObject::connect(&pump, &QTimer::timeout, [this] { gasMonitor->ProcessCompletedTransactions(); });
    pump.start(5);
    {
        CUploadSettingsDlg dialog(*gasMonitor);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Uploading"));
        EXPECT_TRUE(dialog.RunUploadSettings());
        EXPECT_EQ(gasMonitor->Setup().plannedStart, (OptionalTime{LocalTime(2026, 3, 1, 23, 0), 1}));
    }
    {
        RecordingMessageBoxSink messages;
        const ScopedMessageBoxSink scopedSink(messages);
        serial.SetTimeouts(PatientTimeout, PatientTimeout);
        auto cancelled = std::make_shared<ReleaseGate>();
        monitor.AddCommand("O_M? W_C",
                           [cancelled](MonitorState&, std::string_view) -> std::optional<SimReply> {
                               EXPECT_TRUE(cancelled->WaitOpen());
                               return SimReply{"N"};
                           });
        CUploadSettingsDlg dialog(*gasMonitor);
        // The first push button found in the shown modal is clicked, then the gate opens, so the
        // monitor answers only after Cancel.
        AnswerNextModal([cancelled](QWidget* shown) {
            shown->findChild<QPushButton*>()->click();
            cancelled->Open();
        });
        EXPECT_FALSE(dialog.RunUploadSettings());
        EXPECT_TRUE(dialog.Cancelled());
        EXPECT_TRUE(messages.Shown().empty()) << "a Cancel is no communication error";
    }
    // The table is removed so later tests do not see these texts.
    SetStringTable(nullptr);
}

} // namespace
