#include "ChildProgram.h"
#include "OnlineSessionFixture.h"
#include "TableValues.h"
#include "TaskFileLock.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

// The online program's message when a task that another program measures or uploads into is
// refused.
std::string RefusalText(const std::string& description, const std::string& name) {
    return "Unable to open task \"" + description + "\" (" + name +
           ")\nAnother program measures or uploads into it";
}

// The tables a measurement changes (closing a task stores its windows besides).
TableValues MeasuredTables(const std::string& name) {
    TableValues tables = ReadAllTables(name);
    std::erase_if(tables, [](const auto& table) { return table.first.rfind("Open", 0) == 0; });
    return tables;
}

class OnlineTaskUse : public OnlineSession {
protected:
    void SetUp() override {
        OnlineSession::SetUp();
        secondMonitor.WithState([](MonitorState& state) {
            FillFilterInformation(state);
            state.samplingMinuteMs = 20;
        });
        secondMonitor.Start();
    }
    void TearDown() override {
        secondMonitor.Stop();
        OnlineSession::TearDown();
    }

    // A second online program on the same program folder, with a monitor of its own: the online
    // storing code in a process of its own (the crash tests' program). It opens the folder's task
    // as File > Open does, measures until `records` are stored and stops. Its wait status.
    int RunSecondProgram(int records) {
        std::filesystem::remove(Report());
        return RunChildProgram(
            TARN_STORING_RUNNER, {Report().string(), std::to_string(records)},
            {"TARNPC_HOME=" + Base().string(), "TARNPC_COM1=" + secondMonitor.DevicePath()},
            folder.Path() / "second.log");
    }
    std::filesystem::path Report() const { return folder.Path() / "second-stored.txt"; }
    // The numbers the second program reported as stored.
    std::vector<std::int32_t> Reported() const { return ReadReportedNumbers(Report()); }
    std::string SecondLog() const {
        std::ifstream log(folder.Path() / "second.log");
        return std::string(std::istreambuf_iterator<char>(log), {});
    }

    SimulatedMonitor secondMonitor;
};

// Online measures into its task, paused in the middle of a sequence. A second program opening the
// same task to measure is refused and writes nothing into it: no stop event, no sequence row, no
// measurement. Once the first program has closed the task (which ends the paused sequence at its
// last measurement), the second opens it and measures on after it.
TEST_F(OnlineTaskUse, ASecondProgramMeasuresIntoTheTaskOnlyOnceTheFirstHasClosedIt) {
    StartProgram();
    NewTask(QStringLiteral("Measured twice"));
    const std::string name = system().GetTaskName();
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Pause"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
    const int last = GetCurrentSequence().Settings().GetLastMeasNo();
    const TableValues before = ReadAllTables(name);

    const int refused = RunSecondProgram(3);
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused << "\n" << SecondLog();
    EXPECT_NE(SecondLog().find("open: " + RefusalText("Measured twice", name)), std::string::npos)
        << SecondLog();
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(ReadAllTables(name), before);

    messages.Clear();
    messages.QueueAnswer(DialogResult::Ok);
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    ASSERT_FALSE(system().IsTaskOpen());
    const int opened = RunSecondProgram(3);
    ASSERT_TRUE(WIFEXITED(opened) && WEXITSTATUS(opened) == 0) << opened << "\n" << SecondLog();
    EXPECT_EQ(Reported(), (std::vector<std::int32_t>{last + 1, last + 2, last + 3}));
    const std::vector<std::pair<int, int>> spans = SequenceNumbers();
    ASSERT_GE(spans.size(), 2u);
    EXPECT_EQ(spans[0], std::make_pair(1, last));
    EXPECT_EQ(spans[1], std::make_pair(last + 1, last + 3));
}

// File > Open of a task that another program measures into says so, naming the task, and neither
// opens nor writes it. Once that program has let it go, the task opens, and only a program that
// looks at it (presentation) may open it beside online.
TEST_F(OnlineTaskUse, FileOpenRefusesATaskThatAnotherProgramMeasuresInto) {
    StartProgram();
    NewTask(QStringLiteral("Measured elsewhere"));
    const std::string name = system().GetTaskName();
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    const TableValues before = ReadAllTables(name);
    // The other program's locks, taken in this process through an opening of the file of its own.
    TaskFileLock other(system().DatabaseFile(name, MeasTaskDataSource), TaskFileLock::Mode::Shared);
    ASSERT_TRUE(other.LockForWriting());
    messages.Clear();

    PickInOpenDialog(QStringLiteral("Measured elsewhere"));

    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(Kinds().empty());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text.toStdString(), RefusalText("Measured elsewhere", name));
    EXPECT_EQ(ReadAllTables(name), before);

    other.Unlock();
    OpenTask(QStringLiteral("Measured elsewhere"));
    EXPECT_FALSE(other.LockForWriting()) << "online measures into it now";
    EXPECT_TRUE(other.Lock(TaskFileLock::Mode::Shared)) << "a program that looks at it may open it";
    EndProgramRun();
}

// A start planned ahead is a sequence under way: File > Close, New, Open and Exit ask as they do
// while measuring. Cancel keeps the task open with its plan, which starts at its time and measures
// into the task. OK cancels the plan: its time comes to nothing, and no measurement or row of the
// closed task changes.
TEST_F(OnlineTaskUse, APlannedStartIsCancelledBeforeTheTaskClosesOrKeptWithIt) {
    StartProgram();
    NewTask(QStringLiteral("Planned"));
    const std::string name = system().GetTaskName();
    MeasureFilterA();
    PlanStart(240);
    for (const QString& item : {QStringLiteral("Close"), QStringLiteral("New"), QStringLiteral("Open..."),
                                QStringLiteral("Exit")}) {
        SCOPED_TRACE(item.toStdString());
        messages.Clear();
        messages.QueueAnswer(DialogResult::Cancel);
        Pick(QStringLiteral("File"), item);
        ASSERT_TRUE(WaitWithEvents([&] { return !messages.Shown().empty(); }));
        ASSERT_EQ(messages.ShownIds(), std::vector<int>{167});
        EXPECT_TRUE(system().IsTaskOpen());
        EXPECT_TRUE(Main().isVisible());
        EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::DelayedStart);
        ASSERT_EQ(timers.pending.size(), 1u);
    }
    timers.Fire(timers.pending.begin()->first); // the planned time
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    ASSERT_TRUE(WaitWithEvents([] { return GetCurrentSequence().Settings().GetLastMeasNo() >= 2; }));
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const int measured = GetCurrentSequence().Settings().GetLastMeasNo();
    EXPECT_EQ(ReadAllTables(name)["Meas"].size(), static_cast<std::size_t>(measured));

    PlanStart(240);
    const TableValues planned = MeasuredTables(name);
    messages.Clear();
    messages.QueueAnswer(DialogResult::Ok);
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    EXPECT_TRUE(timers.pending.empty()) << "the planned time comes to nothing";
    EXPECT_EQ(MeasuredTables(name), planned);
}

} // namespace
