#include "SequenceUpload.h"

#include "ChildProgram.h"
#include "ConnectionFixture.h"
#include "DbTime.h"
#include "OdbcStatement.h"
#include "OfflineTexts.h"
#include "ProtocolFixture.h" // LocalTime
#include "ReleaseGate.h"
#include "SimLoggingMemory.h"
#include "TaskNames.h"
#include "UnitsConversion.h"
#include "UploadCancelledAtBlock.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <optional>
#include <sys/wait.h>

namespace {

constexpr const char* MonitorSerial = "T0001234";
constexpr int LoggedA = 0;
constexpr int LoggedB = 1;
constexpr float MonitorNormKelvin = 298.15f; // 25 °C; the program's own is 20 °C
const std::vector<std::string> RestoredUnits = {"SE C_U,U_PPM", "SE H_U,U_kPa"};

struct StoredMeas {
    std::int32_t number;
    std::time_t time;
    float a;
    float b;
    float w;
};

struct StoredSequence {
    std::int32_t number;
    std::int32_t startNum;
    std::int32_t stopNum;
    std::time_t startTime;
    std::time_t stopTime;
    std::int32_t reserved;
};

// The offline program's upload of a monitor's logged sequence into a task, against the simulated
// monitor on a pseudo-terminal and the tasks on the real driver.
class SequenceUploadTest : public ConnectionFixture {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
        ConnectionFixture::SetUp();
        SetStringTable(std::make_shared<MapStringTable>(OfflineStrings()));
        monitor.WithState([](MonitorState& state) {
            // The settings the monitor logged under: filters A, B and W in use, bank 2 on A.
            for (const char* filter : {"F_A", "F_B", "F_C", "F_D", "F_E", "F_W"}) {
                state.settings[std::string("US_F,") + filter] = "N";
            }
            for (const char* filter : {"F_A", "F_B", "F_W"}) {
                state.settings[std::string("US_F,") + filter] = "Y";
            }
            state.settings["B,F_A"] = "2";
            state.settings["S_I_T,F_A"] = "10";
            state.settings["S_I_T,F_B"] = "3";
            state.settings["S_I_T,F_W"] = "0.5";
            state.settings["S_I"] = "02:30";
            state.settings["C_S"] = "N";
            state.settings["W_C"] = "Y";
            state.settings["A_P"] = "99.5";
            state.settings["T_L"] = "3.5";
            state.settings["C_F_T"] = "20";
            state.settings["T_F_T"] = "40";
            state.settings["N_T"] = "298.15";
        });
        Connect(LinkTimeout);
    }

    // A connection to the monitor whose link waits linkTimeout ms for a reply, the monitor's
    // filter information stored.
    void Connect(int linkTimeout) { ConnectAndStoreFilterInformation(linkTimeout, MonitorSerial); }

    // count records every ten minutes from the start, with values v on A, 2v on B and 10v on W
    // (mg/m³); the second is not computable on B and the third flags an alarm on A.
    void Log(std::time_t start, int count) {
        monitor.WithState([start, count](MonitorState& state) {
            state.logging.start = start;
            state.logging.stop = start + 24 * 3600;
            state.logging.records.clear();
            for (int i = 1; i <= count; ++i) {
                SimLoggedRecord record;
                record.time = start + i * 600;
                record.filters[LoggedA].value = static_cast<float>(i);
                record.filters[LoggedB].value = 2.0f * static_cast<float>(i);
                record.filters[WaterFilterIndex].value = 10.0f * static_cast<float>(i);
                state.logging.records.push_back(record);
            }
            if (count >= 3) {
                state.logging.records[1].filters[LoggedB] = {std::nullopt, false, false, true};
                state.logging.records[2].filters[LoggedA].alarm = true;
            }
        });
    }

    // Records at the given times with the values of Log, the offline start at start.
    void LogAt(std::time_t start, const std::vector<std::time_t>& times) {
        monitor.WithState([start, &times](MonitorState& state) {
            state.logging.start = start;
            state.logging.stop = start + 24 * 3600;
            state.logging.records.clear();
            for (std::size_t i = 0; i < times.size(); ++i) {
                SimLoggedRecord record;
                record.time = times[i];
                record.filters[LoggedA].value = static_cast<float>(i + 1);
                state.logging.records.push_back(record);
            }
        });
    }

    void Upload(const UploadTarget& target) {
        SequenceUpload upload(*connection, {});
        upload.OnUploadSequence(target);
    }

    // A new task for the monitor, as "Upload to new task" makes it; each of its own description.
    void UploadToNewTask() {
        taskDescription = "Logged outside" + (++newTasks > 1 ? " " + std::to_string(newTasks) : "");
        Upload({true, taskDescription, ""});
        taskName = system().GetTaskName();
    }

    void UploadToExistingTask() { Upload({false, taskDescription, taskName}); }

    std::string taskDescription;

    // What the upload says when every one of count logged records is stored.
    static std::string AllStored(int count) {
        return "Upload finished: all " + std::to_string(count) +
               " logged measurements of the gas monitor are stored in the task.";
    }

    // Records 11 to 20 are answered from the logging memory again (after a test had made that
    // block fail).
    void AnswerSecondBlock() {
        monitor.AddCommand("O_M? 11,", [](MonitorState& state, std::string_view) -> std::optional<SimReply> {
            return SimReply{state.logging.FormatBlock(11, 20), false};
        });
    }

    // Runs the upload program on this program folder and monitor; its wait status.
    int RunUploadProgram(const char* mode, const std::string& description, const std::string& killPoint) {
        const std::filesystem::path log = folder.Path() / "upload.log";
        const int status =
            RunChildProgram(TARN_UPLOAD_RUNNER, {mode, description},
                            {"TARNPC_HOME=" + Base().string(), "TARNPC_COM1=" + monitor.DevicePath(),
                             "TARNPC_KILL_POINT=" + killPoint},
                            log);
        std::ifstream errors(log);
        std::cerr << errors.rdbuf();
        return status;
    }

    static std::vector<StoredMeas> StoredMeasurements() {
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        std::vector<StoredMeas> rows;
        for (; !meas.IsEOF(); meas.MoveNext()) {
            rows.push_back({meas.m_MeasNo, meas.m_MeasTime, meas.m_FilterValues[0], meas.m_FilterValues[1],
                            meas.m_FilterValues[5]});
        }
        return rows;
    }

    static std::vector<StoredSequence> StoredSequences() {
        SequenceRow row;
        CORecSequence rows;
        rows.BindSequenceOwner(&row, CORecSequence::TaskMode);
        rows.Open();
        std::vector<StoredSequence> result;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            result.push_back(
                {row.numCount, row.startNum, row.stopNum, row.startTime, row.stopTime, row.reserved});
        }
        return result;
    }

    // The (type, time) of every stored event of the given types, in time order.
    static std::vector<std::pair<int, std::time_t>> StoredEvents(std::initializer_list<int> types) {
        CORecEvent events;
        events.m_strSort = "[EventTime], [EventType]";
        events.Open();
        std::vector<std::pair<int, std::time_t>> result;
        for (; !events.IsEOF(); events.MoveNext()) {
            if (std::find(types.begin(), types.end(), events.m_EventType) != types.end()) {
                result.emplace_back(events.m_EventType, events.m_EventTime);
            }
        }
        return result;
    }

    static float Ppm(float mgPerM3, float molecularWeight) {
        return ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, mgPerM3, molecularWeight,
                                    MonitorNormKelvin - 273.15f, StandardAirPressure);
    }
    static float WaterPpm(float mgPerM3) {
        return ConvertHumidity(GasUnit::MilligramPerM3, GasUnit::Ppm, TemperatureUnit::Celsius, mgPerM3,
                               MonitorNormKelvin - 273.15f, StandardAirPressure);
    }

    // The records of one upload: numbered on from first, in ppm, inside a closed sequence whose
    // start and stop events sit at its first and last record.
    void ExpectUploaded(std::int32_t first, std::time_t start, int count) {
        const std::vector<StoredMeas> rows = StoredMeasurements();
        ASSERT_GE(rows.size(), static_cast<std::size_t>(first - 1 + count));
        for (int i = 1; i <= count; ++i) {
            SCOPED_TRACE(i);
            const StoredMeas& row = rows[static_cast<std::size_t>(first - 2 + i)];
            EXPECT_EQ(row.number, first - 1 + i);
            EXPECT_EQ(row.time, start + i * 600);
            EXPECT_NEAR(row.a, Ppm(static_cast<float>(i), 44.01f), 1e-3f * static_cast<float>(i));
            if (i == 2) {
                EXPECT_EQ(row.b, NoValue);
            } else {
                EXPECT_NEAR(row.b, Ppm(2.0f * static_cast<float>(i), 16.04f), 2e-3f * static_cast<float>(i));
            }
            EXPECT_NEAR(row.w, WaterPpm(10.0f * static_cast<float>(i)), 1e-2f * static_cast<float>(i));
        }
    }
};

// A new task takes the monitor's settings and every logged record once, in ppm, numbered from 1
// inside a closed sequence marked as uploaded; a later sequence of the monitor goes into the same
// task numbered on from its last measurement; the same sequence once more is refused as older.
TEST_F(SequenceUploadTest, UploadsIntoANewTaskAndThenIntoTheExistingOne) {
    const std::time_t firstStart = LocalTime(2026, 3, 1, 22, 0);
    Log(firstStart, 12);
    UploadToNewTask();
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(12)});
    EXPECT_EQ(sink->shown[0].icon, MessageIcon::Information);
    ASSERT_FALSE(taskName.empty());
    EXPECT_EQ(StoredMeasurements().size(), 12u);
    ExpectUploaded(1, firstStart, 12);

    std::vector<StoredSequence> sequences = StoredSequences();
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_EQ(sequences[0].startNum, 1);
    EXPECT_EQ(sequences[0].stopNum, 12);
    EXPECT_EQ(sequences[0].startTime, firstStart + 600);
    EXPECT_EQ(sequences[0].stopTime, firstStart + 12 * 600);
    EXPECT_EQ(sequences[0].reserved & 1, 1);
    EXPECT_EQ(sequences[1].number, 2);
    EXPECT_EQ(StoredEvents({EventSequenceStarted, EventSequenceStopped, EventAlarm, EventNotComputable}),
              (std::vector<std::pair<int, std::time_t>>{{EventSequenceStarted, firstStart + 600},
                                                        {EventNotComputable, firstStart + 1200},
                                                        {EventAlarm, firstStart + 1800},
                                                        {EventSequenceStopped, firstStart + 12 * 600}}));

    // The settings of the monitor became the uploaded sequence's.
    {
        const std::optional<SequenceRow> first = FirstSequenceRow();
        ASSERT_TRUE(first);
        const SequenceRow& row = *first;
        EXPECT_EQ(row.sampleInterval, 150);
        EXPECT_FLOAT_EQ(row.airPressure, 99.5f);
        EXPECT_FLOAT_EQ(row.tubeLength, 3.5f);
        EXPECT_EQ(row.chamberTime, 20);
        EXPECT_EQ(row.tubeTime, 40);
        EXPECT_EQ(row.modeMask & 1, 1) << "interval sampling";
        EXPECT_EQ(row.compensation, 1);
        EXPECT_EQ(row.measTimeMode, 3);
        EXPECT_EQ(row.measTime[0], 4);
        EXPECT_EQ(row.measTime[1], 3) << "3 s is no step of its own";
        EXPECT_EQ(row.measTime[5], 0);
        EXPECT_EQ(row.activeFilter, 0b100011);
        EXPECT_EQ(row.activeBank[0], 1);
        EXPECT_EQ(row.lockedFilter & 0b11, 0b11);
    }

    // The monitor measured again later: the same task, numbered on.
    const std::time_t secondStart = LocalTime(2026, 3, 5, 8, 0);
    Log(secondStart, 4);
    sink->shown.clear();
    UploadToExistingTask();
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(4)});
    EXPECT_EQ(StoredMeasurements().size(), 16u);
    ExpectUploaded(13, secondStart, 4);
    sequences = StoredSequences();
    ASSERT_EQ(sequences.size(), 3u);
    EXPECT_EQ(sequences[1].startNum, 13);
    EXPECT_EQ(sequences[1].stopNum, 16);

    // The same sequence again is older than the task's last: refused before anything is read.
    sink->shown.clear();
    UploadToExistingTask();
    EXPECT_EQ(sink->Ids(), std::vector<int>{228});
    EXPECT_EQ(StoredMeasurements().size(), 16u);
    EXPECT_EQ(StoredSequences().size(), 3u);
}

// The monitor's sequence must be newer than the task's last measurement, not than the empty
// sequence every task holds after its last one (whose times lie two minutes later): a sequence
// started a minute after the last measurement is taken with every record, one started at it or
// before is refused before anything is read.
TEST_F(SequenceUploadTest, TheMonitorsSequenceMustBeNewerThanTheTasksLastMeasurement) {
    const auto at = [](int hour, int minute, int second) {
        return LocalTime(2026, 3, 2, hour, minute) + second;
    };
    struct Case {
        const char* name;
        std::time_t last;      // the task's last measurement
        std::time_t start;     // the monitor's offline start
        std::time_t firstTime; // its first logged record
        bool accepted;
    };
    const Case cases[] = {
        {"a minute after the last", at(16, 22, 51), at(16, 24, 0), at(16, 24, 30), true},
        {"the next minute", at(16, 22, 0), at(16, 23, 0), at(16, 23, 10), true},
        {"in the last measurement's minute", at(16, 22, 51), at(16, 22, 0), at(16, 23, 30), false},
        {"at the last measurement", at(16, 22, 0), at(16, 22, 0), at(16, 23, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogAt(at(16, 0, 0), {c.last - 600, c.last});
        sink->shown.clear();
        UploadToNewTask();
        ASSERT_EQ(StoredMeasurements().size(), 2u);

        LogAt(c.start, {c.firstTime, c.firstTime + 60});
        sink->shown.clear();
        UploadToExistingTask();
        const std::vector<StoredMeas> rows = StoredMeasurements();
        if (c.accepted) {
            EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(2)});
            ASSERT_EQ(rows.size(), 4u);
            EXPECT_EQ(rows[2].number, 3);
            EXPECT_EQ(rows[2].time, c.firstTime);
            EXPECT_EQ(StoredSequences().size(), 3u);
        } else {
            EXPECT_EQ(sink->Ids(), std::vector<int>{228});
            EXPECT_EQ(rows.size(), 2u);
            EXPECT_EQ(StoredSequences().size(), 2u);
        }
        system().SetTaskName({});
    }
}

// Refusals that leave the task as it was: a locked filter whose bank changed in the monitor
// (also when the gas names agree), and no task chosen.
TEST_F(SequenceUploadTest, RefusedUploadsLeaveTheTaskAsItWas) {
    const std::time_t firstStart = LocalTime(2026, 3, 1, 22, 0);
    Log(firstStart, 3);
    UploadToNewTask();
    ASSERT_EQ(StoredMeasurements().size(), 3u);
    const std::size_t events = StoredEvents({0, 1, 2, 5, 6, 7, 8, 9, 10}).size();

    struct Case {
        const char* name;
        std::function<void(MonitorState&)> prepare;
        UploadTarget target;
        int message;
    };
    const std::time_t lastStored = firstStart + 3 * 600;
    const Case cases[] = {
        {"bank of the locked filter A changed",
         [&](MonitorState& state) {
             state.settings["B,F_A"] = "3";
             state.logging.start = lastStored + 3600;
         },
         {false, "Logged outside", ""},
         231},
        {"no task selected", [](MonitorState&) {}, {false, "", ""}, 139},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log(firstStart, 3);
        monitor.WithState(c.prepare);
        sink->shown.clear();
        UploadTarget target = c.target;
        if (!target.description.empty()) {
            target.taskName = taskName;
        }
        Upload(target);
        EXPECT_EQ(sink->Ids(), std::vector<int>{c.message});
        EXPECT_EQ(StoredMeasurements().size(), 3u);
        EXPECT_EQ(StoredSequences().size(), 2u);
        EXPECT_EQ(StoredEvents({0, 1, 2, 5, 6, 7, 8, 9, 10}).size(), events);
        EXPECT_FALSE(connection->IsConnected());
    }
}

// A communication failure in the middle keeps the records received, says how many of the
// monitor's records the task holds, sets the monitor back to its units and leaves the sequence
// open; the next upload of the same sequence stores the rest after them. A database failure in
// the middle of a later upload stores nothing of that upload at all.
TEST_F(SequenceUploadTest, AnUploadCutShortIsContinuedByTheNextOne) {
    const std::time_t firstStart = LocalTime(2026, 3, 1, 22, 0);
    Log(firstStart, 25);
    monitor.WithState([](MonitorState& state) {
        state.settings["C_U"] = "U_PPM";
        state.settings["H_U"] = "U_kPa";
    });
    monitor.AddCommand("O_M? 11,", [](MonitorState&, std::string_view) -> std::optional<SimReply> {
        return SimReply{"garbage\r\n\n", false};
    });
    UploadToNewTask();
    ASSERT_EQ(sink->shown.size(), 2u);
    EXPECT_EQ(sink->shown[0].text, "Communication error");
    EXPECT_EQ(sink->shown[1].text.rfind("10 of 25 logged measurements stored.", 0), 0u)
        << sink->shown[1].text;
    ExpectUploaded(1, firstStart, 10);
    EXPECT_EQ(StoredMeasurements().size(), 10u);
    EXPECT_EQ(StoredSequences().size(), 1u) << "no next sequence after an incomplete one";
    EXPECT_TRUE(StoredEvents({EventSequenceStopped}).empty());
    // After the failed block the monitor got its own units back (the lines without a reply may
    // still be on their way).
    EXPECT_TRUE(WaitFor([this] {
        const std::vector<std::string> lines = monitor.ReceivedLines();
        const auto failed = std::find(lines.rbegin(), lines.rend(), "O_M? 11,20");
        return failed != lines.rend() && std::search(failed.base(), lines.end(), RestoredUnits.begin(),
                                                     RestoredUnits.end()) != lines.end();
    }));

    // The same sequence once more, now readable: the rest follows the records stored.
    AnswerSecondBlock();
    sink->shown.clear();
    UploadToExistingTask();
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(25)});
    ExpectUploaded(1, firstStart, 25);
    EXPECT_EQ(StoredMeasurements().size(), 25u);
    std::vector<StoredSequence> sequences = StoredSequences();
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_EQ(sequences[0].startNum, 1);
    EXPECT_EQ(sequences[0].stopNum, 25);
    EXPECT_EQ(StoredEvents({EventSequenceStarted, EventSequenceStopped}),
              (std::vector<std::pair<int, std::time_t>>{{EventSequenceStarted, firstStart + 600},
                                                        {EventSequenceStopped, firstStart + 25 * 600}}));

    // The disk refuses the fifth record of the next upload: the task stays as it was.
    {
        CDatabase database;
        database.Open(ConnectString(taskName));
        OdbcStatement(database.Handle())
            .Execute("CREATE TRIGGER refuse BEFORE INSERT ON Meas WHEN NEW.MeasNo = 30 "
                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    }
    const std::time_t secondStart = LocalTime(2026, 3, 5, 8, 0);
    Log(secondStart, 25);
    sink->shown.clear();
    UploadToExistingTask();
    ASSERT_EQ(sink->shown.size(), 1u) << "one message for the whole upload";
    EXPECT_NE(sink->shown.back().text.find("disk I/O error"), std::string::npos) << sink->shown.back().text;
    EXPECT_EQ(StoredMeasurements().size(), 25u);
    EXPECT_EQ(StoredSequences().size(), 2u);
    EXPECT_EQ(StoredSequences()[1].reserved, sequences[1].reserved);
    EXPECT_EQ(StoredEvents({EventSequenceStarted, EventSequenceStopped}).size(), 2u);
}

// An upload that a silent monitor or the user's Cancel ends after the units were switched: the
// records received are stored and counted, the monitor gets its units back when it still
// answers (a warning says so when it does not), and the next upload stores the rest. Both end
// at record 10: the silent monitor never answers for block 11, and Cancel is pressed while the
// monitor holds its reply to block 11, which it sends only once the upload has taken the end.
TEST_F(SequenceUploadTest, AnUploadEndedEarlyRestoresTheUnitsAndIsContinued) {
    struct Case {
        const char* name;
        bool silent; // the monitor stops answering at block 11; else Cancel is pressed then
    };
    const std::time_t start = LocalTime(2026, 3, 1, 22, 0);
    for (const Case& c : {Case{"silent monitor", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.silent) {
            // The link waits as long as the monitor holds its reply.
            Connect(60000);
        }
        Log(start, 25);
        monitor.WithState([](MonitorState& state) {
            state.settings["C_U"] = "U_PPM";
            state.settings["H_U"] = "U_kPa";
        });
        auto silent = std::make_shared<std::atomic<bool>>(false);
        monitor.AddCommand("ID?", [silent](MonitorState&, std::string_view) -> std::optional<SimReply> {
            return *silent ? std::nullopt : std::optional<SimReply>(SimReply{"Z&W Tarn", true});
        });
        auto cancelled = std::make_shared<ReleaseGate>();
        monitor.AddCommand(
            "O_M? 11,",
            [silent, c, cancelled](MonitorState& state, std::string_view) -> std::optional<SimReply> {
                if (c.silent) {
                    *silent = true;
                    return std::nullopt;
                }
                return AnswerTheBlockOnceCancelled(*cancelled, state, 11, 20);
            });
        monitor.ClearReceived();
        sink->shown.clear();
        UploadToNewTask();
        const std::vector<std::string> texts = sink->Texts();
        EXPECT_EQ(StoredMeasurements().size(), 10u);
        const std::string count = "10 of 25 logged measurements stored.";
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return text.rfind(count, 0) == 0;
        })) << ::testing::PrintToString(texts);
        const bool warned = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
            return text.find("could not be set back") != std::string::npos;
        });
        EXPECT_EQ(warned, c.silent);
        // The silent monitor is a communication error; the user's Cancel is none.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Communication error"), c.silent ? 1 : 0)
            << ::testing::PrintToString(texts);
        if (!c.silent) {
            EXPECT_TRUE(WaitFor([this] {
                const std::vector<std::string> lines = monitor.ReceivedLines();
                return std::search(lines.begin(), lines.end(), RestoredUnits.begin(), RestoredUnits.end()) !=
                       lines.end();
            }));
        }
        EXPECT_EQ(StoredSequences().size(), 1u);

        // The monitor answers again: the same sequence once more completes the task's.
        *silent = false;
        AnswerSecondBlock();
        sink->shown.clear();
        UploadToExistingTask();
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(25)});
        ExpectUploaded(1, start, 25);
        EXPECT_EQ(StoredMeasurements().size(), 25u);
        EXPECT_EQ(StoredSequences().size(), 2u);
        system().SetTaskName({});
    }
}

// An upload that finds every record of the monitor's sequence stored closes the task's sequence
// with its stop event at the last of them and says that everything is stored: when the link
// failed only after the last record had been read, when the task's sequence was left open with
// every record stored, and when the monitor's memory was cleared after an upload that ended early.
TEST_F(SequenceUploadTest, AnUploadThatFindsEverythingStoredClosesTheSequence) {
    const std::time_t start = LocalTime(2026, 3, 1, 22, 0);
    const std::string allStored = AllStored(25);
    const auto expectClosedAfter = [&](int count) {
        EXPECT_EQ(StoredMeasurements().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(StoredEvents({EventSequenceStarted, EventSequenceStopped}),
                  (std::vector<std::pair<int, std::time_t>>{{EventSequenceStarted, start + 600},
                                                            {EventSequenceStopped, start + count * 600}}));
        const std::vector<StoredSequence> sequences = StoredSequences();
        ASSERT_EQ(sequences.size(), 2u);
        EXPECT_EQ(sequences[0].stopNum, count);
        EXPECT_EQ(sequences[1].number, 2);
    };

    // The message check after the last block fails three times (the checks after each
    // identification between them pass): every record has been read.
    Log(start, 25);
    auto allRead = std::make_shared<std::atomic<bool>>(false);
    monitor.AddCommand("O_M? 21,",
                       [allRead](MonitorState& state, std::string_view) -> std::optional<SimReply> {
                           *allRead = true;
                           return SimReply{state.logging.FormatBlock(21, 25), false};
                       });
    auto checks = std::make_shared<std::atomic<int>>(0);
    monitor.AddCommand("A_M?", [allRead, checks](MonitorState&, std::string_view) -> std::optional<SimReply> {
        const bool fails = *allRead && (*checks)++ % 2 == 0;
        return SimReply{fails ? "garbage" : "N", true};
    });
    UploadToNewTask();
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Communication error", allStored}));
    ExpectUploaded(1, start, 25);
    expectClosedAfter(25);
    *allRead = false;
    monitor.AddCommand("O_M? 21,", [](MonitorState& state, std::string_view) -> std::optional<SimReply> {
        return SimReply{state.logging.FormatBlock(21, 25), false};
    });

    // The task as an upload that stopped short of closing the sequence left it: every record
    // stored, no stop event, no next sequence.
    {
        CDatabase database;
        database.Open(ConnectString(taskName));
        OdbcStatement(database.Handle())
            .Execute("DELETE FROM [Event] WHERE [EventType] = " + std::to_string(EventSequenceStopped));
        OdbcStatement(database.Handle()).Execute("DELETE FROM [Sequence] WHERE [NumCount] = 2");
    }
    sink->shown.clear();
    UploadToExistingTask();
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{allStored});
    expectClosedAfter(25);

    // An upload ends early after ten records; then the monitor's memory is cleared.
    Log(start, 25);
    monitor.AddCommand("O_M? 11,", [](MonitorState&, std::string_view) -> std::optional<SimReply> {
        return SimReply{"garbage\r\n\n", false};
    });
    sink->shown.clear();
    UploadToNewTask();
    ASSERT_EQ(StoredMeasurements().size(), 10u);
    monitor.WithState([](MonitorState& state) { state.logging.records.clear(); });
    sink->shown.clear();
    UploadToExistingTask();
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{
                  "Upload finished: the gas monitor holds no more logged measurements.\nThe task's "
                  "sequence is closed with the measurements stored before."});
    expectClosedAfter(10);
}

// A sampling interval longer than a sequence keeps is kept at 255 min, with a warning.
TEST_F(SequenceUploadTest, ALongSamplingIntervalIsKeptAtTheLongestWithAWarning) {
    Log(LocalTime(2026, 3, 1, 22, 0), 3);
    monitor.WithState([](MonitorState& state) { state.settings["S_I"] = "05:00"; });
    UploadToNewTask();
    ASSERT_EQ(sink->shown.size(), 2u);
    EXPECT_NE(sink->shown[0].text.find("(300 min)"), std::string::npos) << sink->shown[0].text;
    EXPECT_EQ(sink->shown[1].text, AllStored(3));
    const std::optional<SequenceRow> first = FirstSequenceRow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sampleInterval, 255);
    EXPECT_EQ(StoredMeasurements().size(), 3u);
}

// The program ended in the middle of an upload (killed while writing a record, after records were
// stored, after the sequence was closed) leaves the task as before the upload; the next upload
// stores every record once, numbered from 1, inside a closed sequence.
TEST_F(SequenceUploadTest, AnUploadEndedByAKillLeavesTheTaskAsBefore) {
    const std::time_t start = LocalTime(2026, 3, 1, 22, 0);
    Log(start, 12);
    const char* const killPoints[] = {"meas-row:5", "record-commit:7", "stop-appended:1"};
    int run = 0;
    for (const char* killPoint : killPoints) {
        SCOPED_TRACE(killPoint);
        const std::string description = "Killed upload " + std::to_string(++run);
        const int killed = RunUploadProgram("new", description, killPoint);
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
        system().CloseSystemDatabase(); // the task list as the program left it
        ASSERT_TRUE(system().OpenSystemDatabase());
        const std::vector<TaskListEntry> tasks = system().ReadTaskList(MonitorSerial, false);
        const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const TaskListEntry& entry) {
            return entry.description == description;
        });
        ASSERT_NE(task, tasks.end());
        system().SetTaskName(task->name);
        EXPECT_EQ(StoredMeasurements().size(), 0u);
        ASSERT_EQ(StoredSequences().size(), 1u);
        EXPECT_EQ(StoredSequences()[0].reserved & 1, 0) << "the monitor's settings were not taken";
        EXPECT_TRUE(StoredEvents({0, 1, 2, 5, 6, 7, 8, 9, 10}).empty());

        const int through = RunUploadProgram("existing", description, "");
        ASSERT_TRUE(WIFEXITED(through) && WEXITSTATUS(through) == 0) << through;
        ExpectUploaded(1, start, 12);
        EXPECT_EQ(StoredMeasurements().size(), 12u);
        const std::vector<StoredSequence> sequences = StoredSequences();
        ASSERT_EQ(sequences.size(), 2u);
        EXPECT_EQ(sequences[0].stopNum, 12);
        EXPECT_EQ(StoredEvents({EventSequenceStarted, EventSequenceStopped}).size(), 2u);
        system().SetTaskName({});
    }
}

// Logged lines are dated by their time of day: one earlier than the line before is the next day,
// except on the day that daylight saving time ends, whose repeated hour (02:00 to 03:00 twice)
// is that hour again. Each record is stored at the local date and time at which the monitor
// logged it, one logging interval after the one before. (A task keeps local time, so in the
// repeated hour the stored text is the same for both passes.)
TEST_F(SequenceUploadTest, LoggedTimesGoOnAcrossTheClockChangeAndMidnight) {
    constexpr std::time_t Interval = 600;
    struct Case {
        const char* name;
        std::time_t start;     // the monitor's offline start
        std::time_t firstTime; // its first logged record
    };
    // 25 October 2026, the last Sunday of October: 02:56:40 summer time, then 02:06:40 winter time.
    const std::time_t autumnStart = LocalTime(2026, 10, 25, 1, 0);
    const std::time_t midnightStart = LocalTime(2026, 10, 27, 23, 0);
    const Case cases[] = {
        {"the clock goes back an hour", autumnStart, autumnStart + 7000},
        {"midnight", midnightStart, midnightStart + 3400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::time_t> times;
        for (int i = 0; i < 6; ++i) {
            times.push_back(c.firstTime + i * Interval);
        }
        LogAt(c.start, times);
        sink->shown.clear();
        UploadToNewTask();
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(6)});
        const std::vector<StoredMeas> rows = StoredMeasurements();
        ASSERT_EQ(rows.size(), times.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(FormatDbDate(rows[i].time), FormatDbDate(times[i])) << i;
        }
    }
    // The lines the monitor logged: its clock went back from 02:56:40 to 02:06:40 on the same day;
    // midnight lay between 23:56:40 and 00:06:40.
    EXPECT_EQ(FormatDbDate(autumnStart + 7000), "2026-10-25 02:56:40");
    EXPECT_EQ(FormatDbDate(autumnStart + 7000 + Interval), "2026-10-25 02:06:40");
    EXPECT_EQ(FormatDbDate(midnightStart + 3400 + Interval), "2026-10-28 00:06:40");
}

// An upload cut short is continued by the next one after its last stored record, also when that
// record was logged in the second pass of the hour the clock repeats when daylight saving time
// ends (its stored time reads the same as one of the first pass), across midnight and on an
// ordinary day: every logged record is stored once, at its own time, and the result counts what
// is stored. Between the two the sequence's row spans the records stored.
TEST_F(SequenceUploadTest, AnUploadCutShortGoesOnAfterItsLastRecordAlsoInTheRepeatedHour) {
    constexpr std::time_t Interval = 600;
    constexpr int Logged = 25;
    constexpr int Cut = 10; // block 11 fails
    const struct {
        const char* name;
        std::time_t firstTime;
    } cases[] = {
        // 25 October 2026, 02:00 summer time: records 7 to 12 are 02:00 to 02:50 again, in winter
        // time, and the cut comes after 02:30 of that second pass.
        {"the repeated hour", 1792886400},
        {"midnight", LocalTime(2026, 10, 27, 22, 40)},
        {"an ordinary day", LocalTime(2026, 3, 1, 22, 0)},
    };
    EXPECT_EQ(FormatDbDate(1792886400 + 3 * Interval), FormatDbDate(1792886400 + (Cut - 1) * Interval));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::time_t> times;
        for (int i = 0; i < Logged; ++i) {
            times.push_back(c.firstTime + i * Interval);
        }
        LogAt(c.firstTime - Interval, times);
        monitor.AddCommand("O_M? 11,", [](MonitorState&, std::string_view) -> std::optional<SimReply> {
            return SimReply{"garbage\r\n\n", false};
        });
        sink->shown.clear();
        UploadToNewTask();
        EXPECT_EQ(sink->Texts().size(), 2u);
        EXPECT_EQ(sink->Texts().back().rfind("10 of 25 logged measurements stored.", 0), 0u);
        ASSERT_EQ(StoredMeasurements().size(), static_cast<std::size_t>(Cut));
        std::vector<StoredSequence> sequences = StoredSequences();
        ASSERT_EQ(sequences.size(), 1u);
        EXPECT_EQ(sequences[0].startNum, 1);
        EXPECT_EQ(sequences[0].stopNum, Cut);
        EXPECT_EQ(FormatDbDate(sequences[0].startTime), FormatDbDate(times.front()));
        EXPECT_EQ(FormatDbDate(sequences[0].stopTime), FormatDbDate(times[Cut - 1]));

        AnswerSecondBlock();
        sink->shown.clear();
        UploadToExistingTask();
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{AllStored(Logged)});
        const std::vector<StoredMeas> rows = StoredMeasurements();
        ASSERT_EQ(rows.size(), times.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].number, static_cast<std::int32_t>(i) + 1);
            EXPECT_EQ(FormatDbDate(rows[i].time), FormatDbDate(times[i])) << i;
        }
        sequences = StoredSequences();
        ASSERT_EQ(sequences.size(), 2u);
        EXPECT_EQ(sequences[0].stopNum, Logged);
        system().SetTaskName({});
    }
}

} // namespace
