// The whole system in one piece: the online program's storing code measures a task against the
// simulated monitor in a process of its own, Steward backs everything up over two small disks, an
// empty program folder takes the backup back, and the presentation's export of the restored task
// equals the export of the original byte for byte.

#include "BackupTestSupport.h"
#include "ChildProgram.h"
#include "CrashTexts.h"
#include "CurrentSequence.h"
#include "ExpectedReadings.h"
#include "MessageSink.h"
#include "SimFilterInformation.h"
#include "SimulatedMonitor.h"
#include "StewardOperations.h"
#include "SystemDatabase.h"
#include "TableValues.h"
#include "TaskDatabases.h"
#include "TaskOpening.h"
#include "TaskRecordsets.h"
#include "TempOdbcFolder.h"
#include "TextExport.h"
#include "TextTable.h"
#include "WindowData.h"
#include "WindowSettings.h"
#include "WindowValueForm.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* MonitorSerial = "T0001234";
constexpr const char* UserEventText = "Span gas on";
constexpr int AlarmSample = 3; // the monitor flags an alarm on filter A in this sample

// The monitor's readings in mg/m³ of filters A and C in the sample it counts as `counter`.
double ReadingA(std::int64_t counter) {
    return 40.0 + static_cast<double>(counter);
}
double ReadingC(std::int64_t counter) {
    return 10.0 + 0.125 * static_cast<double>(counter);
}

// Records the messages shown and answers OK (Yes to a question).
class AnsweringSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        shown += request.text + "\n";
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    std::string shown;
};

// Takes the proposed description of every restored task.
class ProposedDescriptions : public RestoreQuestions {
public:
    std::optional<std::string> AskDescription(const std::string& proposed) override { return proposed; }
};

// The online program's process: killed and reaped if the test leaves it running.
class OnlineProcess {
public:
    explicit OnlineProcess(pid_t pid) : pid_(pid) {}
    ~OnlineProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    OnlineProcess(const OnlineProcess&) = delete;
    OnlineProcess& operator=(const OnlineProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The wait status once it ended (-1 when it had to be killed at the limit).
    int Wait() { return WaitForChildProgram(std::exchange(pid_, -1)); }
    // Ends it with SIGKILL; the wait status.
    int Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(std::exchange(pid_, -1), &status, 0);
        return status;
    }

private:
    pid_t pid_;
};

class NoCancel : public FullBackupMonitor {
public:
    void Start(int) override {}
    bool Cancelled() override { return false; }
    void Step() override {}
};

// What one program folder holds after the measurement: its filter information, every value of
// the task and the presentation's export of the task.
struct Holdings {
    TableValues filterInformation;
    TableValues task;
    std::string exportByNumber;
    std::string exportByTime;
};

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        TempOdbcFolder::MakeProgramFolder(Base());
        std::map<int, std::string> texts = CrashTexts();
        texts.insert({{106, "Bank"}, {107, "BankSet"}, {108, "Error handling datasource"}});
        SetStringTable(std::make_shared<MapStringTable>(texts));
        SetMessageSink(sink);
        InstallWindowValueForm(std::make_unique<StoredWeightValueForm>());
        monitor.WithState([this](MonitorState& state) {
            FillFilterInformation(state);
            state.samplingMinuteMs = 20;
            state.sampleSource = [start = firstTime_](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                sample.time = start + 10 * sample.counter;
                sample.filters[0].value = static_cast<float>(ReadingA(sample.counter));
                sample.filters[0].alarm = sample.counter == AlarmSample;
                sample.filters[2].value = static_cast<float>(ReadingC(sample.counter));
                return sample;
            };
        });
        monitor.Start();
    }

    void TearDown() override {
        monitor.Stop();
        GetTaskDatabases().Close();
        system().CloseSystemDatabase();
        system().SetTaskName({});
        InstallWindowValueForm(nullptr);
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
    }

    static SystemDatabase& system() { return GetSystemDatabase(); }
    fs::path Base() const { return odbc.Path() / "program"; }
    fs::path Report() const { return odbc.Path() / "stored.txt"; }
    fs::path Log() const { return odbc.Path() / "online.log"; }
    std::string LogText() const { return "\n" + backup_test::ReadBytes(Log()); }

    // Starts the online storing program on the program folder: it measures until `records` are
    // stored, with a user event on the measurement after the third; the user tries `starts` times
    // in all to start the sequence.
    pid_t StartOnline(int records, int starts = 1) {
        return StartChildProgram(
            TARN_STORING_RUNNER, {Report().string(), std::to_string(records), "3", std::to_string(starts)},
            {"TARNPC_HOME=" + Base().string(), "TARNPC_COM1=" + monitor.DevicePath()}, Log());
    }

    // The numbers the online program reported as stored (committed).
    std::vector<std::int32_t> Reported() const { return ReadReportedNumbers(Report()); }

    bool WaitForReported(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Reported().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(5));
        }
        return true;
    }

    // Opens the monitor's task in the program folder as Open does (an interrupted sequence is
    // closed); nothing when there is none or it failed to open.
    std::optional<TaskListEntry> OpenTask(const fs::path& base) {
        system().SetBaseDirectory(base);
        if (!system().OpenSystemDatabase()) {
            ADD_FAILURE() << "system database of " << base;
            return std::nullopt;
        }
        const std::vector<TaskListEntry> tasks = system().ReadTaskList(MonitorSerial, false);
        if (tasks.size() != 1) {
            ADD_FAILURE() << tasks.size() << " tasks in " << base;
            return std::nullopt;
        }
        system().SetTaskName(tasks.front().name);
        try {
            OpenStoredTask(GetCurrentSequence().Settings(), tasks.front().description);
        } catch (const CException& e) {
            ADD_FAILURE() << e.GetErrorMessage();
            return std::nullopt;
        }
        system().SetTaskOpen(true);
        return tasks.front();
    }

    void CloseTask() {
        GetCurrentSequence().Settings().CloseTaskSequence();
        system().SetTaskOpen(false);
        system().SetTaskName({});
        system().CloseSystemDatabase();
    }

    // The presentation's export of a window over the whole task: the default curves of the
    // active filters and filter A in mg/m³, by number or by time.
    std::string Export(bool byNumber, std::int32_t last, std::time_t lastTime) {
        WindowSettings settings;
        settings.SetNumberMode(byNumber);
        settings.SetRangeFirstNum(1);
        settings.SetRangeLastNum(last);
        settings.SetRangeFirstTime(firstTime_);
        settings.SetRangeLastTime(lastTime);
        CurveEntry weight;
        weight.SetFilter(0);
        weight.SetUnit(GasUnit::MilligramPerM3);
        weight.SetContext(&GetCurrentSequence().Settings(), &settings);
        settings.Curves().push_back(weight);
        WindowData data;
        data.AttachSettings(settings);
        settings.AnalyseWindowData(data);
        const fs::path path = odbc.Path() / "Export.txt";
        EXPECT_EQ(ExportActiveWindow(settings, data, path, "M/d/yy"), ExportOutcome::Written);
        return backup_test::ReadBytes(path);
    }

    // Everything of the task in the program folder, read with the task open.
    Holdings Hold(const fs::path& base) {
        Holdings holdings;
        const std::optional<TaskListEntry> task = OpenTask(base);
        if (!task) {
            return holdings;
        }
        const TableValues system = ReadAllTables("SYSTEM");
        holdings.filterInformation = {{"Bank", system.at("Bank")}, {"BankSet", system.at("BankSet")}};
        holdings.task = ReadAllTables(task->name);
        std::int32_t last = 0;
        std::time_t lastTime = 0;
        {
            CORecMeas meas;
            meas.m_strSort = "[MeasNo] DESC";
            meas.Open();
            if (!meas.IsEOF()) {
                last = meas.m_MeasNo;
                lastTime = meas.m_MeasTime;
            }
        }
        holdings.exportByNumber = Export(true, last, lastTime);
        holdings.exportByTime = Export(false, last, lastTime);
        CloseTask();
        return holdings;
    }

    // Steward backs everything up over two disks, the first too small for all of it; a fresh
    // program folder restores the filter information and the task from them. Returns the fresh
    // program folder (its data sources stay in `restored` until the test ends).
    fs::path BackUpAndRestore() {
        TaskDatabases& databases = GetTaskDatabases();
        databases.SetBaseDirectory(Base());
        databases.CreateDataSource(SystemSource, "");
        EXPECT_TRUE(databases.TryOpen());
        backup_test::ScriptedPrompts prompts;
        backup_test::FillingDisks freeSpace;
        DiskSet disks(prompts, freeSpace);
        StewardOperations operations(databases, disks);
        NoCancel progress;

        // A first backup onto a roomy disk gives the size of every file.
        const std::string sizing = folder.Disk("sizing");
        prompts.pathAnswers = {sizing};
        EXPECT_TRUE(operations.FullBackup(progress).failed.empty()) << sink->shown;
        std::string taskFile;
        for (const auto& entry : fs::directory_iterator(sizing)) {
            if (entry.path().extension() == ".MEA") {
                taskFile = entry.path().filename().string();
            }
        }
        EXPECT_FALSE(taskFile.empty());
        // The first disk takes the filter information and about half of the task.
        disks.Reset();
        freeSpace.capacity[disk1] =
            fs::file_size(sizing + "SYSTEM.SYB") + fs::file_size(sizing + taskFile) / 2;
        prompts.pathAnswers = {disk1, disk2};
        EXPECT_TRUE(operations.FullBackup(progress).failed.empty()) << sink->shown;
        EXPECT_TRUE(prompts.pathAnswers.empty()) << "the backup took both disks";
        EXPECT_TRUE(fs::exists(disk1 + "SYSTEM.SYB"));
        EXPECT_TRUE(fs::exists(disk1 + taskFile));
        EXPECT_FALSE(fs::is_empty(disk2)) << "the task goes on on the second disk";
        databases.Close();

        // A new machine: an empty program folder with data sources of its own.
        restored.emplace();
        const fs::path base = restored->Path() / "program";
        TempOdbcFolder::MakeProgramFolder(base);
        databases.SetBaseDirectory(base);
        databases.CreateDataSource(SystemSource, "");
        EXPECT_TRUE(databases.TryOpen());
        ProposedDescriptions descriptions;
        prompts.pathAnswers = {disk2};
        EXPECT_TRUE(operations.RestoreFile(disk1 + "SYSTEM.SYB", descriptions)) << sink->shown;
        EXPECT_TRUE(operations.RestoreFile(disk1 + taskFile, descriptions)) << sink->shown;
        EXPECT_TRUE(prompts.pathAnswers.empty()) << "the restore asked for the second disk";
        databases.Close();
        return base;
    }

    // The program folder after the backup and restore holds the same as the original.
    void ExpectRestoredEqualsOriginal(const Holdings& original) {
        ASSERT_FALSE(original.exportByNumber.empty());
        const fs::path base = BackUpAndRestore();
        const Holdings copy = Hold(base);
        EXPECT_EQ(copy.filterInformation, original.filterInformation);
        EXPECT_EQ(copy.task, original.task);
        EXPECT_EQ(copy.exportByNumber, original.exportByNumber);
        EXPECT_EQ(copy.exportByTime, original.exportByTime);
    }

    // The task's records by number (their times and the values of filters A and C), and its
    // events.
    struct Stored {
        std::map<std::int32_t, std::time_t> meas;
        std::map<std::int32_t, std::pair<float, float>> values;
        std::multimap<std::time_t, EventRow> events;
        std::vector<SequenceRow> sequences;
    };
    Stored ReadStored() {
        Stored stored;
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        for (; !meas.IsEOF(); meas.MoveNext()) {
            stored.meas[meas.m_MeasNo] = meas.m_MeasTime;
            stored.values[meas.m_MeasNo] = {meas.m_FilterValues[0], meas.m_FilterValues[2]};
        }
        CORecEvent events;
        events.Open();
        for (; !events.IsEOF(); events.MoveNext()) {
            stored.events.emplace(events.m_EventTime,
                                  EventRow{events.m_EventType, events.m_EventText, events.m_FloatValue});
        }
        SequenceRow row;
        CORecSequence sequences;
        sequences.BindSequenceOwner(&row, CORecSequence::TaskMode);
        sequences.Open();
        for (; !sequences.IsEOF(); sequences.MoveNext()) {
            stored.sequences.push_back(row);
        }
        return stored;
    }

    // Every record reported as stored is there, numbered without gaps; the closed sequences hold
    // the records one after the other, each from its start event to its stop event, and the
    // current one (the last) holds none.
    void ExpectEveryRecordInItsSequence(const Stored& stored, std::size_t closed) {
        ASSERT_FALSE(stored.meas.empty());
        EXPECT_EQ(stored.meas.begin()->first, 1);
        EXPECT_EQ(stored.meas.rbegin()->first, static_cast<std::int32_t>(stored.meas.size())) << "numbering";
        for (const std::int32_t number : Reported()) {
            EXPECT_TRUE(stored.meas.contains(number)) << "record " << number << " was reported stored";
        }
        ASSERT_EQ(stored.sequences.size(), closed + 1);
        std::int32_t base = 0;
        for (std::size_t i = 0; i < closed; ++i) {
            const SequenceRow& sequence = stored.sequences[i];
            SCOPED_TRACE("sequence " + std::to_string(i + 1));
            ASSERT_GT(sequence.stopNum, base);
            ASSERT_LE(sequence.stopNum, stored.meas.rbegin()->first);
            EXPECT_EQ(sequence.startNum, base + 1);
            EXPECT_EQ(sequence.startTime, stored.meas.at(sequence.startNum));
            EXPECT_EQ(sequence.stopTime, stored.meas.at(sequence.stopNum));
            EXPECT_EQ(EventsAt(stored, EventSequenceStarted, sequence.startTime), 1);
            EXPECT_EQ(EventsAt(stored, EventSequenceStopped, sequence.stopTime), 1);
            base = sequence.stopNum;
        }
        EXPECT_EQ(base, stored.meas.rbegin()->first) << "records after the last closed sequence";
        EXPECT_EQ(stored.sequences.back().stopNum, base) << "the current sequence holds no record";
        EXPECT_EQ(CountEvents(stored, EventSequenceStarted), static_cast<int>(closed));
        EXPECT_EQ(CountEvents(stored, EventSequenceStopped), static_cast<int>(closed));
    }

    // The monitor counts its samples ten seconds apart from the first time.
    std::int64_t CounterAt(std::time_t time) const { return (time - firstTime_) / 10; }

    // Every record keeps what the monitor sent, in ppm: filter A's gas (CO2) and filter C's
    // (N2O) converted with their molecular weights.
    void ExpectStoredReadingsAsSent(const Stored& stored) const {
        for (const auto& [number, time] : stored.meas) {
            SCOPED_TRACE("record " + std::to_string(number));
            const std::int64_t counter = CounterAt(time);
            const auto [a, c] = stored.values.at(number);
            const double expectedA = PpmOfReading(ReadingA(counter), SimMolecularWeight(0));
            const double expectedC = PpmOfReading(ReadingC(counter), SimMolecularWeight(2));
            EXPECT_NEAR(a, expectedA, expectedA * ReadingTolerance);
            EXPECT_NEAR(c, expectedC, expectedC * ReadingTolerance);
        }
    }

    // The presentation's export by number shows every record: filters A and C in ppm as stored
    // and filter A in mg/m³ as the monitor sent it.
    void ExpectExportShowsTheReadings(const std::string& exported, const Stored& stored) const {
        std::istringstream lines(exported);
        std::string line;
        std::getline(lines, line);
        // The columns by filter and unit (the gas names are the PC's names of the filters).
        std::istringstream header(line);
        std::vector<std::string> columns;
        for (std::string column; std::getline(header, column, '\t');) {
            const std::size_t unit = column.rfind('[');
            columns.push_back(unit == std::string::npos ? column : column.substr(0, 4) + column.substr(unit));
        }
        EXPECT_EQ(columns, (std::vector<std::string>{"\"Meas. No.\"", "\"A: [ppm]\"", "\"C: [ppm]\"",
                                                     "\"A: [mg/m\xb3]\"\r"}))
            << line;
        std::size_t rows = 0;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::int32_t number = 0;
            double ppmA = 0.0, ppmC = 0.0, milligramsA = 0.0;
            ASSERT_TRUE(fields >> number >> ppmA >> ppmC >> milligramsA) << line;
            SCOPED_TRACE("row " + std::to_string(number));
            ASSERT_TRUE(stored.meas.contains(number));
            const std::int64_t counter = CounterAt(stored.meas.at(number));
            const double expectedA = PpmOfReading(ReadingA(counter), SimMolecularWeight(0));
            const double expectedC = PpmOfReading(ReadingC(counter), SimMolecularWeight(2));
            EXPECT_NEAR(ppmA, expectedA, expectedA * ReadingTolerance);
            EXPECT_NEAR(ppmC, expectedC, expectedC * ReadingTolerance);
            EXPECT_NEAR(milligramsA, ReadingA(counter), ReadingA(counter) * ReadingTolerance);
            ++rows;
        }
        EXPECT_EQ(rows, stored.meas.size());
    }

    static int EventsAt(const Stored& stored, int type, std::time_t time) {
        const auto [first, last] = stored.events.equal_range(time);
        return static_cast<int>(
            std::count_if(first, last, [type](const auto& entry) { return entry.second.type == type; }));
    }

    static int CountEvents(const Stored& stored, int type, std::time_t after = 0) {
        int count = 0;
        for (const auto& [time, event] : stored.events) {
            count += event.type == type && time > after ? 1 : 0;
        }
        return count;
    }

    TempOdbcFolder odbc;
    std::optional<TempOdbcFolder> restored;
    backup_test::TempFolder folder;
    std::string disk1 = folder.Disk("disk1");
    std::string disk2 = folder.Disk("disk2");
    std::shared_ptr<AnsweringSink> sink = std::make_shared<AnsweringSink>();
    SimulatedMonitor monitor;
    const std::time_t firstTime_ = std::time(nullptr) - 2 * 24 * 3600;
};

// How long the monitor is switched off: a moment, over which the program reads on, or until the
// program gives the sequence up (the user then switches the monitor on and starts again).
struct Outage {
    const char* name;
    bool untilGivenUp;
    std::size_t sequences; // closed sequences afterwards
};

void PrintTo(const Outage& outage, std::ostream* os) {
    *os << outage.name;
}

class PowerFailureTest : public SystemTest, public ::testing::WithParamInterface<Outage> {};

// A task measured with alarms and a user event while the monitor is switched off and on again,
// backed up over two disks and restored into an empty program folder, shows the same in the
// presentation as the original.
TEST_P(PowerFailureTest, AMeasuredTaskSurvivesThePowerFailureAndABackupOverTwoDisks) {
    const Outage& outage = GetParam();
    constexpr int Records = 10;
    constexpr std::size_t BeforeOff = 5;
    OnlineProcess online(StartOnline(Records, outage.untilGivenUp ? 20 : 1));
    ASSERT_TRUE(online.Started());
    ASSERT_TRUE(WaitForReported(BeforeOff)) << LogText();
    const std::size_t linesBefore = monitor.ReceivedLines().size();
    if (outage.untilGivenUp) {
        monitor.SwitchPower(false);
        // The user is told: "Task stopped\nCommunication error".
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (LogText().find("message 231:") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the program never gave up" << LogText();
            std::this_thread::sleep_for(milliseconds(10));
        }
        monitor.SwitchPower(true);
    } else {
        // The program's next sample query goes unanswered; the monitor is on again for the line
        // after it, long before the link would give up.
        monitor.SwitchOffFor(1);
    }
    const int status = online.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << LogText();
    const std::vector<std::string> lines = monitor.ReceivedLines();
    EXPECT_TRUE(std::count(lines.begin() + static_cast<long>(linesBefore), lines.end(), "ID?") > 0)
        << "the online program identified the monitor again";

    ASSERT_TRUE(OpenTask(Base()));
    const Stored stored = ReadStored();
    ExpectEveryRecordInItsSequence(stored, outage.sequences);
    EXPECT_GE(stored.meas.rbegin()->first, Records) << LogText();
    // The alarm the monitor flagged, the user's event on the measurement after the third and the
    // power failure on a measurement after the outage.
    EXPECT_EQ(CountEvents(stored, EventAlarm), 1);
    EXPECT_EQ(EventsAt(stored, EventAlarm, stored.meas.at(AlarmSample)), 1);
    const auto user = std::find_if(stored.events.begin(), stored.events.end(),
                                   [](const auto& entry) { return entry.second.type == EventUser; });
    ASSERT_NE(user, stored.events.end());
    EXPECT_EQ(user->second.text, UserEventText);
    EXPECT_GT(user->first, stored.meas.at(3));
    EXPECT_EQ(CountEvents(stored, EventPowerFailure), 1);
    EXPECT_EQ(CountEvents(stored, EventPowerFailure, stored.meas.at(BeforeOff)), 1) << "after the outage";
    ExpectStoredReadingsAsSent(stored);
    CloseTask();

    const Holdings original = Hold(Base());
    ExpectExportShowsTheReadings(original.exportByNumber, stored);
    ExpectRestoredEqualsOriginal(original);
    EXPECT_TRUE(sink->shown.empty()) << sink->shown;
}

INSTANTIATE_TEST_SUITE_P(Outages, PowerFailureTest,
                         ::testing::Values(Outage{"AMoment", false, 1},
                                           Outage{"UntilTheProgramGivesUp", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The online program killed in the middle of a sequence: opening the task as Open does closes
// the interrupted sequence at its last stored record and keeps every record that was stored; the
// repaired task then goes through the backup and restore like any other.
TEST_F(SystemTest, AKilledOnlineProgramLeavesATaskThatOpensWithEveryStoredRecord) {
    OnlineProcess online(StartOnline(100000));
    ASSERT_TRUE(online.Started());
    ASSERT_TRUE(WaitForReported(6)) << LogText();
    const int status = online.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    ASSERT_TRUE(OpenTask(Base()));
    const Stored stored = ReadStored();
    // The interrupted sequence ends at the last stored record with its stop event; the next one
    // holds nothing.
    ExpectEveryRecordInItsSequence(stored, 1);
    ExpectStoredReadingsAsSent(stored);
    CloseTask();

    const Holdings original = Hold(Base());
    ExpectExportShowsTheReadings(original.exportByNumber, stored);
    ExpectRestoredEqualsOriginal(original);
    EXPECT_TRUE(sink->shown.empty()) << sink->shown;
}

} // namespace
