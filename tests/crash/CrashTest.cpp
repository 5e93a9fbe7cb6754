#include "BankRecordsets.h"
#include "ChildProgram.h"
#include "CrashTexts.h"
#include "DataFixture.h"
#include "DbException.h"
#include "ExpectedReadings.h"
#include "OdbcStatement.h"
#include "QueryText.h"
#include "SequenceSettings.h"
#include "SimFilterInformation.h"
#include "SimulatedMonitor.h"
#include "TaskNames.h"
#include "TaskOpening.h"
#include "TaskRecordsets.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <sys/wait.h>

namespace {

constexpr const char* MonitorSerial = "T0001234";
constexpr std::time_t RunSpacing = 3600; // the first times of the runs' measurements lie an hour apart

// The monitor's readings in mg/m³ of filters A and C in the sample it counts as `counter`.
double ReadingA(std::int64_t counter) {
    return 40.0 + static_cast<double>(counter);
}
constexpr double ReadingC = 10.0;

// One run of the crash program: where it is killed ("" for none) and how many records it measures.
struct ProgramRun {
    const char* killPoint;
    int records;
};

struct Scenario {
    const char* name;
    std::vector<ProgramRun> runs;
};

void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

class CrashTest : public DataFixture, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        SetStringTable(std::make_shared<MapStringTable>(CrashTexts()));
    }

    // Runs the crash program against a fresh simulated monitor; true when it ended as expected:
    // killed at the point, or through without one.
    ::testing::AssertionResult RunProgram(const ProgramRun& run, int index) {
        SimulatedMonitor monitor;
        // Measurements ten seconds apart, each run after the one before.
        const std::time_t start = firstTime_ + RunSpacing * index;
        monitor.WithState([start](MonitorState& state) {
            FillFilterInformation(state);
            state.samplingMinuteMs = 20;
            state.sampleSource = [start](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                sample.time = start + 10 * sample.counter;
                sample.filters[0].value = static_cast<float>(ReadingA(sample.counter));
                sample.filters[2].value = static_cast<float>(ReadingC);
                return sample;
            };
        });
        monitor.Start();
        const std::filesystem::path errors = folder.Path() / ("run" + std::to_string(index) + ".log");
        const int status =
            RunChildProgram(TARN_CRASH_RUNNER, {Report().string(), std::to_string(run.records)},
                            {"TARNPC_HOME=" + Base().string(), "TARNPC_COM1=" + monitor.DevicePath(),
                             std::string("TARNPC_KILL_POINT=") + run.killPoint},
                            errors);
        if (status == -1) {
            return ::testing::AssertionFailure() << "run " << index << " did not start or hung";
        }
        monitor.Stop();
        std::ifstream log(errors);
        const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool through = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (*run.killPoint != '\0' ? killed : through) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "run " << index << " (" << run.killPoint << ") ended with status " << status << ":\n"
               << output;
    }

    std::filesystem::path Report() const { return folder.Path() / "stored.txt"; }

    const std::time_t firstTime_ = std::time(nullptr) - 2 * 24 * 3600;

    std::vector<std::int32_t> ReportedNumbers() const { return ReadReportedNumbers(Report()); }
};

// Kills the program inside each multi-step write, then opens the task as the next start does:
// the databases are sound, the numbering has neither gaps nor repeats, every record reported as
// stored is there once, every record lies inside a sequence with its start and stop, the alarms
// go with their sequences and the filter information is whole.
TEST_P(CrashTest, AKilledProgramLeavesEveryChangeWholeOrNotAtAll) {
    const Scenario& scenario = GetParam();
    for (std::size_t i = 0; i < scenario.runs.size(); ++i) {
        ASSERT_TRUE(RunProgram(scenario.runs[i], static_cast<int>(i)));
    }

    ASSERT_TRUE(system().OpenSystemDatabase());
    EXPECT_EQ(QueryText(std::string(SystemDatabaseName), "PRAGMA integrity_check"), "ok");
    // Filter information: none, or both sets whole.
    const std::string setCount = QueryText(std::string(SystemDatabaseName), "SELECT COUNT(*) FROM [BankSet]");
    const std::string bankCount = QueryText(std::string(SystemDatabaseName), "SELECT COUNT(*) FROM [Bank]");
    EXPECT_TRUE((setCount == "0" && bankCount == "0") || (setCount == "2" && bankCount == "52"))
        << setCount << " sets, " << bankCount << " banks";

    const std::vector<TaskListEntry> tasks = system().ReadTaskList(MonitorSerial, false);
    if (tasks.empty()) {
        return; // killed before the task was made
    }
    system().SetTaskName(tasks.front().name);
    SequenceSettings sequence;
    ASSERT_NO_THROW(OpenStoredTask(sequence, tasks.front().description));
    sequence.CloseTaskSequence();
    const std::string task = tasks.front().name;
    EXPECT_EQ(QueryText(task, "PRAGMA integrity_check"), "ok");

    std::map<std::int32_t, std::time_t> stored;
    {
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        for (std::int32_t expected = 1; !meas.IsEOF(); meas.MoveNext(), ++expected) {
            EXPECT_EQ(meas.m_MeasNo, expected) << "numbering";
            stored[meas.m_MeasNo] = meas.m_MeasTime;
            // A whole record: the readings the monitor sent in its sample, kept in ppm.
            const std::int64_t counter = (meas.m_MeasTime - firstTime_) % RunSpacing / 10;
            const double a = PpmOfReading(ReadingA(counter), SimMolecularWeight(0));
            const double c = PpmOfReading(ReadingC, SimMolecularWeight(2));
            EXPECT_NEAR(meas.m_FilterValues[0], a, a * ReadingTolerance) << "record " << meas.m_MeasNo;
            EXPECT_NEAR(meas.m_FilterValues[2], c, c * ReadingTolerance) << "record " << meas.m_MeasNo;
        }
    }
    for (const std::int32_t number : ReportedNumbers()) {
        EXPECT_TRUE(stored.contains(number)) << "record " << number << " was reported stored";
    }
    std::multiset<std::pair<std::time_t, int>> events;
    {
        CORecEvent rows;
        rows.m_strFilter = "[EventType] = 5 OR [EventType] = 6";
        rows.Open();
        for (; !rows.IsEOF(); rows.MoveNext()) {
            events.emplace(rows.m_EventTime, rows.m_EventType);
        }
    }
    std::map<std::int32_t, int> alarmsOf;
    {
        CORecAlarm alarms;
        alarms.Open();
        for (; !alarms.IsEOF(); alarms.MoveNext()) {
            ++alarmsOf[alarms.m_SequenceNum];
        }
    }

    // Every sequence but the current one holds the records after the one before it, from its
    // start to its stop, with one start and one stop event; the current one holds none.
    SequenceRow row;
    CORecSequence rows;
    rows.BindSequenceOwner(&row, CORecSequence::TaskMode);
    rows.Open();
    std::vector<SequenceRow> sequences;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        sequences.push_back(row);
    }
    ASSERT_FALSE(sequences.empty());
    std::int32_t base = 0;
    std::size_t closed = 0;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const SequenceRow& s = sequences[i];
        SCOPED_TRACE("sequence " + std::to_string(s.numCount));
        if (s.numCount > 1 || s.stopNum > base) {
            EXPECT_EQ(alarmsOf[s.numCount], 2) << "alarms";
        } else {
            EXPECT_TRUE(alarmsOf[s.numCount] == 0 || alarmsOf[s.numCount] == 2) << alarmsOf[s.numCount];
        }
        if (i + 1 == sequences.size()) {
            EXPECT_EQ(s.stopNum, base) << "the current sequence holds no record";
            break;
        }
        ASSERT_GT(s.stopNum, base) << "a closed sequence without records";
        EXPECT_EQ(s.startNum, base + 1);
        EXPECT_EQ(s.startTime, stored[s.startNum]);
        EXPECT_EQ(s.stopTime, stored[s.stopNum]);
        EXPECT_EQ(events.count({stored[s.startNum], EventSequenceStarted}), 1u);
        EXPECT_EQ(events.count({stored[s.stopNum], EventSequenceStopped}), 1u);
        base = s.stopNum;
        ++closed;
    }
    EXPECT_EQ(base, stored.empty() ? 0 : stored.rbegin()->first) << "records after the last sequence";
    EXPECT_EQ(events.size(), 2 * closed);
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, CrashTest,
    ::testing::Values(Scenario{"WhileStoringFilterInformation", {{"filter-row:30", 2}, {"", 2}}},
                      Scenario{"WhileSavingAlarms", {{"alarms-deleted:1", 2}, {"", 2}}},
                      Scenario{"AfterTheFirstRecordsRow", {{"meas-row:1", 2}}},
                      Scenario{"AfterTheSequenceStartWasSaved", {{"sequence-started:1", 2}}},
                      Scenario{"WhileTheFirstRecordSavesTheAlarms", {{"alarms-deleted:2", 2}}},
                      Scenario{"AfterARecordsEvents", {{"record-written:2", 3}}},
                      Scenario{"BeforeARecordIsCommitted", {{"record-commit:3", 4}}},
                      Scenario{"AfterTheStopEvent", {{"stop-event:1", 2}}},
                      Scenario{"AfterTheNextSequenceWasAppended", {{"sequence-appended:1", 2}}},
                      Scenario{"BeforeTheStopIsCommitted", {{"stop-appended:1", 2}}},
                      Scenario{"InsideTheRepairsEvents", {{"meas-row:3", 4}, {"repair-events:1", 2}}},
                      Scenario{"InsideTheRepairsSave", {{"record-commit:2", 3}, {"repair-saved:1", 2}}},
                      Scenario{"InsideTheRepairsAppend",
                               {{"record-written:3", 4}, {"sequence-appended:1", 2}}},
                      Scenario{"InTheSecondSequence", {{"", 2}, {"meas-row:2", 3}, {"", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
